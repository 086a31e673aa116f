// Whole update cycles against local peers: the HTTP server with index, quote
// and headline pages, the scripted dial-up service and the fake modem on a
// pseudo-terminal. Each case compares the activity lines in order and what
// reached the pager, byte for byte.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include "CycleFixture.h"
#include "PagingFixture.h"
#include "common/VersionText.h"
#include "platform/SerialComm.h"
#include "support/FakeDialUp.h"
#include "support/FakeModem.h"
#include "support/MailPeers.h"
#include "update/COMM.h"
#include "update/CommRun.h"
#include "update/MailControls.h"
#include "update/MinuteTimer.h"
#include "update/ModemPort.h"
#include "update/POP.h"
#include "update/RAS.h"
#include "update/UpdateCycle.h"
#include "update/VersionCheck.h"

using namespace cycletest;
using testenv::FakeDialUp;

namespace {

const QByteArray STX("\x02"), ETX("\x03"), EOT("\x04"), ESC("\x1b");

// One TAP block of the pager "123" carrying text, with its checksum.
QByteArray Block(const QString& text)
{
    const QString block = QString(QChar(2)) + "123\r" + text + "\r" + QChar(3);
    return block.toLatin1() + TapChecksum(block).toLatin1() + "\r";
}

// The line of one successful TAP call that sends the given blocks, to a
// paging service that prompts for the ID only after a CR (kTapModem).
QByteArray TapCall(const QByteArray& blocks)
{
    return "AT\r"
           "AT&F E0 V1 &D2 &C1 &Q0 M0 L2\r"
           "ATDT5551234\r\r" +
           ESC + "PG1\r" + blocks + EOT + "\r" + "+++" + "ATH0\r";
}

const QString kTapModem = R"({"id": "after_cr"})";

const QString kIndexPart = "DOW 10512.33+12.3, NASD 2301.77-0.5, SP500 1190.05+0.0";

class UpdateCycleTest : public CycleTest {
protected:
    void SetUp() override
    {
        CycleTest::SetUp();
        LoadRasStateNames();
        LoadRasErrorNames();
        SetMinuteTimerControl([this](bool run) { timer << run; });
        UnloadRas();
        // 15 s before modem paging become 150 ms, a dial-up step 5 ms.
        SetTimeScale(0.01);

        g_iConnectionType = 1;
        g_sRASEntry = "ISP";
        g_sRASUserName = "alice";
        g_sRASPassword = "pw-Secret";
        g_iRASTimeout = 60;
        dialup.AddEntry("ISP", "alice", "pw-Secret");

        UseTestPagingLine();
        g_iPagerMaxLength = 200;
        g_bPageDow = g_bPageNasdaq = g_bPageSP500 = true;

        ASSERT_TRUE(Script({
            {"/cgi-bin/getquote.dll?ticker=csco", Page(Fixture("index_page.html"))},
            {"/s2?s=IBM", Page(QuotePage("Example Tools", "105.25", "+1.50"))},
            {"/s2?s=MSFT", Page(QuotePage("Example Soft", "88.13", "-0.75"))},
            {"/o5?s=%2bIBMAJ", Page(QuotePage("IBM Jan 50 Call", "4.50", "+0.25"))},
            {"/q?d=v1&s=IBM", Page(Fixture("news_page.html"))},
        }));
        AddEntry("IBM").HighLimit = 100.0f;  // in alarm
        AddEntry("MSFT");
    }
    void TearDown() override
    {
        SetModemPort(nullptr);
        if (ModemPort().portOpen()) ModemPort().setPortOpen(false);
        UnloadRas();
        CycleTest::TearDown();
    }

    // The steps the progress window showed.
    static QStringList Steps() { return HeadlessStatusWindow().History(); }

