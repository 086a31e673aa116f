// Dialling, reusing and hanging up the dial-up connection against a scripted
// dial-up service: each failure with its text, the retries and time-outs
// (through the time scale), cancel, a dropped line, and a PC without the
// service. The password never shows anywhere.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "common/AppendTerminal.h"
#include "common/CLogFile.h"
#include "common/StatusLine.h"
#include "common/TextBox.h"
#include "common/ui/frmTerminal.h"
#include "model/Global.h"
#include "model/RuntimeError.h"
#include "model/UpdateSettings.h"
#include "platform/DialUp.h"
#include "platform/NetworkManagerDialUp.h"
#include "platform/Wait.h"
#include "support/ActivityLines.h"
#include "support/FakeDialUp.h"
#include "support/FakeNetworkManager.h"
#include "support/StartupState.h"
#include "support/TestEnv.h"
#include "update/ProgressWindow.h"
#include "update/RAS.h"

using testenv::FakeDialUp;

namespace {
// A distinctive value, so that any copy of it in the log, status box, traffic or labels would be
// found by the password test; it is also the password of the "ISP" entry.
const QString kPassword = "pw-Secret-7731";
} // namespace

// Each test starts from the start-up values with the dial-up path selected, a scripted service
// holding two entries, a log in a fresh directory and a time scale of 0.002.
class DialUpTest : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        // The state and error texts are looked up in these tables, so they are filled before any
        // dial or state event runs.
        LoadRasStateNames();
        LoadRasErrorNames();
        // Type 0 takes the dial-up path; the tests of the direct path set 1.
        g_iConnectionType = 0;
        g_sRASEntry = "ISP";
        g_sRASUserName = "alice";
        g_sRASPassword = kPassword;
        // Long enough that no attempt with an outcome ever meets it, even on a
        // busy machine; the tests of the time-out itself shorten it.
        g_iRASTimeout = 3000;
        g_bShowStatus = true;
        // The progress window is unloaded and its history cleared, so Labels() holds only the
        // steps of the test that reads it.
        SetStatusWindow(nullptr);
        HeadlessStatusWindow().Unload();
        HeadlessStatusWindow().ClearHistory();
        StatusBox().setText(QString());
        UnloadTerminal();
        UnloadRas();
        // Each test gets its own log directory, so LogLines() never reads an earlier test's lines.
        m_logDir = testenv::MakeTempDir();
        m_log.setLogFileName("activity.txt");
        m_log.setPath(m_logDir);
        m_log.setLogEnable(true);
        // The program writes through this pointer; it refers to the member, so TearDown clears it
        // before the fixture goes away.
        g_LogFile = &m_log;
        // Two entries with different users and passwords, so a test can tell which entry was
        // dialled and which was read.
        dialup.AddEntry("ISP", "alice", kPassword);
        dialup.AddEntry("Other ISP", "bob", "other");
        // 30 s between attempts become 60 ms.
        SetTimeScale(0.002);
    }
    void TearDown() override
    {
        // Cleared first, since m_log is destroyed with the fixture.
        g_LogFile = nullptr;
        // Later suites get unscaled waits again.
        SetTimeScale(1.0);
        UnloadRas();
        UnloadTerminal();
        StartupState::TearDown();
    }

    // UnloadRas in SetUp and TearDown keeps this control from carrying state from one test into
    // the next.
    static CIRAS& Ras() { return LoadRas()->CIRAS1; }

    // The activity lines written so far (without their date and time).
    static QStringList ActivityLines() { return testenv::ActivityLines(); }
    // Returns empty when the traffic window is not loaded, instead of loading it just to read it.
    static QString Traffic() { return TerminalLoaded() ? LoadTerminal()->box().text() : QString(); }
    // Reads the log as Latin-1 CRLF lines and cuts each line at its second-to-last space, dropping
    // the last two fields; "Connected! A B" becomes "Connected!". A log that cannot be opened
    // gives an empty list.
    QStringList LogLines() const
    {
        QFile f(m_logDir + "/activity.txt");
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList out;
        for (const QString& line : QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts))
            out << line.left(line.lastIndexOf(' ', line.lastIndexOf(' ') - 1));
        return out;
    }
    // The step texts the headless progress window showed, in order.
    static QStringList Labels() { return HeadlessStatusWindow().History(); }

    FakeDialUp dialup;
    CLogFile m_log;
    QString m_logDir;
};

