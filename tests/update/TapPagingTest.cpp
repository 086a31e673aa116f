// Alphanumeric paging against the scripted fake modem on a pseudo-terminal: the
// bytes on the line, the failures with their codes, lines and retries, cancel,
// a busy port, and forwarding new mail.
#include <QTimer>
#include <gtest/gtest.h>

#include "PagingFixture.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "support/FakeModem.h"
#include "support/TestEnv.h"

namespace {

const QByteArray STX("\x02"), ETX("\x03"), EOT("\x04"), ESC("\x1b");

// The line of one successful call that sends the given blocks.
QByteArray CallTranscript(const QByteArray& blocks)
{
    // Expected modem transcript of one successful call: the reset and setup commands, the tone
    // dial, the logon (ESC then "PG1"), the given blocks, EOT, then the escape to command mode and
    // the hang-up. Tests compare whole transcripts, so any change to the setup string or the logon
    // shows up in every test that uses this.
    return "AT\r"
           "AT&F E0 V1 &D2 &C1 &Q0 M0 L2\r"
           "ATDT5551234\r" +
           ESC + "PG1\r" + blocks + EOT + "\r" + "+++" + "ATH0\r";
}

// One page block as the fake service expects it: STX, the pager ID "123", CR, the page text, CR,
// ETX, the three-character checksum and CR. Callers pass the checksum literally; the fake service
// answers a wrong one with NAK.
QByteArray Block(const QByteArray& text, const QByteArray& sum)
{
    return STX + "123\r" + text + "\r" + ETX + sum + "\r";
}

} // namespace

using TapPagingTest = PagingTest;

TEST_F(TapPagingTest, OnePageOnTheLine)
{
    // The service's ID prompt comes after the dial has read its last characters
    // (150 ms after the dial command at this scale) and before the first logon
    // wait ends (500 ms): the call logs on without sending a CR.
    SetTimeScale(0.1);
    testenv::FakeModem modem(R"({"id_delay_ms": 320})");
    ASSERT_TRUE(modem.started());
    QString message = "ABC";
    // On success SendPage replaces the caller's text with the result line, so the variable is read
    // back below.
    SendPage(port, message);

    EXPECT_EQ(g_iPagingState, kPageOK);
    EXPECT_EQ(message, "Pager: Message Sent");
    EXPECT_EQ(ActivityLines(), QStringList{"Pager: Message Sent"});
    EXPECT_EQ(modem.transcript(), CallTranscript(Block("ABC", "17;")));
    EXPECT_FALSE(port.portOpen());
    const QStringList steps = HeadlessStatusWindow().History();
    // Only presence in the status history is checked, not the order of the steps.
    for (const char* s : {"Initializing Modem...", "Dialing 5551234", "Connected", "Connected to Paging Service",
                          "Logging On", "Sending Message - Page 1", "Message Sent - Page 1", "Hanging Up"})
        EXPECT_TRUE(steps.contains(s)) << s;
    // The first attempt succeeds, so the history must hold no retry step.
    EXPECT_FALSE(steps.contains("Retrying"));
    EXPECT_TRUE(HeadlessStatusWindow().StatusText().isEmpty());
}

TEST_F(TapPagingTest, ThreePagesInOneCall)
{
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    g_iPagerMaxLength = 4;
    // The reply counts the pages; a count below ten is written with a leading blank, as in " 4
    // Pages".
    QString message = "IBM 120,DOW 9";  // 13 characters: 4 + 4 + 4 + 1
    SendPage(port, message);

    EXPECT_EQ(message, "Pager: Message Sent ( 4 Pages)");
    g_iPagerMaxLength = 5;
    QString three = "AAAAABBBBBCC";
    SendPage(port, three);
    EXPECT_EQ(three, "Pager: Message Sent ( 3 Pages)");
    EXPECT_EQ(ActivityLines(), (QStringList{"Pager: Message Sent ( 4 Pages)", "Pager: Message Sent ( 3 Pages)"}));
    // The fake service checks every checksum and answers a wrong one with NAK.
    const QByteArray line = modem.transcript();
    // Both calls land in the same transcript: 4 blocks from the first send and 3 from the second
    // make 7 STX bytes.
    EXPECT_EQ(line.count(STX), 7);
    // The transcript must end with the second call's three blocks, each accepted on its first try,
    // followed by EOT and the hang-up.
    EXPECT_TRUE(line.endsWith(Block("AAAAA", "1?:") + Block("BBBBB", "1??") + Block("CC", "13;") + EOT + "\r+++ATH0\r"))
        << line.toStdString();
}

