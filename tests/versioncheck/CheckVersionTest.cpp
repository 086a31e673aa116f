// The version and bulletin question against the local HTTP server playing the
// version service: what is asked, what is shown, what is remembered, and
// failed questions, which count as checks but never as "up-to-date".
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>

#include "VersionFixture.h"
#include "platform/Wait.h"

using namespace versiontest;

namespace {
// The fixture's SetUp gives each test a fresh checker aimed at the shared local server, empty
// settings and a clock fixed at 03/10/2027 09:45, so every date these tests expect derives from
// that day.
class CheckVersion : public VersionTest {};
} // namespace

TEST_F(CheckVersion, AsksWithProductAndVersionAndBulletinNumber)
{
    // Stored bulletin 2 and an answer announcing bulletin 3 make the checker ask a second
    // question, so the log holds exactly two GETs in order: the version question, then the
    // bulletin question, each carrying the local server's address and port in its Host header.
    SetSetting("OrvantaBulletin", "2");
    script({{VersionTarget(), Page(VersionAnswer("2.0.0033", 3))},
            {BulletinTarget(3), Page(BulletinAnswer("Bulletin three"))}});
    // False because the answered version equals the app version: the return value reports only a
    // newer version, never whether a bulletin arrived.
    EXPECT_FALSE(checker->CheckVersion());
    const QJsonArray log = Server().log();
    ASSERT_EQ(log.size(), 2);
    for (const QJsonValue& r : log) {
        EXPECT_EQ(r.toObject().value("method").toString(), "GET");
        EXPECT_EQ(testenv::LocalHttpServer::header(r.toObject(), "Host"), QStringLiteral("127.0.0.1:%1").arg(Server().port()));
    }
    EXPECT_EQ(log.at(0).toObject().value("target").toString(),
              "/cgi-bin/orvanta.cgi?productid=20000133581&version=2.0.0033");
    EXPECT_EQ(log.at(1).toObject().value("target").toString(), "/cgi-bin/orvanta.cgi?productid=20000133581&bulletin=3");
}

TEST_F(CheckVersion, GoesThroughTheProxyWhenOneIsSet)
{
    // The local server stands in for the proxy: it receives the absolute address.
    checker->setCGIURL("versions.velmora.example/cgi-bin/orvanta.cgi");
    // With the proxy on, the request line carries an absolute http address built from the
    // scheme-less CGI URL, so the host in that URL is never contacted and the server's log records
    // the full address as the target.
    checker->setUseProxy(true);
    checker->setProxyAddress("127.0.0.1");
    checker->setProxyPort(Server().port());
    script({{VersionTarget(), Page(VersionAnswer("1.0.0"))}});
    checker->setDailyCheck(false);
    EXPECT_FALSE(checker->CheckVersion());
    EXPECT_EQ(targets(), QStringList{"http://versions.velmora.example/cgi-bin/orvanta.cgi?productid=20000133581&version=2.0.0033"});
    EXPECT_TRUE(activity.contains("Your version is up-to-date...")) << qPrintable(errors.join('\n'));
}

TEST_F(CheckVersion, NewerOnlyWhenMajorMinorOrRevisionIsGreater)
{
    // The rule these cases hold: major, minor and revision compare as numbers and the first
    // greater part decides, so 0033 equals 33; a web version with missing parts ("3") or a
    // non-numeric major is never newer, while "3.x.9" is newer because the major already decides.
    struct Case {
        const char* app;
        const char* web;
        bool newer;
    } cases[] = {
        {"2.0.0", "1.5.0", false}, {"2.0.0", "2.0.1", true},   {"2.0.9", "2.1.0", true},
        {"2.0.0033", "2.0.33", false}, {"2.0.0033", "2.0.0034", true}, {"2.0.0", "3", false},
        {"2.0.0", "x.9.9", false}, {"2.0.0", "3.x.9", true},    {"2.1.0", "2.0.99", false},
    };
    checker->setDailyCheck(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " / " + c.web);
        // Server log, open windows and activity are cleared each case so a window or message left
        // by the previous case cannot satisfy this one's checks.
        Server().reset();
        CloseCheckerWindows();
        activity.clear();
        checker->setAppVersion(c.app);
        // The request carries the app version, so the route must be built from each case's version
        // or the question would find no matching target.
        script({{VersionTarget(c.app), Page(VersionAnswer(c.web))}});
        EXPECT_EQ(checker->CheckVersion(), c.newer);
        EXPECT_EQ(activity.contains("An updated version is available..."), c.newer);
        EXPECT_EQ(activity.contains("Your version is up-to-date..."), !c.newer);
        // Exactly one of the two activity messages appears per check, and the version window opens
        // only for a newer version.
        EXPECT_EQ(VisibleWindow("frmVersion") != nullptr, c.newer);
    }
}

