// The quote-server file question: asked at most once a calendar day, newer
// when either file's date is later, and a failed question never counts.
#include <QTimer>

#include "VersionFixture.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"

using namespace versiontest;

namespace {
// ask passes the same program date for both files; the two output strings are overwritten with the
// names from the answer whenever it is parsed.
class ServerVersion : public VersionTest {
protected:
    // The program's files are dated 12/01/2026.
    bool ask(QString& file1, QString& file2)
    {
        return checker->CheckServerVersion(QDate(2026, 12, 1), QDate(2026, 12, 1), file1, file2);
    }
};
} // namespace

TEST_F(ServerVersion, NewerWhenEitherDateIsLater)
{
    // Either server date later than the program's date makes the answer newer, and an unparsable
    // date is never newer; both names come back whether or not the files are newer.
    struct Case {
        const char* date1;
        const char* date2;
        bool newer;
    } cases[] = {
        {"02/01/2027", "12/01/2026", true},  // only server.dat is newer: both names come back
        {"12/01/2026", "1/15/2027", true},
        {"12/01/2026", "12/01/2026", false},
        {"11/30/2026", "12/01/2026", false},
        {"tomorrow", "12/01/2026", false},   // not a date: never newer
        {"2027-02-01", "12/01/2026", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date1) + " " + c.date2);
        Server().reset();
        activity.clear();
        // Deleting the settings clears the stored server date so every case asks.
        DeleteSetting(kProduct, "Settings");
        script({{ServerFilesTarget(), Page(ServerFilesAnswer(c.date1, c.date2, "server0201.dat", "servers0201.dat"))}});
        QString file1 = "old1", file2 = "old2";
        EXPECT_EQ(ask(file1, file2), c.newer);
        // The file question carries only the product id, with no version parameter.
        EXPECT_EQ(targets(), QStringList{"/cgi-bin/orvanta.cgi?productid=20000133581"});
        EXPECT_EQ(file1, "server0201.dat");
        EXPECT_EQ(file2, "servers0201.dat");
        EXPECT_EQ(activity.last(), c.newer ? "Updated quote server files are available..." : "Your quote servers are up-to-date...");
        // Stored as today whether or not the files are newer.
        EXPECT_EQ(Setting("OrvantaServer"), "03/10/2027");
        EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    }
}

TEST_F(ServerVersion, AsksAtMostOnceACalendarDay)
{
    // Unlike the version gate, this one compares the stored date with today: today or a later date
    // skips the question, while an earlier, empty or unparsable value asks. A skip returns false
    // and leaves the outputs and stored text untouched.
    script({{ServerFilesTarget(), Page(ServerFilesAnswer("02/01/2027", "02/01/2027", "a.dat", "b.dat"))}});
    struct Case {
        const char* stored;
        bool asks;
    } cases[] = {{"03/10/2027", false}, {"03/11/2027", false}, {"03/09/2027", true}, {"", true}, {"garbage", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Server().reset();
        script({{ServerFilesTarget(), Page(ServerFilesAnswer("02/01/2027", "02/01/2027", "a.dat", "b.dat"))}});
        activity.clear();
        SetSetting("OrvantaServer", c.stored);
        QString file1 = "old1", file2 = "old2";
        EXPECT_EQ(ask(file1, file2), c.asks);
        EXPECT_EQ(targets().size(), c.asks ? 1 : 0);
        EXPECT_EQ(activity.isEmpty(), !c.asks);
        EXPECT_EQ(file1, c.asks ? "a.dat" : "old1");
        EXPECT_EQ(Setting("OrvantaServer"), c.asks ? "03/10/2027" : c.stored);
    }
}

TEST_F(ServerVersion, AFailedOrIncompleteAnswerCountsAsAskedButNotUpToDate)
{
    // Besides transport failures, an answer missing the second date, or newer dates with empty
    // file names, is incomplete and must fail with a single summary error.
    struct Case {
        const char* name;
        QJsonObject route;
    } cases[] = {
        {"HTTP error", Page("nope", "HTTP/1.1 503 Service Unavailable")},
        {"no tags", Page("<html>maintenance</html>")},
        {"one date missing", Page("<!SERVERDATE1>02/01/2027<!/SERVERDATE1><!SERVERFILE1>a.dat<!/SERVERFILE1>")},
        {"newer without names", Page(ServerFilesAnswer("02/01/2027", "02/01/2027", "", ""))},
        {"closed", QJsonObject{{"mode", "close"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server().reset();
        errors.clear();
        activity.clear();
        SetSetting("OrvantaServer", "03/09/2027");
        script({{ServerFilesTarget(), c.route}});
        QString file1, file2;
        EXPECT_FALSE(ask(file1, file2));
        EXPECT_FALSE(activity.contains("Your quote servers are up-to-date..."));
        EXPECT_EQ(Setting("OrvantaServer"), "03/10/2027");  // asked today: tomorrow's update asks again
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors.last().startsWith("Orvanta::CheckServerVersion: ")) << qPrintable(errors.last());
        EXPECT_TRUE(errors.last().endsWith("; the quote server files are checked again tomorrow.")) << qPrintable(errors.last());
        EXPECT_EQ(errors.filter("Orvanta::CheckServerVersion").size(), 1);
    }
}

TEST_F(ServerVersion, AStoppedServiceIsAFailure)
{
    // A refused connection still stores today's date, so the question is not repeated until
    // tomorrow.
    checker->setCGIURL(QStringLiteral("127.0.0.1:%1/cgi-bin/orvanta.cgi").arg(testenv::ClosedPort()));
    QString file1, file2;
    EXPECT_FALSE(ask(file1, file2));
    EXPECT_EQ(Setting("OrvantaServer"), "03/10/2027");
    EXPECT_FALSE(activity.contains("Your quote servers are up-to-date..."));
}

TEST_F(ServerVersion, ACancelEndsTheWaitingQuestionAndCountsAsAsked)
{
    // The stalled answer is cancelled at 200 ms through the polled callback.
    script({{ServerFilesTarget(), QJsonObject{{"mode", "stall"}}}});
    SetSetting("OrvantaServer", "03/09/2027");
    bool cancel = false;
    checker->setCancelCheck([&cancel] { return cancel; });
    QTimer::singleShot(200, [&cancel] { cancel = true; });
    QString file1 = "old1", file2 = "old2";
    const qint64 started = MonotonicMs();
    EXPECT_FALSE(ask(file1, file2));
    EXPECT_LT(MonotonicMs() - started, 10000);  // its time-out is 40 s
    EXPECT_EQ(targets().size(), 1);
    // A cancelled question leaves the caller's file names as they were.
    EXPECT_EQ(file1, "old1");
    EXPECT_EQ(Setting("OrvantaServer"), "03/10/2027");
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.last(), "Orvanta::CheckServerVersion: the question to the version service was cancelled; "
                             "the quote server files are checked again tomorrow.");
}