    // Pages go by e-mail to the test program's SMTP server (direct connection;
    // a real server gets its full time to answer).
    static testenv::SmtpPeer& UseSmtp()
    {
        testenv::SmtpPeer& smtp = testenv::SharedSmtp();
        smtp.reset();
        SetTimeScale(1.0);
        g_bSMTPPaging = true;
        g_sSMTPHostAddress = "127.0.0.1";
        g_sSMTPHostName = "mail.example.test";
        g_iSMTPPort = smtp.port();
        g_sSMTPRecipient = "5551234@pager.example.test";
        g_sSMTPFrom = "quotes@home.example.test";
        g_sSMTPDomain = "home.example.test";
        g_iSMTPMaxLength = 500;
        return smtp;
    }
    // The bodies of the mails the server took, readable.
    static std::vector<std::string> Bodies(const QList<testenv::SmtpEnvelope>& list)
    {
        std::vector<std::string> out;
        for (const testenv::SmtpEnvelope& e : list) out.push_back(Shown(e.body()));
        return out;
    }

    // One new mail in the table of the last mailbox check.
    static void NewMailWaiting()
    {
        g_bGetMail = true;
        g_bPageEmailHeaders = true;
        g_bMailWaiting = true;
        g_iMailCount = 1;
        g_iPOPMessageCount = 3;
        g_MailMessages[1] = MailMessage{" Sat, 2 Jan 2027 09:01:00 ", "<m1@example>", "", "ann@example", "lunch?", "", -1, 120, ""};
    }

    FakeDialUp dialup;
    QList<bool> timer;  // what the minute timer was told: false stop, true run
};

} // namespace

// (a) A first cycle with one high-price alarm on a dial-up connection: the
// connection is dialled, hung up before the modem pages, the page goes out by
// TAP, and the update time is stamped.
TEST_F(UpdateCycleTest, FirstCycleWithAlarmPagesByModem)
{
    testenv::FakeModem modem(kTapModem);
    ASSERT_TRUE(modem.started());
    g_iConnectionType = 0;
    g_bPagingEnabled = -1;

    UpdateCycle(true, false, false);

    EXPECT_EQ(L(ActivityLines()), L({"Connecting to ISP", "Internet: Connection established...",
                                            "Getting Stock Quotes", "Getting Option Quotes",
                                            "Internet: Quotes Retrieved", "Pager: Message Sent"}));
    EXPECT_EQ(Shown(modem.transcript()), Shown(TapCall(Block(kIndexPart + ", +IBM 105.25, MSFT 88.13"))));
    EXPECT_EQ(L(dialup.Calls()), L({"activate ISP user alice", "deactivate ISP"}));
    EXPECT_TRUE(Steps().contains("Waiting to Dial Pager"));
    EXPECT_EQ(timer, (QList<bool>{false, true}));
    EXPECT_EQ(S(g_sQuoteUpdateTime), "2026-12-16 09:35:12");
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
    EXPECT_FALSE(CommRunActive());
    EXPECT_TRUE(g_bNewQuotes);
}

// (b) The same cycle twice in alarm mode 2 with "page only on alarms": the first
// pages the new alarm, the second (the alarm still on, nothing new) pages nothing.
TEST_F(UpdateCycleTest, AlarmAlreadyOnIsNotPagedAgainInModeTwo)
{
    testenv::FakeModem modem(kTapModem);
    ASSERT_TRUE(modem.started());
    g_bPageOnAlarms = -1;
    g_iAlarmMode = 2;

    UpdateCycle(true, false, false);
    const QByteArray first = TapCall(Block(kIndexPart + ", +IBM 105.25"));
    EXPECT_EQ(Shown(modem.transcript()), Shown(first));
    StatusBox().setText(QString());

    UpdateCycle(true, false, false);
    EXPECT_EQ(L(ActivityLines()), L({"Internet: Connection established...", "Getting Stock Quotes",
                                     "Getting Option Quotes", "Internet: Quotes Retrieved"}));
    EXPECT_EQ(Shown(modem.transcript()), Shown(first));  // nothing more on the line
    EXPECT_TRUE(g_StockQuotes.Item(q("IBM"))->HighAlarm());
}