TEST_F(CheckVersion, ANewerVersionOpensTheWindowAndIgnoringItSilencesIt)
{
    // The answer also announces bulletin 9, which must stay unfetched because a newer version
    // takes precedence over bulletins.
    script({{VersionTarget(), Page(VersionAnswer("2.1.0", 9, "http://www.velmora.example/get", "Notes"))}});
    ASSERT_TRUE(checker->CheckVersion());
    EXPECT_EQ(activity, (QStringList{"Checking for version updates and bulletins...", "An updated version is available..."}));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    EXPECT_EQ(checker->WebVersion(), "2.1.0");
    EXPECT_EQ(checker->DownloadURL(), "http://www.velmora.example/get");
    EXPECT_EQ(checker->Message(), "Notes");
    // With the daily gate on, a question that went out stores today's date in MM/dd/yyyy form.
    EXPECT_EQ(Setting("Orvanta"), "03/10/2027");
    // A newer version: bulletins are not looked at.
    EXPECT_EQ(targets().size(), 1);
    EXPECT_EQ(Setting("OrvantaBulletin"), "<missing>");

    QWidget* w = VisibleWindow("frmVersion");
    ASSERT_TRUE(w);
    // Ignore stores the offered version and closes the window.
    Child<QPushButton>(w, "cmdIgnore")->click();
    EXPECT_EQ(Setting("OrvantaIgnore"), "2.1.0");
    EXPECT_FALSE(VisibleWindow("frmVersion"));

    // The ignored version: reported as out of date, nothing opens, still true.
    activity.clear();
    checker->setDailyCheck(false);
    // Still true: the ignored version is still newer, so only the window is suppressed and the
    // activity message names both the app and web versions.
    EXPECT_TRUE(checker->CheckVersion());
    EXPECT_TRUE(activity.contains("Your version 2.0.0033 is out of date: New version is 2.1.0")) << qPrintable(activity.join('\n'));
    EXPECT_FALSE(VisibleWindow("frmVersion"));
    // Two targets because the server log was not reset between the first and second question.
    EXPECT_EQ(targets().size(), 2);
    EXPECT_EQ(Setting("Orvanta"), "");  // no daily gate: written empty

    // A later version than the ignored one shows again; ignoring it keeps only the later one.
    Server().reset();
    // 2.2.0 is greater than the ignored 2.1.0, so the window returns; a second Ignore overwrites
    // the stored version rather than keeping both.
    script({{VersionTarget(), Page(VersionAnswer("2.2.0"))}});
    EXPECT_TRUE(checker->CheckVersion());
    ASSERT_TRUE(VisibleWindow("frmVersion"));
    Child<QPushButton>(VisibleWindow("frmVersion"), "cmdIgnore")->click();
    EXPECT_EQ(Setting("OrvantaIgnore"), "2.2.0");
}

// The bulletin number is stored only once its text was fetched; with the stored number raised to
// 3, an answer announcing 3 again fetches nothing and opens nothing.
TEST_F(CheckVersion, ANewBulletinIsFetchedShownAndRememberedOnce)
{
    SetSetting("OrvantaBulletin", "2");
    script({{VersionTarget(), Page(VersionAnswer("2.0.0033", 3))},
            {BulletinTarget(3), Page(BulletinAnswer("Markets close early\r\non Friday."))}});
    EXPECT_FALSE(checker->CheckVersion());
    EXPECT_EQ(activity, (QStringList{"Checking for version updates and bulletins...", "Your version is up-to-date...",
                                     "Their is a new bulletin from Velmora Software...",
                                     "Retrieving bulletin from Velmora Software..."}));
    EXPECT_EQ(Setting("OrvantaBulletin"), "3");
    // Message() holds the bulletin text unchanged, CR LF included, in place of the version
    // answer's empty message.
    EXPECT_EQ(checker->Message(), "Markets close early\r\non Friday.");
    QWidget* w = VisibleWindow("frmVersion");
    ASSERT_TRUE(w);
    // The bulletin is shown in the same window object as a newer version, told apart only by its
    // title.
    EXPECT_EQ(w->windowTitle(), "OrvantaTest Bulletin");

    // The next check with the same answer shows nothing and fetches no bulletin.
    CloseCheckerWindows();
    Server().reset();
    script({{VersionTarget(), Page(VersionAnswer("2.0.0033", 3))}});
    checker->setDailyCheck(false);
    EXPECT_FALSE(checker->CheckVersion());
    // Only the version question is scripted here, so any bulletin fetch would have shown up as an
    // extra target.
    EXPECT_EQ(targets(), QStringList{VersionTarget()});
    EXPECT_FALSE(VisibleWindow("frmVersion"));
}