TEST_F(TapPagingTest, ASplitMadeDuringTheCallDoesNotChangeThePagesStillToBeSent)
{
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    g_iPagerMaxLength = 5;
    // Another window splits its own text while the first page waits for its ACK.
    QTimer other;
    bool split = false;
    QObject::connect(&other, &QTimer::timeout, [&] {
        if (!split && HeadlessStatusWindow().StatusText() == "Sending Message - Page 1") {
            QString text = "ZZZZZYYYYYXXXXXW";
            SplitIntoPages(text);
            split = true;
        }
    });
    other.start(2);
    QString message = "AAAAABBBBBCC";
    SendPage(port, message);

    EXPECT_TRUE(split);
    EXPECT_EQ(message, "Pager: Message Sent ( 3 Pages)");
    const QByteArray line = modem.transcript();
    // Only the three pages split at the start of the call go out; the pages of the split made
    // during the call never reach the line.
    EXPECT_EQ(line.count(STX), 3);
    EXPECT_FALSE(line.contains("ZZZZZ")) << line.toStdString();
    EXPECT_TRUE(line.endsWith(Block("AAAAA", "1?:") + Block("BBBBB", "1??") + Block("CC", "13;") + EOT + "\r+++ATH0\r"))
        << line.toStdString();
}

struct FailureCase {
    const char* name;
    // Each case gives the modem script, the retry setting, the expected paging state, the activity
    // line repeated once per attempt, and the number of dial commands.
    const char* script;  // the fake modem's script; nullptr: a device that does not exist
    int retries;
    qint16 code;
    const char* line;
    // 0 when the modem never answers AT, or when there is no device to dial through.
    int calls;  // dial commands on the line
};

// Shown by name in test listings.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class TapFailureTest : public PagingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TapFailureTest, GivesItsCodeLineAndRetries)
{
    const FailureCase& c = GetParam();
    std::unique_ptr<testenv::FakeModem> modem;
    if (c.script) {
        modem = std::make_unique<testenv::FakeModem>(c.script);
        ASSERT_TRUE(modem->started());
    } else {
        // With no script there is no fake modem, so COM2 is pointed at a path that cannot be
        // opened.
        SaveSetting(AppTitle(), "Settings", "COM2", "/nonexistent/ttyQV2");
    }
    g_iRetries = static_cast<qint16>(c.retries);
    testenv::ScriptedBoxes boxes;
    QString message = "ABC";
    SendPage(port, message);

    EXPECT_EQ(g_iPagingState, c.code);
    EXPECT_EQ(message, "ABC");  // the caller's text stays on failure
    // An unavailable port is reported once and never retried; any other failure gives retries + 1
    // attempts, e.g. "Busy" with 2 retries gives 3 attempts, 3 lines, 2 "Retrying" steps and 3
    // dials.
    const int attempts = c.code == kPagePortUnavailable ? 1 : c.retries + 1;
    EXPECT_EQ(ActivityLines(), QStringList(QVector<QString>(attempts, c.line).toList()));
    EXPECT_EQ(HeadlessStatusWindow().History().count("Retrying"), attempts - 1);
    EXPECT_FALSE(port.portOpen());
    // No failure may open a message box; everything goes to the activity lines.
    EXPECT_EQ(boxes.count(), 0);
    if (modem) {
        const QByteArray line = modem->transcript();
        EXPECT_EQ(line.count("ATDT5551234\r"), c.calls);
        // Each attempt sends a hang-up, even "NoAnswerToAT", where no dial was made: 2 attempts, 0
        // dials, 2 hang-ups.
        EXPECT_EQ(line.count("ATH0\r"), attempts);  // every failed call hung up
        if (c.code == kPageNoLogonPrompt) {
            // Without an ID prompt, each attempt sends six CRs after the dial command before
            // giving up.
            EXPECT_EQ(line.count("ATDT5551234\r\r\r\r\r\r\r"), attempts);
        }
        if (c.code == kPageNotAcknowledged) {
            // A NAKed block is not sent again within the call: one STX per attempt.
            EXPECT_EQ(line.count(STX), attempts);  // no retransmission
        }
    } else {
        // The setting is removed again so later tests open COM2 as configured.
        DeleteSetting(AppTitle(), "Settings", "COM2");
    }
}