// (c) "Page only on alarms", no alarm, a periodic update: no quote page, the
// headlines stay unpaged, and the new mail is still paged over the modem.
TEST_F(UpdateCycleTest, NoAlarmNoQuotePageButNewMailPaged)
{
    testenv::FakeModem modem(kTapModem);
    ASSERT_TRUE(modem.started());
    g_Portfolio[0].HighLimit = 0;  // no alarm at all
    g_bPageOnAlarms = -1;
    g_iAlarmMode = 1;
    g_bGetNews = true;
    g_bPageNews = true;
    g_iMaxNews = 5;
    SetNowFunction([] { return QDateTime(QDate(2027, 1, 2), QTime(9, 35)); });
    NewMailWaiting();

    UpdateCycle(true, false, false);

    EXPECT_EQ(L(ActivityLines()), L({"Internet: Connection established...", "Getting News Stories",
                                     "Internet: Failed to retrieve news on MSFT", "Getting Stock Quotes",
                                     "Getting Option Quotes", "Internet: Quotes Retrieved",
                                     "Pager: Email Message Sent"}));
    EXPECT_EQ(Shown(modem.transcript()),
              Shown(TapCall(Block("Sat, 2 Jan 2027 09:01:00|From:ann@example|Subject:lunch?"))));
    ASSERT_EQ(g_StoredNews->Count(), 3);
    for (const auto& n : *g_StoredNews) EXPECT_FALSE(n->Paged()) << n->NewsLine().toStdString();
}

// (d) A market-open update pages although no alarm is on; its headlines go
// with the page and are marked paged once it went out.
TEST_F(UpdateCycleTest, ScheduledUpdatePagesWithoutAlarm)
{
    testenv::FakeModem modem(kTapModem);
    ASSERT_TRUE(modem.started());
    g_Portfolio[0].HighLimit = 0;
    g_bPageOnAlarms = -1;
    g_iAlarmMode = 1;
    g_bGetNews = true;
    g_bPageNews = true;
    g_iMaxNews = 1;
    SetNowFunction([] { return QDateTime(QDate(2027, 1, 2), QTime(9, 35)); });

    UpdateCycle(true, false, true);

    const QString text = kIndexPart + ", IBM 105.25*, MSFT 88.13\n<IBM 01/02/27> Example Tools opens new plant\n";
    EXPECT_EQ(Shown(modem.transcript()), Shown(TapCall(Block(text))));
    EXPECT_TRUE(ActivityLines().contains("Pager: Message Sent"));
    EXPECT_TRUE(g_StoredNews->Item(1)->Paged());
    EXPECT_FALSE(g_StoredNews->Item(2)->Paged());
}

// A page that could not be sent leaves its headlines for the next page.
TEST_F(UpdateCycleTest, HeadlinesOfAFailedPageStayUnpaged)
{
    testenv::FakeModem modem(R"({"dials": ["BUSY"]})");
    ASSERT_TRUE(modem.started());
    g_bGetNews = true;
    g_bPageNews = true;
    g_iMaxNews = 5;
    SetNowFunction([] { return QDateTime(QDate(2027, 1, 2), QTime(9, 35)); });

    UpdateCycle(true, false, false);

    EXPECT_TRUE(ActivityLines().contains("Pager: Busy")) << ActivityLines().join(" | ").toStdString();
    for (const auto& n : *g_StoredNews) EXPECT_FALSE(n->Paged()) << n->NewsLine().toStdString();
}

// (e) The numeric road on a dial-up connection: the connection is hung up,
// "Waiting to Dial Pager" shows for 15 s (scaled), then one numeric page per
// quote in alarm; no e-mail is forwarded and no page decision is made.
TEST_F(UpdateCycleTest, NumericPagerOnDialUpHangsUpAndWaits)
{
    testenv::FakeModem modem(R"({"dials": [""]})");
    ASSERT_TRUE(modem.started());
    g_iConnectionType = 0;
    g_bDigitalPager = true;
    g_iAlarmMode = 1;
    g_iDigitalDelay = 2;
    g_sDigitalPrefix = "";

    QElapsedTimer waited;
    qint64 waitedMs = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString step = HeadlessStatusWindow().StatusText();
        if (step == "Waiting to Dial Pager" && !waited.isValid()) waited.start();
        if (waited.isValid() && waitedMs < 0 && step != "Waiting to Dial Pager") waitedMs = waited.elapsed();
    });
    watch.start(2);

    UpdateCycle(true, false, false);

    EXPECT_EQ(L(ActivityLines()), L({"Connecting to ISP", "Internet: Connection established...",
                                     "Getting Stock Quotes", "Getting Option Quotes", "Internet: Quotes Retrieved",
                                     "Digital Pager: Message 1 Sent"}));
    EXPECT_EQ(L(dialup.Calls()), L({"activate ISP user alice", "deactivate ISP"}));
    const QByteArray line = modem.transcript();
    EXPECT_EQ(line.count("ATDT5551234,01*100*10525#\r"), 1) << Shown(line);
    EXPECT_EQ(line.count("ATDT"), 1);
    // 15 s at a time scale of 0.01 are 150 ms.
    EXPECT_GE(waitedMs, 140);
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
}