// Row numbers are indices into the two tables; the empty rows mark gaps, such as 1 to 599, 663 and
// 727, and row 25, which is past the last state.
TEST_F(DialUpTest, NameTablesHoldTheFixedNames)
{
    const struct {
        int row;
        const char* name;
    } states[] = {{0, "OpenPort"},      {3, "Device Connected"}, {14, "Authenticated"}, {18, "Projected"},
                  {19, "Interactive"},  {23, "Connected"},       {24, "Disconnected"},  {25, ""}};
    // The row number goes into the failure message, so a wrong row is named.
    for (const auto& s : states) EXPECT_EQ(g_sRasStateNames[s.row], s.name) << s.row;
    const struct {
        int row;
        const char* name;
    } errors[] = {{0, "SUCCESS"},
                  {1, ""},
                  {599, ""},
                  {600, "PENDING"},
                  {601, "ERROR_INVALID_PORT_HANDLE"},
                  {602, "ERROR_PORT_ALREADY_OPEN"},
                  {662, "ERROR_WRONG_KEY_SPECIFIED"},
                  {663, ""},
                  {664, "ERROR_ALLOCATING_MEMORY"},
                  {676, "ERROR_LINE_BUSY"},
                  {678, "ERROR_NO_ANSWER"},
                  {679, "ERROR_NO_CARRIER"},
                  {680, "ERROR_NO_DIALTONE"},
                  {691, "ERROR_AUTHENTICATION_FAILURE"},
                  {726, "ERROR_IPXCP_DIALOUT_ALREADY_ACTIVE"},
                  {727, ""},
                  {728, "ERROR_NO_IP_RAS_ADAPTER"},
                  {749, "ERROR_BAD_PHONE_NUMBER"},
                  {750, "ERROR_WRONG_MODULE"}};
    // Each row must match exactly, including the rows that must stay empty.
    for (const auto& e : errors) EXPECT_EQ(g_sRasErrorNames[e.row], e.name) << e.row;
    int named = 0;
    for (const QString& n : g_sRasErrorNames) named += n.isEmpty() ? 0 : 1;
    // Rows 0 and 600 are the two named below 601; rows 601 to 750 are 150 more, less the empty
    // rows 663 and 727, which gives 150 named rows in all.
    EXPECT_EQ(named, 2 + 150 - 2);
}

// An error under 601 is no error, and its text comes from the state instead; an unnamed error
// gives "Error: " with nothing after it. An error beyond the table gets its number appended after
// two spaces, and a state outside the table reads "State = n".
TEST_F(DialUpTest, StateEventTextsAndWhereTheyGo)
{
    const struct {
        int state;
        int error;
        const char* text;
        bool onStatusWindow;
        // True when the text also becomes an activity line.
        bool inStatusBox; // errors only
    } cases[] = {
        {8192, 0, "Connected!", true, false},
        {3, 0, "Device Connected", true, false},
        {14, 0, "Authenticated", true, false},
        {0, 0, "OpenPort", false, false},
        {25, 0, "", false, false},
        {26, 0, "State = 26", false, false},
        {4096, 0, "State = 4096", false, false},
        {5, 600, "Authenticate", false, false},  // below 601: no error
        {2, 676, "Error: ERROR_LINE_BUSY", false, true},
        {2, 663, "Error: ", false, true},
        {2, 800, "Error:  800", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.error);
        // Everything is reset for each case, so each case's window, traffic, activity and log
        // stand on their own.
        HeadlessStatusWindow().Unload();
        HeadlessStatusWindow().ClearHistory();
        StatusBox().setText(QString());
        UnloadTerminal();
        // The log is removed so LogLines() reads only this case's lines.
        QFile::remove(m_logDir + "/activity.txt");
        // Both flags start at -1, so a 0 in the checks below proves the handler wrote it.
        g_bRASConnected = -1;
        g_bRASDialFailed = -1;

        OnRasDialState(c.state, c.error);

        EXPECT_EQ(RasStateText(c.state, c.error), c.text);
        // Every event reaches the traffic window; the empty state text still gives a bare CRLF.
        EXPECT_EQ(Traffic(), QString(c.text) + "\r\n");
        EXPECT_EQ(Labels(), c.onStatusWindow ? QStringList{c.text} : QStringList());
        EXPECT_EQ(ActivityLines(), c.inStatusBox ? QStringList{c.text} : QStringList());
        // Errors reach the log twice: through the activity line and directly.
        EXPECT_EQ(LogLines(), c.inStatusBox ? (QStringList{c.text, c.text}) : (QStringList{c.text}));
        // The same 601 threshold that makes the {5, 600} case show its state text.
        const bool error = c.error >= 601;
        EXPECT_EQ(g_bRASDialFailed, error ? -1 : 0);
        // Only states 8192, 3 and 14 without an error set the connected flag; {2, 676}, for
        // example, leaves failed at -1 and connected at 0.
        EXPECT_EQ(g_bRASConnected, (c.state == 8192 || c.state == 3 || c.state == 14) && !error ? -1 : 0);
    }
}