TEST_F(CheckVersion, ABulletinThatCannotBeFetchedIsNotCountedAsShown)
{
    // Four ways a bulletin fetch fails: an HTTP error, a page without message tags, an empty
    // message, and a connection closed unanswered; each must leave the stored bulletin number at 2
    // so a later check fetches it again.
    const QJsonObject failures[] = {
        Page("<html>busy</html>", "HTTP/1.1 500 Internal Server Error"),
        Page("<html>no message here</html>"),
        Page(BulletinAnswer("")),
        QJsonObject{{"mode", "close"}},
    };
    for (const QJsonObject& bulletin : failures) {
        SCOPED_TRACE(qPrintable(QJsonDocument(bulletin).toJson(QJsonDocument::Compact)));
        Server().reset();
        errors.clear();
        SetSetting("OrvantaBulletin", "2");
        // Old enough for the gate to open: 01/02 plus 5 days is before 03/10.
        SetSetting("Orvanta", "01/02/2027");
        script({{VersionTarget(), Page(VersionAnswer("2.0.0033", 3))}, {BulletinTarget(3), bulletin}});
        EXPECT_FALSE(checker->CheckVersion());
        EXPECT_EQ(Setting("OrvantaBulletin"), "2");
        EXPECT_EQ(Setting("Orvanta"), "03/10/2027");  // asked: the next check in 5 days fetches it again
        EXPECT_FALSE(VisibleWindow("frmVersion"));
        // The next-ask date is the first day the gate opens again: 03/10 plus 5 days is 03/15,
        // which is not before 03/15, so 03/16.
        EXPECT_EQ(errors.last(), "Orvanta::CheckVersion: bulletin 3 could not be fetched; "
                                 "the version service is asked again on 03/16/2027.");
    }
}

TEST_F(CheckVersion, AFailedQuestionIsAFailureNotUpToDate)
{
    // Every failure must produce its specific error followed by exactly one summary line from
    // CheckVersion, and never the up-to-date message.
    struct Case {
        const char* name;
        QJsonObject route;
        const char* error;
    } cases[] = {
        {"HTTP error", Page("<html>gone</html>", "HTTP/1.1 404 Not Found"), "HTTP Error 404 from the version service"},
        {"server error", Page("oops", "HTTP/1.1 500 Internal Server Error"), "HTTP Error 500 from the version service"},
        {"no tags", Page("<html>Service down for maintenance</html>"), "Keyword <!NEWVERSION> not found."},
        {"end tag missing", Page("<!NEWVERSION>2.1.0</NEWVERSION>"), "Keyword <!/NEWVERSION> not found."},
        {"closed without answer", QJsonObject{{"mode", "close"}}, "HTTP connection closed without an answer from 127.0.0.1/cgi-bin/orvanta.cgi?productid=20000133581&version=2.0.0033"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server().reset();
        errors.clear();
        activity.clear();
        SetSetting("Orvanta", "01/02/2027");
        script({{VersionTarget(), c.route}});
        EXPECT_FALSE(checker->CheckVersion());
        EXPECT_FALSE(activity.contains("Your version is up-to-date..."));
        EXPECT_TRUE(errors.contains(c.error)) << qPrintable(errors.join('\n'));
        EXPECT_TRUE(errors.last().startsWith("Orvanta::CheckVersion: ")) << qPrintable(errors.last());
        EXPECT_TRUE(errors.last().endsWith("; the version service is asked again on 03/16/2027."))
            << qPrintable(errors.last());
        EXPECT_EQ(errors.filter("Orvanta::CheckVersion").size(), 1);
        EXPECT_EQ(Setting("Orvanta"), "03/10/2027");  // asked, though not answered
        EXPECT_FALSE(VisibleWindow("frmVersion"));
    }
}

TEST_F(CheckVersion, AStoppedServiceIsAFailure)
{
    // ClosedPort yields a port with no listener, so the connection is refused at once instead of
    // waiting for the time-out.
    const quint16 port = testenv::ClosedPort();
    checker->setCGIURL(QStringLiteral("127.0.0.1:%1/cgi-bin/orvanta.cgi").arg(port));
    EXPECT_FALSE(checker->CheckVersion());
    EXPECT_FALSE(activity.contains("Your version is up-to-date..."));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.first().contains("Connection refused")) << qPrintable(errors.join('\n'));
    // The failure line names the service that failed.
    EXPECT_EQ(errors.last(), QStringLiteral("Orvanta::CheckVersion: the question to the version service at 127.0.0.1:%1 "
                                            "failed; the version service is asked again on 03/16/2027.")
                                 .arg(port));
    // A refused connection still counts as asked: today's date is stored and the 5-day back-off
    // applies.
    EXPECT_EQ(Setting("Orvanta"), "03/10/2027");

    // Without the daily gate the date stays empty and the next call asks again.
    checker->setDailyCheck(false);
    errors.clear();
    EXPECT_FALSE(checker->CheckVersion());
    // With the gate off the date is written empty and the summary promises the next check rather
    // than naming a date.
    EXPECT_EQ(Setting("Orvanta"), "");
    EXPECT_TRUE(errors.last().endsWith("; the version service is asked again at the next check."))
        << qPrintable(errors.last());
}