// The same numeric road on a direct connection: no hang-up and no wait.
TEST_F(UpdateCycleTest, NumericPagerOnDirectConnectionDoesNotWait)
{
    testenv::FakeModem modem(R"({"dials": [""]})");
    ASSERT_TRUE(modem.started());
    g_bDigitalPager = true;
    g_iAlarmMode = 1;
    g_iDigitalDelay = 2;
    UpdateCycle(true, false, false);
    EXPECT_FALSE(HeadlessStatusWindow().History().contains("Waiting to Dial Pager"));
    EXPECT_TRUE(dialup.Calls().isEmpty());
    EXPECT_EQ(modem.transcript().count("ATDT5551234,01*100*10525#\r"), 1);
}

// The configured connection was already up when the cycle started (the user
// opened it): it is reused, and still hung up before the modem pages, since the
// pager needs the modem it holds. Another dial-up connection that is up stays up.
TEST_F(UpdateCycleTest, AConnectionFoundUpIsHungUpBeforeModemPaging)
{
    struct Case {
        const char* name;
        bool numeric;
        const char* modemScript;
        const char* sent;
    } cases[] = {
        {"alphanumeric", false, R"({"id": "after_cr"})", "Pager: Message Sent"},
        {"numeric", true, R"({"dials": [""]})", "Digital Pager: Message 1 Sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::FakeModem modem(QString::fromLatin1(c.modemScript));
        ASSERT_TRUE(modem.started());
        g_iConnectionType = 0;
        g_bDigitalPager = c.numeric;
        g_iAlarmMode = 1;
        g_iDigitalDelay = 2;
        g_sDigitalPrefix = "";
        StatusBox().setText(QString());
        testenv::FakeDialUp found;
        found.AddEntry("ISP", "alice", "pw-Secret");
        found.AddEntry("Other ISP");
        found.SetUp("ISP");
        found.SetUp("Other ISP");

        // What was up when the pager's wait began.
        QStringList upWhileWaiting{"<never waited>"};
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (upWhileWaiting.value(0) == "<never waited>" && HeadlessStatusWindow().StatusText() == "Waiting to Dial Pager")
                upWhileWaiting = found.Active();
        });
        watch.start(2);

        UpdateCycle(true, false, false);

        EXPECT_EQ(found.Activations(), 0);  // reused, not dialled
        EXPECT_EQ(L(upWhileWaiting), L({"Other ISP"}));
        EXPECT_EQ(L(found.Calls()), L({"deactivate ISP"}));
        EXPECT_EQ(L(found.Active()), L({"Other ISP"}));
        EXPECT_TRUE(ActivityLines().contains(c.sent)) << ActivityLines().join(" | ").toStdString();
    }
}

