// The modem line procedures on their own: replies already received, cancelled
// pauses, hang-up of a closed port, and the port failures InitModem tells apart.
#include <gtest/gtest.h>

#include "PagingFixture.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "support/FakeModem.h"

using ModemLineTest = PagingTest;

TEST_F(ModemLineTest, ReplyAlreadyInTheBufferEndsTheWaitAtOnce)
{
    QString buffer = "\r\nOK\r\n";
    bool found = false;
    SetTimeScale(1.0);
    const qint64 start = MonotonicMs();
    EXPECT_TRUE(WaitForReply(port, "OK", 10, found, buffer));  // the port is not even open
    EXPECT_TRUE(found);
    EXPECT_LT(MonotonicMs() - start, 1000);
}

TEST_F(ModemLineTest, WaitEndsWithoutTheReplyAfterItsTimeOut)
{
    testenv::FakeModem modem(R"({"at": ""})");
    ASSERT_TRUE(modem.started());
    port.setCommPort(2);
    port.setPortOpen(true);
    ModemSend(port, "AT\r");
    QString buffer;
    bool found = true;
    const qint64 start = MonotonicMs();
    EXPECT_FALSE(WaitForReply(port, "OK", 10, found, buffer));
    EXPECT_FALSE(found);
    EXPECT_GE(MonotonicMs() - start, ScaledMs(10) - 5);
}

TEST_F(ModemLineTest, CancelEndsPausesAtOnce)
{
    SetTimeScale(1.0);
    g_bCancelRequested = true;
    const qint64 start = MonotonicMs();
    DelaySeconds(30);
    EXPECT_LT(MonotonicMs() - start, 1000);
}

TEST_F(ModemLineTest, HangUpOfAClosedPortDoesNothing)
{
    HangUpModem(port);
    EXPECT_FALSE(StatusWindow().IsLoaded());
    EXPECT_TRUE(HeadlessStatusWindow().History().isEmpty());
}

TEST_F(ModemLineTest, InitModemTellsAnUnavailablePortFromOtherFailures)
{
    SaveSetting(AppTitle(), "Settings", "COM5", "/nonexistent/ttyQV5");
    port.setCommPort(5);
    InitModem(port, "ATZ");
    EXPECT_EQ(g_iPagingState, kPagePortUnavailable);
    DeleteSetting(AppTitle(), "Settings", "COM5");

    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    port.setCommPort(2);
    InitModem(port, "ATZ");
    EXPECT_EQ(g_iPagingState, kPageOK);
    InitModem(port, "ATZ");  // opening an open port is another kind of failure
    EXPECT_EQ(g_iPagingState, kPageNoInit);
    HangUpModem(port);
    EXPECT_FALSE(port.portOpen());
    EXPECT_EQ(modem.transcript(), QByteArray("AT\rATZ M0 L2\r+++ATH0\r"));
}

TEST_F(ModemLineTest, DialCommandKeepsControlCharactersOutOfTheNumber)
{
    testenv::FakeModem modem(R"({"dials": ["BUSY"]})");
    ASSERT_TRUE(modem.started());
    port.setCommPort(2);
    port.setPortOpen(true);
    g_iDialType = 1;
    DialPagingService(port, "555\r\nAT&F1,,#");
    EXPECT_EQ(g_iPagingState, kPageBusy);
    EXPECT_EQ(modem.transcript(), QByteArray("ATDP555AT&F1,,#\r"));
}

TEST_F(ModemLineTest, ArrivingCharactersKeepAReplyWaitButNotADialAlive)
{
    testenv::FakeModem modem(R"({"dials": ["CHATTER:40:10", "CHATTER:1000:10"]})");
    ASSERT_TRUE(modem.started());
    port.setCommPort(2);
    port.setPortOpen(true);
    // 40 characters 10 ms apart outlast a 2-second wait (40 ms here) many times over.
    ModemSend(port, "ATDT1\r");
    QString buffer;
    bool found = true;
    qint64 start = MonotonicMs();
    EXPECT_FALSE(WaitForReply(port, "OK", 2, found, buffer));
    EXPECT_GE(MonotonicMs() - start, 300);
    EXPECT_GE(buffer.count('.'), 30);

    // Ten seconds of characters do not stretch the dial's 60 seconds (1.2 s here).
    start = MonotonicMs();
    DialPagingService(port, "2");
    EXPECT_EQ(g_iPagingState, kPageNoConnect);
    EXPECT_LT(MonotonicMs() - start, ScaledMs(60) + 1000);
}