TEST_F(CheckVersion, AsksAtMostEveryNumDaysByTheStoredDate)
{
    // The gate asks only when the stored date plus NumDays (5) is before today; single-digit month
    // and day parse, while an empty, unparsable or ISO-form value counts as no date and asks; a
    // stored date ahead keeps the gate closed.
    struct Case {
        const char* stored;
        QDate today;
        bool asks;
    } cases[] = {
        {"03/01/2027", QDate(2027, 3, 6), false},  // 1st + 5 days is not before the 6th
        {"03/01/2027", QDate(2027, 3, 7), true},
        {"3/1/2027", QDate(2027, 3, 5), false},
        {"12/30/2026", QDate(2027, 1, 5), true},   // across the year
        {"", QDate(2027, 3, 10), true},
        {"not a date", QDate(2027, 3, 10), true},
        {"2027-03-09", QDate(2027, 3, 10), true},  // not the stored form: no date
        {"03/20/2027", QDate(2027, 3, 10), false}, // a date ahead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + c.today.toString(Qt::ISODate).toStdString());
        Server().reset();
        activity.clear();
        SetSetting("Orvanta", c.stored);
        setToday(c.today);
        script({{VersionTarget(), Page(VersionAnswer("2.0.0033"))}});
        EXPECT_FALSE(checker->CheckVersion());
        EXPECT_EQ(targets().size(), c.asks ? 1 : 0);
        EXPECT_EQ(activity.isEmpty(), !c.asks);
        // When asked, the date is rewritten as today in two-digit MM/dd/yyyy form; when not asked,
        // the stored text is left exactly as it was.
        EXPECT_EQ(Setting("Orvanta"), c.asks ? c.today.toString("MM/dd/yyyy") : QString(c.stored));
    }

    // Without the gate every call asks, and the date is written empty.
    checker->setDailyCheck(false);
    SetSetting("Orvanta", "03/10/2027");
    Server().reset();
    script({{VersionTarget(), Page(VersionAnswer("2.0.0033"))}});
    checker->CheckVersion();
    // Two calls, two questions: the scripted route answers each time.
    checker->CheckVersion();
    EXPECT_EQ(targets().size(), 2);
    EXPECT_EQ(Setting("Orvanta"), "");
}

TEST_F(CheckVersion, ReleasedWhileItsQuestionWaitsEndsWithoutHarm)
{
    // "stall" makes the server take the request and never answer, so CheckVersion stays in its
    // wait while the timer releases the object.
    script({{VersionTarget(), QJsonObject{{"mode", "stall"}}}});
    // release() takes the object out of the fixture's smart pointer so TearDown does not release
    // it a second time; the single reference left is the one the timer gives up.
    ICWebVersion* raw = checker.release();
    QTimer::singleShot(200, [raw] { raw->Release(); });
    const qint64 started = MonotonicMs();
    // The call must return false long before the 40-second time-out and store no date, since the
    // object went away before its question finished.
    EXPECT_FALSE(raw->CheckVersion());
    EXPECT_LT(MonotonicMs() - started, 10000);
    EXPECT_EQ(Setting("Orvanta"), "<missing>");
    // The object went once the question had unwound.
    QCoreApplication::processEvents();
    const QString lib = com::ServerOfClass(com::ClsidFromProgId("Orvanta.CWebVersion"));
    EXPECT_EQ(com::CanUnloadServer(lib), com::S_OK);
}