TEST_F(DialUpTest, DisconnectedStateIsShownAndWaitsTwoSeconds)
{
    // Set first, so the check at the end shows the event clearing it.
    g_bRASConnected = -1;
    const qint64 start = MonotonicMs();
    OnRasDialState(8193, 0);
    // Two seconds at the 0.002 scale is 4 ms; the 2 ms margin allows for timer rounding.
    EXPECT_GE(MonotonicMs() - start, ScaledMs(2) - 2);
    EXPECT_EQ(Labels(), QStringList{"Disconnected"});
    EXPECT_EQ(Traffic(), "Disconnected\r\n");
    EXPECT_EQ(g_bRASConnected, 0);
}

// The direct type shows a "Connecting" step and the window, but never touches the service and
// writes no activity line.
TEST_F(DialUpTest, DirectConnectionDialsNothing)
{
    g_iConnectionType = 1;
    EXPECT_TRUE(RASDial(Ras()));
    EXPECT_EQ(Labels(), QStringList{"Connecting"});
    EXPECT_TRUE(StatusWindow().IsVisible());
    RASHangup(Ras());
    // Hanging up on the direct path still unloads the progress window.
    EXPECT_FALSE(StatusWindow().IsLoaded());
    EXPECT_EQ(dialup.Calls(), QStringList());
    EXPECT_EQ(ActivityLines(), QStringList());
}

TEST_F(DialUpTest, DialConnectsAndHangUpTakesItDown)
{
    // Types 0 and 2 must both activate the entry with the configured user.
    for (const qint16 type : {qint16(0), qint16(2)}) {  // the external dialer is dialled the same way
        SCOPED_TRACE(type);
        g_iConnectionType = type;
        StatusBox().setText(QString());
        UnloadTerminal();
        HeadlessStatusWindow().ClearHistory();

        EXPECT_TRUE(RASDial(Ras()));
        EXPECT_EQ(g_bRASConnected, -1);
        EXPECT_EQ(dialup.Calls().last(), "activate ISP user alice");
        // The password reaches the service unchanged, even though it appears in no recorded call
        // text.
        EXPECT_EQ(dialup.LastPassword(), kPassword);
        EXPECT_EQ(ActivityLines(), QStringList{"Connecting to ISP"});
        // The full event sequence of one scripted successful attempt, each on its own CRLF line.
        EXPECT_EQ(Traffic(), "OpenPort\r\nConnectDevice\r\nAuthenticate\r\nAuthenticated\r\nProjected\r\nConnected!\r\n");
        EXPECT_EQ(Labels(), (QStringList{"Connecting to ISP", "Authenticated", "Connected!"}));
        EXPECT_TRUE(StatusWindow().IsVisible());

        RASHangup(Ras());
        EXPECT_EQ(dialup.Calls().last(), "deactivate ISP");
        EXPECT_EQ(dialup.Active(), QStringList());
        // Hang-up takes the connection down and unloads the window it showed.
        EXPECT_FALSE(StatusWindow().IsLoaded());
    }
}