// (f) Cancel during the quote run: the run stops after the current quote,
// nothing is paged, the connection is hung up, the update time is stamped,
// "Operation Cancelled" is logged and the flag is clear afterwards.
TEST_F(UpdateCycleTest, CancelDuringQuotesPagesNothing)
{
    testenv::FakeModem modem(kTapModem);
    ASSERT_TRUE(modem.started());
    g_iConnectionType = 0;
    QJsonObject slow = Page(QuotePage("Example Tools", "105.25", "+1.50"));
    slow["delay"] = 0.2;
    ASSERT_TRUE(Script({{"/s2?s=IBM", slow}}));
    CancelAtStep press("Getting Stocks - ");

    UpdateCycle(true, false, false);

    EXPECT_EQ(L(ActivityLines()), L({"Connecting to ISP", "Internet: Connection established...",
                                     "Getting Stock Quotes", "Operation Cancelled"}));
    EXPECT_TRUE(modem.transcript().isEmpty());
    EXPECT_FALSE(g_bCancelRequested);
    EXPECT_EQ(L(dialup.Calls()), L({"activate ISP user alice", "deactivate ISP"}));
    EXPECT_EQ(S(g_sQuoteUpdateTime), "2026-12-16 09:35:12");
    EXPECT_FALSE(g_bNewQuotes);
    EXPECT_EQ(timer, (QList<bool>{false, true}));
}

// (g) Every quote page fails: no "Quotes Retrieved", no alert, and the page
// carries the indices only, never a quote read as 0.00.
TEST_F(UpdateCycleTest, AllQuotePagesFailing)
{
    testenv::FakeModem modem(kTapModem);
    ASSERT_TRUE(modem.started());
    ASSERT_TRUE(Script({{"/s2?s=IBM", Page("<html><body>Service unavailable</body></html>", "HTTP/1.1 503 Busy")},
                        {"/s2?s=MSFT", Page("<html><body>Last Trade: ?\?\?</body></html>")}}));

    UpdateCycle(true, false, false);

    EXPECT_EQ(L(ActivityLines()), L({"Internet: Connection established...", "Getting Stock Quotes",
                                     "Getting Option Quotes",
                                     "Internet: No Quotes Retrieved: no quote page gave a quote (2 asked)",
                                     "Pager: Message Sent"}));
    EXPECT_EQ(Shown(modem.transcript()), Shown(TapCall(Block(kIndexPart))));
    EXPECT_FALSE(modem.transcript().contains("0.00"));
    EXPECT_FALSE(g_bNewQuotes);
    EXPECT_TRUE(alerts.isEmpty());
}

// (h) A second update asked for from inside the first one's wait (a toolbar
// key, a viewer's refresh) is refused with a line; the first runs on unharmed.
TEST_F(UpdateCycleTest, SecondCycleFromInsideAWaitIsRefused)
{
    QJsonObject slow = Page(QuotePage("Example Tools", "105.25", "+1.50"));
    slow["delay"] = 0.2;
    ASSERT_TRUE(Script({{"/s2?s=IBM", slow}}));
    int asked = 0;
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        ++asked;
        UpdateCycle(false, true, false);
    });
    QTimer arm;
    QObject::connect(&arm, &QTimer::timeout, [&] {
        if (HeadlessStatusWindow().StatusText().startsWith("Getting Stocks - ") && !inside.isActive() && asked == 0)
            inside.start(20);
    });
    arm.start(2);

    UpdateCycle(false, false, false);

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(L(ActivityLines()), L({"Internet: Connection established...", "Getting Stock Quotes",
                                     "Update refused: Update is in progress.", "Getting Option Quotes",
                                     "Internet: Quotes Retrieved"}));
    EXPECT_EQ(L(Requests()), L({"/cgi-bin/getquote.dll?ticker=csco", "/s2?s=IBM", "/s2?s=MSFT"}));
    EXPECT_EQ(timer, (QList<bool>{false, true}));
    EXPECT_FALSE(CommRunActive());
}

// No connection: the two lines, nothing fetched, no update time; a cancel
// pressed while dialling is reported and cleared.
TEST_F(UpdateCycleTest, NoConnection)
{
    g_iConnectionType = 0;
    dialup.Script({FakeDialUp::BadPassword});
    CancelAtStep press("...Retrying...");

    UpdateCycle(true, false, false);

    const QStringList lines = ActivityLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(L(lines.mid(lines.size() - 2)), L({"Internet: Connection was not established...", "Operation Cancelled"}));
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_TRUE(g_sQuoteUpdateTime.isEmpty());
    EXPECT_FALSE(g_bCancelRequested);
    EXPECT_EQ(timer, (QList<bool>{false, true}));
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
}