TEST_F(CheckVersion, ASecondQuestionInsideTheFirstOnesWaitIsRefused)
{
    // The half-second delay keeps the outer question waiting when the 100 ms timer fires, so the
    // nested call happens inside CheckVersion's wait.
    script({{VersionTarget(), QJsonObject{{"body", VersionAnswer("2.0.0033")}, {"delay", 0.5}}}});
    checker->setDailyCheck(false);
    // Starts true so the test fails if the nested call never ran.
    bool inner = true;
    QTimer::singleShot(100, [&] {
        QDate d;
        QString a, b;
        // The nested question must be refused with false and an error while the outer one still
        // finishes as up-to-date.
        inner = checker->CheckServerVersion(d, d, a, b);
    });
    EXPECT_FALSE(checker->CheckVersion());
    EXPECT_FALSE(inner);
    EXPECT_TRUE(errors.contains("Orvanta::CheckServerVersion refused: another question to the version service is in progress."))
        << qPrintable(errors.join('\n'));
    EXPECT_TRUE(activity.contains("Your version is up-to-date..."));
}

// The caller's Cancel ends a question the service never answers long before
// its 40-second time-out, asks nothing more, and counts as a failed check.
TEST_F(CheckVersion, ACancelEndsTheWaitingQuestionAndAsksNoMore)
{
    const QJsonObject stall{{"mode", "stall"}};
    // The cases cancel during the version wait, during the bulletin wait, and just after the
    // bulletin is announced but before it is asked; the expected targets show which questions
    // reached the server.
    struct Case {
        const char* name;
        QJsonObject version;
        QJsonObject bulletin;
        bool cancelWhenTheBulletinIsAnnounced;  // else 200 ms into the wait
        QStringList asked;
    } cases[] = {
        {"version question waits", stall, stall, false, {VersionTarget()}},
        {"bulletin question waits", Page(VersionAnswer("2.0.0033", 3)), stall, false, {VersionTarget(), BulletinTarget(3)}},
        {"cancel between the questions", Page(VersionAnswer("2.0.0033", 3)), stall, true, {VersionTarget()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server().reset();
        errors.clear();
        SetSetting("OrvantaBulletin", "2");
        SetSetting("Orvanta", "01/02/2027");
        script({{VersionTarget(), c.version}, {BulletinTarget(3), c.bulletin}});
        bool cancel = false;
        // The checker polls this callback while waiting; it reads the flag set either by the 200
        // ms timer or by the activity handler.
        checker->setCancelCheck([&cancel] { return cancel; });
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&cancel] { cancel = true; });
        QMetaObject::Connection announced;
        if (c.cancelWhenTheBulletinIsAnnounced)
            announced = checker->OnOrvantaActivity(nullptr, [&cancel](const QString& m) {
                if (m.contains("new bulletin")) cancel = true;
            });
        else
            timer.start(200);

        const qint64 started = MonotonicMs();
        EXPECT_FALSE(checker->CheckVersion());
        EXPECT_LT(MonotonicMs() - started, 10000);
        // Disconnecting keeps this handler from cancelling later cases; a default-constructed
        // connection disconnects nothing.
        QObject::disconnect(announced);

        EXPECT_EQ(targets(), c.asked);
        EXPECT_EQ(Setting("Orvanta"), "03/10/2027");  // asked: the back-off holds
        EXPECT_EQ(Setting("OrvantaBulletin"), "2");
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.last(), "Orvanta::CheckVersion: the question to the version service was cancelled; "
                                 "the version service is asked again on 03/16/2027.");
        EXPECT_FALSE(VisibleWindow("frmVersion"));
    }

    // The next operation starts afresh.
    Server().reset();
    errors.clear();
    // An empty callback removes the cancel check, and the clean question that follows proves no
    // cancellation state carried over.
    checker->setCancelCheck({});
    checker->setDailyCheck(false);
    script({{VersionTarget(), Page(VersionAnswer("2.0.0033"))}});
    checker->CheckVersion();
    EXPECT_EQ(targets(), QStringList{VersionTarget()});
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}