// An entry that was already up before the dial is reused and left alone; a connection the program
// dialled itself is reused by later dials and hung up once.
TEST_F(DialUpTest, OnlyTheConfiguredEntryIsReusedAndOnlyADialledOneHungUp)
{
    // The user's own connection of the entry: used, and left up afterwards.
    dialup.SetUp("ISP");
    EXPECT_TRUE(RASDial(Ras()));
    EXPECT_EQ(Labels(), QStringList{"Connected to ISP"});
    RASHangup(Ras());
    // Neither an activation nor a deactivation was requested.
    EXPECT_EQ(dialup.Calls(), QStringList());
    EXPECT_EQ(dialup.Active(), QStringList{"ISP"});

    // Another entry that is up is not the configured one: dialled, and only ours goes down.
    dialup.Deactivate("ISP");
    dialup.SetUp("Other ISP");
    EXPECT_TRUE(RASDial(Ras()));
    EXPECT_EQ(dialup.Calls().last(), "activate ISP user alice");
    // A later step of the same run reuses the program's own connection...
    HeadlessStatusWindow().ClearHistory();
    // The program's own connection is found up, so no new activation is needed and the step says
    // "Connected to ISP".
    EXPECT_TRUE(RASDial(Ras()));
    EXPECT_EQ(Labels(), QStringList{"Connected to ISP"});
    // ...and the final hang-up takes it down, leaving the other one alone.
    RASHangup(Ras());
    EXPECT_EQ(dialup.Calls().last(), "deactivate ISP");
    EXPECT_EQ(dialup.Active(), QStringList{"Other ISP"});
    // The connection is already down, so this call adds no deactivation.
    RASHangup(Ras());  // nothing more to hang up
    EXPECT_EQ(dialup.Deactivations(), 2);
}

// A failure gives four attempts in all: three retries, each at least 30 scaled seconds after the
// one before.
TEST_F(DialUpTest, EachFailureIsRetriedThreeTimes30SecondsApart)
{
    const struct {
        FakeDialUp::Outcome outcome;
        const char* events; // one attempt's traffic
    } cases[] = {
        {FakeDialUp::Busy, "OpenPort\r\nConnectDevice\r\nError: ERROR_LINE_BUSY\r\n"},
        {FakeDialUp::NoAnswer, "OpenPort\r\nConnectDevice\r\nError: ERROR_NO_ANSWER\r\n"},
        {FakeDialUp::NoCarrier, "OpenPort\r\nConnectDevice\r\nError: ERROR_NO_CARRIER\r\n"},
        {FakeDialUp::NoDialtone, "OpenPort\r\nError: ERROR_NO_DIALTONE\r\n"},
        {FakeDialUp::BadPassword, "OpenPort\r\nConnectDevice\r\nAuthenticate\r\nError: ERROR_AUTHENTICATION_FAILURE\r\n"},
    };
    for (const auto& c : cases) {
        // A fake built here is the one the dial uses, as its recorded calls show; its one scripted
        // outcome serves all four attempts.
        FakeDialUp fake;
        fake.AddEntry("ISP", "alice", kPassword);
        fake.Script({c.outcome});
        // Takes the second-to-last CRLF field, the error line, because the trailing CRLF leaves an
        // empty last field; for "OpenPort\r\nError: ERROR_NO_DIALTONE\r\n" that is "Error:
        // ERROR_NO_DIALTONE".
        const QString error = QString(c.events).section("\r\n", -2, -2);
        SCOPED_TRACE(error.toStdString());
        StatusBox().setText(QString());
        UnloadTerminal();
        HeadlessStatusWindow().ClearHistory();

        EXPECT_FALSE(RASDial(Ras()));

        // Four identical attempts, one after the other.
        EXPECT_EQ(Traffic(), QString(c.events).repeated(4));
        QStringList expected;
        for (int i = 0; i < 4; ++i) expected << "Connecting to ISP" << error;
        // The give-up line comes once, after the fourth failure.
        expected << "Unable to connect to the internet.";
        EXPECT_EQ(ActivityLines(), expected);
        EXPECT_EQ(Labels().count("...Retrying..."), 3);
        // Every failed attempt is hung up before the next one or before giving up.
        QStringList calls;
        for (int i = 0; i < 4; ++i) calls << "activate ISP user alice" << "deactivate ISP";
        EXPECT_EQ(fake.Calls(), calls);
        const QList<qint64> at = fake.ActivationTimes();
        ASSERT_EQ(at.size(), 4);
        // 30 s at the 0.002 scale is 60 ms, with a 2 ms margin for timer rounding.
        for (int i = 1; i < 4; ++i) EXPECT_GE(at[i] - at[i - 1], ScaledMs(30) - 2) << i;
        // The errors end the attempts long before their time-out.
        EXPECT_LT(at[3] - at[0], ScaledMs(g_iRASTimeout));
        EXPECT_EQ(g_bRASConnected, 0);
    }
}

