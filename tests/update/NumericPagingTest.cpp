// Numeric pages against the scripted fake modem: one call per page, retries,
// and every complaint of the modem (or a cancel) counted as a failed page.
#include <QTimer>
#include <gtest/gtest.h>

#include "PagingFixture.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "support/FakeModem.h"
#include "support/TestEnv.h"

// Every test starts with digital delay 2, prefix ",," and one page ",,1234#" unless it calls
// SetPages.
class NumericPagingTest : public PagingTest {
protected:
    void SetUp() override
    {
        PagingTest::SetUp();
        g_iDigitalDelay = 2;
        g_sDigitalPrefix = ",,";
        SetPages({",,1234#"});
    }
    static void SetPages(const QStringList& pages)
    {
        // The page buffer is 1-based: page i goes in slot i+1, and g_iPageCount says how many
        // slots get dialed; three pages fill slots 1 to 3 and set the count to 3.
        for (int i = 0; i < pages.size(); ++i) g_sPageBuffer[static_cast<size_t>(i + 1)] = pages[i];
        g_iPageCount = static_cast<qint16>(pages.size());
    }
};

TEST_F(NumericPagingTest, ThreePagesWithTheSecondBusy)
{
    // Dial replies are used in order: page 1 connects, page 2 is busy on its first try and on its
    // one retry (g_iRetries = 1), and page 3 connects, which gives four dials and four hang-ups.
    testenv::FakeModem modem(R"({"dials": ["", "BUSY", "BUSY", ""]})");
    ASSERT_TRUE(modem.started());
    g_iRetries = 1;
    SetPages({",,111#", ",,222#", ",,333#"});
    SendDigitalPages(port);

    EXPECT_EQ(ActivityLines(), (QStringList{"Digital Pager: Message 1 Sent", "Digital Pager: Busy", "Digital Pager: Busy",
                                            "Digital Pager: Message 3 Sent"}));
    const QByteArray line = modem.transcript();
    EXPECT_EQ(line.count("ATDT5551234,,111#\r"), 1);
    EXPECT_EQ(line.count("ATDT5551234,,222#\r"), 2);
    EXPECT_EQ(line.count("ATDT5551234,,333#\r"), 1);
    EXPECT_EQ(line.count("ATH0\r"), 4);  // every call hung up
    EXPECT_FALSE(port.portOpen());
    EXPECT_TRUE(HeadlessStatusWindow().IsLoaded());  // the caller unloads it
    EXPECT_TRUE(HeadlessStatusWindow().History().contains("Page Sent"));
}

// One failure row: the modem script, the expected g_iPagingState, the single activity line, and
// the message box text, or null when no box may appear.
struct NumericFailure {
    const char* name;
    const char* script;
    qint16 code;
    const char* line;
    const char* box;
};

// Shown by name in test listings.
void PrintTo(const NumericFailure& c, std::ostream* os)
{
    *os << c.name;
}

class NumericFailureTest : public NumericPagingTest, public ::testing::WithParamInterface<NumericFailure> {};

TEST_P(NumericFailureTest, IsNotCountedAsSent)
{
    const NumericFailure& c = GetParam();
    testenv::FakeModem modem(c.script);
    ASSERT_TRUE(modem.started());
    testenv::ScriptedBoxes boxes;
    SendDigitalPages(port);
    EXPECT_EQ(g_iPagingState, c.code);
    EXPECT_EQ(ActivityLines(), QStringList{c.line});
    EXPECT_EQ(boxes.prompts(), c.box ? QStringList{c.box} : QStringList{});
    EXPECT_FALSE(port.portOpen());
}