// The first cycle of a day rolls the headlines over before anything else: a
// headline of yesterday is no longer new.
TEST_F(UpdateCycleTest, FirstCycleOfTheDayRollsHeadlinesOver)
{
    auto old = std::make_shared<News>();
    old->setTicker(q("MSFT"));
    old->setNewsLine(q("yesterday's story"));
    old->setsDate(q("12/15/26"));
    old->setbNew(true);
    g_StoredNews->Add(old);

    UpdateCycle(false, true, false);
    EXPECT_FALSE(old->bNew());
    EXPECT_FALSE(g_StockQuotes.Item(q("MSFT"))->News());

    // Within the same day the store is left alone.
    old->setbNew(true);
    UpdateCycle(false, true, false);
    EXPECT_TRUE(old->bNew());
}

// With update checks on, the version checker is asked (version, then server
// files) right after connecting, before the index page; without a checker the
// step is skipped and the cycle goes on.
TEST_F(UpdateCycleTest, UpdateChecksComeRightAfterConnecting)
{
    g_bCheckUpdates = true;
    UpdateCycle(false, true, false);  // no checker made: nothing asked, nothing said
    EXPECT_EQ(L(ActivityLines()), L({"Internet: Connection established...", "Getting Stock Quotes",
                                     "Getting Option Quotes", "Internet: Quotes Retrieved"}));

    Server().reset();
    StatusBox().setText(QString());
    SaveSetting(AppTitle(), "VersionService", "Host", QStringLiteral("127.0.0.1:%1").arg(Server().port()));
    SaveSetting(AppTitle(), "VersionService", "ProductID", "20000133581");
    DeleteSetting(AppTitle(), "Settings", "Orvanta");
    DeleteSetting(AppTitle(), "Settings", "OrvantaServer");
    g_sServerListDate = g_sServerDefinitionsDate = "12/01/2026";
    ASSERT_TRUE(InitOrvanta());
    const QString version = "/cgi-bin/orvanta.cgi?productid=20000133581&version=" + GetVersionString();
    const QString files = "/cgi-bin/orvanta.cgi?productid=20000133581";
    ASSERT_TRUE(Script({
        {version, QJsonObject{{"body", "<!NEWVERSION>" + GetVersionString() + "<!/NEWVERSION>"}}},
        {files, QJsonObject{{"body", "<!SERVERDATE1>12/01/2026<!/SERVERDATE1><!SERVERDATE2>12/01/2026<!/SERVERDATE2>"}}},
        {"/cgi-bin/getquote.dll?ticker=csco", Page(Fixture("index_page.html"))},
        {"/s2?s=IBM", Page(QuotePage("Example Tools", "105.25", "+1.50"))},
        {"/s2?s=MSFT", Page(QuotePage("Example Soft", "88.13", "-0.75"))},
    }));

    UpdateCycle(false, true, false);
    ReleaseOrvanta();
    DeleteSetting(AppTitle(), "VersionService");

    const QStringList requests = Requests();
    ASSERT_GE(requests.size(), 3);
    EXPECT_EQ(L(requests.mid(0, 2)), L({version, files}));
    EXPECT_EQ(S(requests.at(2)), "/cgi-bin/getquote.dll?ticker=csco");
    const QStringList lines = ActivityLines();
    const qsizetype connected = lines.indexOf("Internet: Connection established...");
    const qsizetype quotes = lines.indexOf("Getting Stock Quotes");
    EXPECT_EQ(connected, 0);
    EXPECT_TRUE(lines.mid(connected + 1, quotes - connected - 1).contains("Server.dat (12/01/2026)"))
        << lines.join(" | ").toStdString();
}