TEST_F(DialUpTest, AnAttemptWithoutAnOutcomeEndsAtItsTimeOut)
{
    // Every attempt gets no outcome at all.
    dialup.Script({FakeDialUp::Timeout});
    g_iRASTimeout = 60;
    SetTimeScale(0.005);  // 300 ms an attempt, 150 ms between two
    const qint64 start = MonotonicMs();
    EXPECT_FALSE(RASDial(Ras()));
    const qint64 took = MonotonicMs() - start;
    // Four 300 ms time-outs plus three 150 ms pauses come to 1650 ms, less an 8 ms margin.
    EXPECT_GE(took, 4 * ScaledMs(60) + 3 * ScaledMs(30) - 8);
    EXPECT_EQ(dialup.Activations(), 4);
    EXPECT_EQ(dialup.Deactivations(), 4);
    EXPECT_EQ(ActivityLines().last(), "Unable to connect to the internet.");
    EXPECT_EQ(Traffic().count("OpenPort\r\n"), 4);
    // A time-out produces no error event.
    EXPECT_FALSE(Traffic().contains("Error"));
}

TEST_F(DialUpTest, AFailedAttemptDoesNotCutTheNextOneShort)
{
    // The busy line's error must not end the next attempt before its own outcome.
    dialup.Script({FakeDialUp::Busy, FakeDialUp::Timeout});
    g_iRASTimeout = 60;
    EXPECT_FALSE(RASDial(Ras()));
    const QList<qint64> at = dialup.ActivationTimes();
    ASSERT_EQ(at.size(), 4);
    // From the second attempt on, each gap must hold a full time-out plus the pause: 120 + 60 =
    // 180 ms at this scale. The first gap is only the pause, so the loop starts at 2.
    for (int i = 2; i < 4; ++i) EXPECT_GE(at[i] - at[i - 1], ScaledMs(60) + ScaledMs(30) - 4) << i;
}

TEST_F(DialUpTest, ASecondAttemptCanSucceed)
{
    // The busy attempt is hung up before the second, which connects, so there is one retry and no
    // give-up line.
    dialup.Script({FakeDialUp::Busy, FakeDialUp::Connect});
    EXPECT_TRUE(RASDial(Ras()));
    EXPECT_EQ(dialup.Calls(), (QStringList{"activate ISP user alice", "deactivate ISP", "activate ISP user alice"}));
    EXPECT_EQ(ActivityLines(), (QStringList{"Connecting to ISP", "Error: ERROR_LINE_BUSY", "Connecting to ISP"}));
    EXPECT_EQ(Labels().count("...Retrying..."), 1);
    EXPECT_EQ(g_bRASConnected, -1);
}

TEST_F(DialUpTest, CancelEndsTheDialWithoutHangingUpOrAMessage)
{
    // Cancel while the dial waits, then while RASDial pauses before retrying.
    for (const FakeDialUp::Outcome outcome : {FakeDialUp::Timeout, FakeDialUp::Busy}) {
        FakeDialUp fake;
        // An entry without a user or password is enough here.
        fake.AddEntry("ISP");
        fake.Script({outcome});
        StatusBox().setText(QString());
        QTimer cancel;
        // Polls every millisecond and raises cancel at the right moment. For Timeout that is once
        // the single activation has happened; for Busy it is once the window shows the retry
        // pause.
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            if (outcome == FakeDialUp::Timeout ? fake.Activations() == 1
                                               : HeadlessStatusWindow().StatusText() == "...Retrying...")
                g_bCancelRequested = true;
        });
        cancel.start(1);
        // 30 s becomes 1500 ms here, so finishing under ScaledMs(30) shows the cancel cut the wait
        // short.
        SetTimeScale(0.05);  // long enough waits to be sure cancel cut them short
        const qint64 start = MonotonicMs();
        EXPECT_FALSE(RASDial(Ras()));
        EXPECT_LT(MonotonicMs() - start, ScaledMs(30));
        EXPECT_EQ(fake.Activations(), 1);
        // A cancel during the wait leaves the line up, while the busy attempt was already hung up
        // after its error.
        EXPECT_EQ(fake.Deactivations(), outcome == FakeDialUp::Timeout ? 0 : 1);
        EXPECT_FALSE(ActivityLines().contains("Unable to connect to the internet."));
        // Cleared so the hang-up and the next round run uncancelled.
        g_bCancelRequested = false;
        RASHangup(Ras());  // the caller's hang-up ends a dial cancelled half-way
        // In both rounds there is now exactly one deactivation: the timed-out line goes down here,
        // and the busy round adds nothing more.
        EXPECT_EQ(fake.Deactivations(), 1);
    }
}