// Test names come from the case names through the lambda below, so a failing case is listed by
// name.
INSTANTIATE_TEST_SUITE_P(
    Failures, TapFailureTest,
    ::testing::Values(
        FailureCase{"Nak", R"({"blocks": ["NAK"]})", 1, kPageNotAcknowledged, "Pager: Message was not sent.", 2},
        FailureCase{"Busy", R"({"dials": ["BUSY"]})", 2, kPageBusy, "Pager: Busy", 3},
        FailureCase{"NoDialtone", R"({"dials": ["NO DIALTONE"]})", 1, kPageNoDialtone, "Pager: No Dialtone", 2},
        FailureCase{"NoIdPrompt", R"({"id": "none"})", 1, kPageNoLogonPrompt, "Pager: Unable to logon.", 2},
        FailureCase{"LogonNotAccepted", R"({"logon": "none"})", 1, kPageLogonRefused, "Pager: Logon was not accepted.", 2},
        FailureCase{"NoAnswerToAT", R"({"at": ""})", 1, kPageNoInit, "Pager: Could Not Initialize Modem", 0},
        FailureCase{"NoCarrierDuringDial", R"({"dials": ["NO CARRIER"]})", 0, kPageNoConnect,
                    "Pager: Could not connect w/ Service", 1},
        FailureCase{"DeviceMissing", nullptr, 3, kPagePortUnavailable, "Comm Port Unavailable", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagingTest, FailedCallLeavesTheLineFreeForTheNext)
{
    // The first block is answered with NAK and the next one with ACK, so the first send fails and
    // a second call on the same port object must open, dial and succeed.
    testenv::FakeModem modem(R"({"blocks": ["NAK", "ACK"]})");
    ASSERT_TRUE(modem.started());
    QString first = "ABC";
    SendPage(port, first);
    EXPECT_EQ(g_iPagingState, kPageNotAcknowledged);
    EXPECT_FALSE(port.portOpen());
    QString second = "ABC";
    SendPage(port, second);
    EXPECT_EQ(second, "Pager: Message Sent");
    EXPECT_FALSE(port.portOpen());
}

TEST_F(PagingTest, CancelDuringACallStopsAllAttempts)
{
    testenv::FakeModem modem(R"({"blocks": [""]})");
    ASSERT_TRUE(modem.started());
    g_iRetries = 3;
    SetTimeScale(0.2);  // the wait for ACK takes 2 seconds unless cancelled
    // The cancel is raised when this step appears in the status window, while the call waits for
    // the block's ACK.
    CancelAtStep cancel("Sending Message - Page 1");  // while the call waits for the block's ACK
    QString message = "ABC";
    SendPage(port, message);
    ASSERT_NE(cancel.at(), 0);
    // The send must end within half of ScaledMs(10) after the cancel.
    EXPECT_LT(MonotonicMs() - cancel.at(), ScaledMs(10) / 2);
    EXPECT_EQ(g_iPagingState, kPageCancelled);
    EXPECT_EQ(ActivityLines(), QStringList{"Pager: User Cancelled"});
    // Three retries are set, yet only one dial happens: a cancel ends every remaining attempt.
    EXPECT_EQ(modem.transcript().count("ATDT"), 1);
    EXPECT_FALSE(port.portOpen());
}

TEST_F(PagingTest, BlockTooLongForTapWritesALineEachAttempt)
{
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    g_iPagerMaxLength = 0;  // no page length: the whole text is one page
    g_iRetries = 1;
    // 300 characters in one page exceed the 256-character block limit; with 1 retry, the line is
    // written twice and no block ever goes out.
    QString message(300, 'x');
    SendPage(port, message);
    EXPECT_EQ(g_iPagingState, kPageBlockTooLong);
    EXPECT_EQ(Count(ActivityLines(), "Pager: Message block longer than 256 characters, not sent."), 2);
    EXPECT_EQ(modem.transcript().count(STX), 0);
    EXPECT_FALSE(port.portOpen());
}

TEST_F(PagingTest, BusyPortIsLeftAloneAndReported)
{
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    port.setCommPort(2);
    // The port stays open afterwards and nothing is written to the modem: SendPage only reports
    // the busy port.
    port.setPortOpen(true);  // another paging run holds the line
    QString message = "ABC";
    SendPage(port, message);
    EXPECT_TRUE(port.portOpen());
    EXPECT_EQ(ActivityLines(), QStringList{"Pager: Comm Port Busy - Page Not Sent"});
    EXPECT_TRUE(modem.transcript().isEmpty());
}

TEST_F(PagingTest, MissingPagerSettingsAsk)
{
    testenv::ScriptedBoxes boxes;
    QString message = "ABC";
    g_sPagerID.clear();
    // The pager ID is checked before the phone number; each missing value opens a message box and
    // writes no activity line.
    SendPage(port, message);
    g_sPagerID = "123";
    g_sPagerPhone.clear();
    SendPage(port, message);
    EXPECT_EQ(boxes.prompts(),
              (QStringList{"You must define your pager ID #.", "You must define your paging service phone #."}));
    EXPECT_TRUE(ActivityLines().isEmpty());
}

TEST_F(PagingTest, RefusedLineSettingsAreReportedAsRunTimeError)
{
    g_sPagerSettings.clear();  // the start-up value, before any document
    QString message = "ABC";
    SendPage(port, message);
    EXPECT_EQ(ActivityLines(), QStringList{"Pager::SendPage:Invalid property value"});
    // The second send has valid settings but port 0, so its refusal is told apart from the first
    // one.
    g_sPagerSettings = "9600,E,7,1";
    g_iCommPort = 0;
    SendPage(port, message);
    EXPECT_EQ(ActivityLines().last(), "Pager::SendPage:Invalid port number");
    EXPECT_FALSE(port.portOpen());
}

class MailPagingTest : public TapPagingTest {
protected:
    void SetUp() override
    {
        TapPagingTest::SetUp();
        g_iMailCount = 2;
        g_bMailWaiting = true;
        g_bGetMail = true;
        g_bPageEmailHeaders = true;
        // Row 1 is old (IsNew 0) and row 2 is new (-1), so only row 2 is paged; the date carries
        // blanks at both ends.
        g_MailMessages[1] = MailMessage{" mon, 1 jun ", "<1@x>", "", "ann@x", "old", "", 0, 10, ""};
        g_MailMessages[2] = MailMessage{" tue, 2 jun ", "<2@x>", "", "bob@x", "lunch", "", -1, 10, ""};
    }
};

TEST_F(MailPagingTest, NothingToPageDoesNotDial)
{
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    const std::function<void()> cases[] = {
        [] { g_iMailCount = 0; },
        [] { g_bMailWaiting = false; },
        [] { g_bGetMail = false; },
        [] { g_MailMessages[2].IsNew = 0; },
        [] { g_bPageEmailHeaders = false; },  // nothing would be paged for the rows
    };
    for (const auto& change : cases) {
        // SetUp runs again before each case, so each case changes only one value from the full
        // fixture state.
        SetUp();
        change();
        PageEmailMessages(port);
    }
    // None of the five cases may dial or write an activity line.
    EXPECT_TRUE(modem.transcript().isEmpty());
    EXPECT_TRUE(ActivityLines().isEmpty());
}

TEST_F(MailPagingTest, NewMailGoesOutAsPages)
{
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    PageEmailMessages(port);
    EXPECT_EQ(ActivityLines(), QStringList{"Pager: Email Message Sent"});
    const QByteArray line = modem.transcript();
    EXPECT_EQ(line.count(STX), 1);
    // The page holds the trimmed date, then "|From:" and "|Subject:" fields, in one block.
    EXPECT_TRUE(line.contains(STX + "123\rtue, 2 jun|From:bob@x|Subject:lunch\r" + ETX));
    // The status step names the row number, here 2.
    EXPECT_TRUE(HeadlessStatusWindow().History().contains("EMail Message #2 Sent"));
    EXPECT_FALSE(port.portOpen());
}

TEST_F(MailPagingTest, QuotePageCarriesNewMailInTheSameCall)
{
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    QString message = "ABC";
    SendPage(port, message);
    EXPECT_EQ(message, "Pager: Message Sent");
    const QByteArray line = modem.transcript();
    // One dial only: the new mail block follows the quote block in the same call, before EOT.
    EXPECT_EQ(line.count("ATDT"), 1);
    EXPECT_TRUE(line.contains(Block("ABC", "17;") + STX + "123\rtue, 2 jun|From:bob@x|Subject:lunch\r"));
}