// A version service that fails (an error answer, or a peer that takes the
// question and never answers) is asked once: the next update does not ask it
// again. The failure is said once per question and is never "up-to-date".
TEST_F(UpdateCycleTest, AFailingVersionServiceIsNotAskedAgainAtTheNextUpdate)
{
    g_bCheckUpdates = true;
    SaveSetting(AppTitle(), "VersionService", "Host", QStringLiteral("127.0.0.1:%1").arg(Server().port()));
    SaveSetting(AppTitle(), "VersionService", "ProductID", "20000133581");
    g_sServerListDate = g_sServerDefinitionsDate = "12/01/2026";
    const QString version = "/cgi-bin/orvanta.cgi?productid=20000133581&version=" + GetVersionString();
    const QString files = "/cgi-bin/orvanta.cgi?productid=20000133581";
    const struct Case {
        const char* name;
        QJsonObject answer;
    } cases[] = {
        {"error answer", Page("<html>down</html>", "HTTP/1.1 503 Service Unavailable")},
        // Its 40 s time-out is 0.4 s at the test's time scale.
        {"never answers", QJsonObject{{"mode", "stall"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Server().reset());
        StatusBox().setText(QString());
        DeleteSetting(AppTitle(), "Settings", "Orvanta");
        DeleteSetting(AppTitle(), "Settings", "OrvantaServer");
        ASSERT_TRUE(InitOrvanta());
        ASSERT_TRUE(Script({
            {version, c.answer},
            {files, c.answer},
            {"/cgi-bin/getquote.dll?ticker=csco", Page(Fixture("index_page.html"))},
            {"/s2?s=IBM", Page(QuotePage("Example Tools", "105.25", "+1.50"))},
            {"/s2?s=MSFT", Page(QuotePage("Example Soft", "88.13", "-0.75"))},
        }));

        UpdateCycle(false, true, false);
        UpdateCycle(false, true, false);
        ReleaseOrvanta();

        EXPECT_EQ(L(Requests().filter("/cgi-bin/orvanta.cgi")), L({version, files}));
        const QStringList lines = ActivityLines();
        EXPECT_EQ(lines.count("Internet: Quotes Retrieved"), 2);
        EXPECT_EQ(lines.filter(QRegularExpression("^Orvanta::CheckVersion: .*failed")).size(), 1)
            << lines.join(" | ").toStdString();
        EXPECT_EQ(lines.filter(QRegularExpression("^Orvanta::CheckServerVersion: .*failed")).size(), 1)
            << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines.filter("up-to-date").isEmpty()) << lines.join(" | ").toStdString();
    }
    DeleteSetting(AppTitle(), "VersionService");
}

// With mail checking on, the mailbox is checked after connecting and before
// the index page (here a mail server that is not there, which says so).
TEST_F(UpdateCycleTest, MailboxCheckedBeforeTheIndices)
{
    g_vntCheckMail = true;
    g_sPOPServer = "127.0.0.1";
    g_iPOPPort = testenv::ClosedPort();
    g_sPOPUserName = "ann";
    g_sPOPPassword = "pw";
    UpdateCycle(false, true, false);
    EXPECT_EQ(L(ActivityLines()), L({"Internet: Connection established...", "Checking Mail...",
                                     QStringLiteral("Winsock Error using POP: Connection refused (mail server 127.0.0.1:%1)")
                                         .arg(static_cast<quint16>(g_iPOPPort)),
                                     "Getting Stock Quotes",
                                     "Getting Option Quotes", "Internet: Quotes Retrieved"}));
    EXPECT_EQ(S(Requests().value(0)), "/cgi-bin/getquote.dll?ticker=csco");
}

// (a) The first cycle with one high-price alarm on the SMTP road: the page
// arrives at the gateway as one e-mail, byte for byte.
TEST_F(UpdateCycleTest, FirstCycleWithAlarmPagesByEmail)
{
    testenv::SmtpPeer& smtp = UseSmtp();
    ASSERT_TRUE(smtp.ok()) << smtp.errors().toStdString();

    UpdateCycle(true, false, false);

    EXPECT_EQ(L(ActivityLines()), L({"Internet: Connection established...", "Getting Stock Quotes",
                                     "Getting Option Quotes", "Internet: Quotes Retrieved",
                                     "SMTP Message #1 sent successfully"}));
    const QList<testenv::SmtpEnvelope> got = smtp.accepted();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(Bodies(got), std::vector{Shown((kIndexPart + ", +IBM 105.25, MSFT 88.13\r\n").toLatin1())});
    EXPECT_EQ(L(got.at(0).rcptTos), L({"5551234@pager.example.test"}));
}

// (c) on the SMTP road: no quote page, and the new mail is still forwarded.
TEST_F(UpdateCycleTest, NoAlarmNoQuotePageButNewMailForwardedByEmail)
{
    testenv::SmtpPeer& smtp = UseSmtp();
    ASSERT_TRUE(smtp.ok()) << smtp.errors().toStdString();
    g_Portfolio[0].HighLimit = 0;
    g_bPageOnAlarms = -1;
    g_iAlarmMode = 0;
    NewMailWaiting();

    UpdateCycle(true, false, false);

    EXPECT_EQ(L(ActivityLines()), L({"Internet: Connection established...", "Getting Stock Quotes",
                                     "Getting Option Quotes", "Internet: Quotes Retrieved",
                                     "SMTP Message #1 sent successfully"}));
    EXPECT_EQ(Bodies(smtp.accepted()),
              std::vector{Shown("Sat, 2 Jan 2027 09:01:00|From:ann@example|Subject:lunch?\r\n")});

    // A refresh from the quote viewer never pages and forwards nothing.
    smtp.reset();
    StatusBox().setText(QString());
    RestoreMailStartupValues();
    NewMailWaiting();
    g_bPageOnAlarms = 0;
    UpdateCycle(false, true, false);
    EXPECT_TRUE(smtp.attempts().isEmpty());
}

// Everything switched on: the mail notice, the indices, the stocks, the
// options, each item on a line of its own (formatted paging), then a line feed
// and the headlines, which are marked paged once the page went out.
TEST_F(UpdateCycleTest, WholePageWithEverythingOn)
{
    testenv::SmtpPeer& smtp = UseSmtp();
    ASSERT_TRUE(smtp.ok()) << smtp.errors().toStdString();
    AddEntry("IBMAJ", 5, true);
    g_iPageFormat = 1;
    g_bFormatPage = true;
    g_iFormatStyle = 0;
    g_bGetNews = true;
    g_bPageNews = true;
    g_iMaxNews = 2;
    SetNowFunction([] { return QDateTime(QDate(2027, 1, 2), QTime(9, 35)); });
    NewMailWaiting();
    g_MailMessages[1].IsNew = 0;  // only the notice: nothing to forward

    UpdateCycle(true, false, false);

    const QByteArray body = "<EMAIL 3>\r\n"
                            "DOW 10512.33+12.3\r\n"
                            "NASD 2301.77-0.5\r\n"
                            "SP500 1190.05+0.0\r\n"
                            "+IBM 105.25+1.50*\r\n"
                            "MSFT 88.13-0.75\r\n"
                            "IBMAJ 4.50+0.25\r\n"
                            "<IBM 01/02/27> Example Tools opens new plant\r\n"
                            "<IBM 01/01/27> Holiday trading thin\r\n";
    EXPECT_EQ(Bodies(smtp.accepted()), std::vector{Shown(body)});
    EXPECT_TRUE(g_StoredNews->Item(1)->Paged());
    EXPECT_TRUE(g_StoredNews->Item(2)->Paged());
    EXPECT_FALSE(g_StoredNews->Item(3)->Paged());  // more than one day old
}

// Cancel while waiting for the modem after the hang-up: nothing goes to the pager.
TEST_F(UpdateCycleTest, CancelWhileWaitingToDialPagerSendsNothing)
{
    testenv::FakeModem modem(kTapModem);
    ASSERT_TRUE(modem.started());
    g_iConnectionType = 2;  // dialled like a dial-up connection, so hung up the same way
    CancelAtStep press("Waiting to Dial Pager");

    UpdateCycle(true, false, false);

    EXPECT_EQ(L(ActivityLines()), L({"Connecting to ISP", "Internet: Connection established...",
                                     "Getting Stock Quotes", "Getting Option Quotes", "Internet: Quotes Retrieved",
                                     "Operation Cancelled"}));
    EXPECT_EQ(L(dialup.Calls()), L({"activate ISP user alice", "deactivate ISP"}));
    EXPECT_TRUE(modem.transcript().isEmpty());
    EXPECT_FALSE(g_bCancelRequested);
}