// Each row's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Failures, NumericFailureTest,
    ::testing::Values(
        NumericFailure{"NoCarrier", R"({"dials": ["NO CARRIER"]})", kPageNoConnect, "Pager: Could not connect w/ Service",
                       nullptr},
        NumericFailure{"Error", R"({"dials": ["ERROR"]})", kPageModemError, "Digital Pager: Modem Error", nullptr},
        NumericFailure{"NoDialtone", R"({"dials": ["NO DIALTONE"]})", kPageNoDialtone, "Digital Pager: No Dialtone",
                       nullptr},
        NumericFailure{"Overflow", R"({"dials": ["FLOOD:6000"]})", kPageReplyOverflow,
                       "Digital Pager: Modem Reply Too Long", "COMM input exceeded 5000 char"},
        NumericFailure{"NoAnswerToAT", R"({"at": ""})", kPageNoInit, "Pager: Could Not Initialize Modem", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancel is pressed when the Dialing step shows; with two pages and two retries only one ATDT goes
// out, so the cancel ends every attempt left.
TEST_F(NumericPagingTest, CancelWhileListeningStopsEveryPage)
{
    testenv::FakeModem modem(R"({"dials": [""]})");
    ASSERT_TRUE(modem.started());
    g_iRetries = 2;
    SetPages({",,111#", ",,222#"});
    CancelAtStep cancel("Dialing");
    SendDigitalPages(port);
    EXPECT_NE(cancel.at(), 0);
    EXPECT_EQ(g_iPagingState, kPageCancelled);
    EXPECT_EQ(ActivityLines(), QStringList{"Digital Pager: User Cancelled"});
    EXPECT_EQ(modem.transcript().count("ATDT"), 1);
    EXPECT_FALSE(port.portOpen());
}

TEST_F(NumericPagingTest, PortProblemsStopTheRun)
{
    {
        testenv::FakeModem modem;
        ASSERT_TRUE(modem.started());
        port.setCommPort(2);
        // A port that is already open counts as busy: nothing is written, and the run leaves the
        // port open.
        port.setPortOpen(true);  // another run holds the line
        SendDigitalPages(port);
        EXPECT_TRUE(port.portOpen());
        port.setPortOpen(false);
        EXPECT_TRUE(modem.transcript().isEmpty());
    }
    // COM2 is mapped to a device that does not exist; with two pages and three retries only one
    // "Comm Port Unavailable" line is logged, so that failure ends the whole run.
    SaveSetting(AppTitle(), "Settings", "COM2", "/nonexistent/ttyQV2");
    g_iRetries = 3;
    SetPages({",,1#", ",,2#"});
    SendDigitalPages(port);
    DeleteSetting(AppTitle(), "Settings", "COM2");
    EXPECT_EQ(ActivityLines(), (QStringList{"Digital Pager: Comm Port Busy - Page Not Sent", "Comm Port Unavailable"}));
}

TEST_F(NumericPagingTest, NothingToDialStillLoadsTheWindow)
{
    testenv::ScriptedBoxes boxes;
    g_bShowStatus = true;
    // With no pages the status window is still loaded and shown, but nothing is logged.
    g_iPageCount = 0;
    SendDigitalPages(port);
    EXPECT_TRUE(HeadlessStatusWindow().IsVisible());
    EXPECT_TRUE(ActivityLines().isEmpty());

    HeadlessStatusWindow().Unload();
    // An empty pager phone is refused with a box before the window is loaded.
    g_sPagerPhone.clear();
    SendDigitalPages(port);
    EXPECT_EQ(boxes.prompts(), QStringList{"You must define your paging service phone #."});
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
}

TEST_F(NumericPagingTest, RefusedLineSettingsAreReported)
{
    // A line setting the port refuses is logged with the method name.
    g_sPagerSettings = "fast";
    SendDigitalPages(port);
    EXPECT_EQ(ActivityLines(), QStringList{"Pager::SendDigitalPages:Invalid property value"});
}

TEST_F(NumericPagingTest, NegativeRetriesStillMakeOneAttempt)
{
    testenv::FakeModem modem(R"({"dials": ["BUSY"]})");
    ASSERT_TRUE(modem.started());
    // A negative retry count still makes exactly one dial.
    g_iRetries = -1;
    SendDigitalPages(port);
    EXPECT_EQ(ActivityLines(), QStringList{"Digital Pager: Busy"});
    EXPECT_EQ(modem.transcript().count("ATDT"), 1);
}