TEST_F(DialUpTest, ADroppedLineIsReportedAndDialledAgainNextTime)
{
    ASSERT_TRUE(RASDial(Ras()));
    UnloadTerminal();
    HeadlessStatusWindow().ClearHistory();
    // The line goes down without the program hanging it up.
    dialup.Drop("ISP");
    EXPECT_EQ(g_bRASConnected, 0);
    EXPECT_EQ(Traffic(), "Disconnected\r\n");
    EXPECT_EQ(Labels(), QStringList{"Disconnected"});
    // The drop also reaches the log.
    EXPECT_TRUE(LogLines().contains("Disconnected"));
    // The line is gone: nothing to hang up, and the next step dials again.
    RASHangup(Ras());
    // The dropped line is not hung up again.
    EXPECT_EQ(dialup.Deactivations(), 0);
    EXPECT_TRUE(RASDial(Ras()));
    // The next dial activates again instead of reusing the dropped line.
    EXPECT_EQ(dialup.Activations(), 2);
}

TEST_F(DialUpTest, AnErrorBeyondTheTableEndsTheAttempt)
{
    // The first attempt gets an error the table does not name; the others are busy.
    dialup.Script({FakeDialUp::Timeout, FakeDialUp::Busy});
    // The scripted events are spaced out so that the injected error below comes first.
    dialup.SetStepSeconds(5);  // the scripted events come after the error below
    // One millisecond in, the service reports state 2 with error 800, which is past the table's
    // last row.
    QTimer::singleShot(1, [&] { dialup.Emit("ISP", 2, 800); });
    EXPECT_FALSE(RASDial(Ras()));
    EXPECT_EQ(ActivityLines().mid(0, 2), (QStringList{"Connecting to ISP", "Error:  800"}));
    const QList<qint64> at = dialup.ActivationTimes();
    ASSERT_EQ(at.size(), 4);
    // The second attempt started before the 6000 ms scaled time-out, so the unnamed error ended
    // the first one.
    EXPECT_LT(at[1] - at[0], ScaledMs(g_iRASTimeout));  // it did not wait for the time-out
}

TEST_F(DialUpTest, WithoutTheDialUpServiceTheDocumentSaysDirectAndTheUserIsTold)
{
    // The service reports itself missing.
    dialup.SetAvailable(false);
    g_bDocumentModified = 0;
    EXPECT_FALSE(DialUpAvailable());
    EXPECT_FALSE(RASDial(Ras()));
    // The setting switches to direct, and the document is marked modified so the change can be
    // saved.
    EXPECT_EQ(g_iConnectionType, 1);
    EXPECT_EQ(g_bDocumentModified, -1);
    const QStringList lines = ActivityLines();
    ASSERT_EQ(lines.size(), 2);
    // 339 is the error number reported when the service is missing; the phone-book test below
    // expects the same number.
    EXPECT_EQ(lines[0], "Error in RASDial:339");
    EXPECT_EQ(lines[1], kSwitchedToDirectText);
    EXPECT_EQ(dialup.Calls(), QStringList());
    // From then on the connection is direct.
    RASHangup(Ras());
    // After the switch, hang-up writes nothing more.
    EXPECT_EQ(ActivityLines().size(), 2);
    EXPECT_TRUE(RASDial(Ras()));
    // Now the dial takes the direct path.
    EXPECT_EQ(HeadlessStatusWindow().StatusText(), "Connecting");
}

TEST_F(DialUpTest, APasswordNeverShowsInTrafficLogOrStatus)
{
    // Keeps the Timeout round short: four 120 ms time-outs and three 60 ms pauses at the 0.002
    // scale.
    g_iRASTimeout = 60;
    for (const FakeDialUp::Outcome outcome : {FakeDialUp::Connect, FakeDialUp::BadPassword, FakeDialUp::Timeout}) {
        // Success, refusal and time-out each get one full dial and hang-up.
        dialup.Script({outcome});
        RASDial(Ras());
        RASHangup(Ras());
    }
    // Shows the password was really sent, so its absence below is not trivial.
    EXPECT_EQ(dialup.LastPassword(), kPassword);  // it did reach the service
    QFile log(m_logDir + "/activity.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // A non-empty log keeps the check below from passing on an empty file.
    EXPECT_FALSE(logged.isEmpty());
    // The log is read as bytes, so the password is compared in Latin-1.
    EXPECT_FALSE(logged.contains(kPassword.toLatin1()));
    EXPECT_FALSE(StatusBox().text().contains(kPassword));
    EXPECT_FALSE(Traffic().contains(kPassword));
    EXPECT_FALSE(Labels().join('\n').contains(kPassword));
}

TEST_F(DialUpTest, PhoneBookAndEntryParametersComeFromTheService)
{
    QStringList list;
    Ras().GetPhoneBookEntries(list);
    EXPECT_EQ(list, (QStringList{"ISP", "Other ISP"}));
    // Reading an entry fills the control's UserName and Password properties.
    Ras().GetEntryParams("Other ISP");
    EXPECT_EQ(Ras().UserName(), "bob");
    EXPECT_EQ(Ras().Password(), "other");
    // An entry that cannot be read leaves the properties as they were.
    EXPECT_THROW(Ras().GetEntryParams("Nowhere"), RuntimeError);
    EXPECT_EQ(Ras().UserName(), "bob");

    dialup.SetAvailable(false);
    // The catch is needed to check the error's number, 339, the same one as in the missing-service
    // test.
    try {
        Ras().GetPhoneBookEntries(list);
        ADD_FAILURE() << "no error without the service";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 339);
    }
}

// ------------------------------------------------------------------ through NetworkManager

TEST_F(DialUpTest, DialsReusesAndHangsUpThroughNetworkManager)
{
    // A fake NetworkManager on its own bus; errors() explains a failed start.
    testenv::FakeNetworkManager nm;
    ASSERT_TRUE(nm.ok()) << nm.errors().toStdString();
    NetworkManagerDialUp networkManager(nm.bus());
    // The real NetworkManager back end replaces the fixture's fake until the end of the test.
    SetDialUpBackend(&networkManager);
    // A password of its own, so its place in the recorded calls is plain to see.
    g_sRASPassword = "agent-pw";
    SetTimeScale(0.01);

    EXPECT_TRUE(RASDial(Ras()));
    EXPECT_EQ(Traffic(), "OpenPort\r\nConnectDevice\r\nAuthenticate\r\nAuthenticated\r\nProjected\r\nConnected!\r\n");
    // The second dial finds the connection it made still up and reuses it.
    EXPECT_TRUE(RASDial(Ras()));  // the next step of the run finds it up
    EXPECT_EQ(HeadlessStatusWindow().StatusText(), "Connected to ISP");
    RASHangup(Ras());
    // Exactly one activation and one deactivation, plus the secret request that carries the
    // password on this path.
    EXPECT_EQ(nm.Calls(), (QStringList{"Register quorvane.dialup", "ActivateConnection ISP", "Secret gsm agent-pw",
                                       "DeactivateConnection ISP"}));
    // The fixture's fake becomes the back end again for the tests that follow.
    SetDialUpBackend(&dialup);
}

TEST_F(DialUpTest, NoNetworkManagerOnTheBusTakesTheMissingPath)
{
    // A bus without NetworkManager on it, as the test's name says.
    testenv::FakeNetworkManager bare(false);
    ASSERT_TRUE(bare.ok()) << bare.errors().toStdString();
    NetworkManagerDialUp networkManager(bare.bus());
    SetDialUpBackend(&networkManager);
    // The back end reports the service missing, so the dial takes the same path as when the
    // scripted service is unavailable.
    EXPECT_FALSE(DialUpAvailable());
    EXPECT_FALSE(RASDial(Ras()));
    EXPECT_EQ(g_iConnectionType, 1);
    EXPECT_EQ(g_bDocumentModified, -1);
    ASSERT_FALSE(ActivityLines().isEmpty());
    EXPECT_EQ(ActivityLines().first(), "Error in RASDial:339");
    SetDialUpBackend(&dialup);
}
