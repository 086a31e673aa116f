// The modem line procedures on their own: replies already received, cancelled
// pauses, hang-up of a closed port, and the port failures InitModem tells apart.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include "PagingFixture.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "support/FakeModem.h"
#include "support/TestEnv.h"

using ModemLineTest = PagingTest;

namespace {
// Processor time this process has used, in milliseconds.
double CpuMs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}
} // namespace

TEST_F(ModemLineTest, WriteToALineThatTakesNothingLetsWindowsRunAndEndsOnCancel)
{
    // A line whose far end reads nothing (as a modem holding the line with
    // flow control): the write waits, but windows and timers keep running,
    // and the Cancel button ends the wait.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    SaveSetting(AppTitle(), "Settings", "COM5", QString::fromLocal8Bit(ptsname(master)));
    port.setCommPort(5);
    port.setPortOpen(true);
    SetTimeScale(1.0);

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 5) g_bCancelRequested = true;  // the user presses Cancel
    });
    timer.start(30);
    const qint64 start = MonotonicMs();
    ModemSend(port, QString(1 << 20, 'x'));
    const qint64 took = MonotonicMs() - start;
    timer.stop();

    EXPECT_GE(ticks, 5);
    EXPECT_LT(took, 1200);
    port.setPortOpen(false);
    ::close(master);
    DeleteSetting(AppTitle(), "Settings", "COM5");
}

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
    testenv::FakeModem modem(R"({"dials": ["CHATTER:100:10", "CHATTER:1000:10"]})");
    ASSERT_TRUE(modem.started());
    port.setCommPort(2);
    port.setPortOpen(true);
    // 100 characters 10 ms apart outlast a 2-second wait (200 ms here, so that a
    // busy machine's scheduling gaps stay well inside it) many times over.
    SetTimeScale(0.1);
    ModemSend(port, "ATDT1\r");
    QString buffer;
    bool found = true;
    qint64 start = MonotonicMs();
    EXPECT_FALSE(WaitForReply(port, "OK", 2, found, buffer));
    EXPECT_GE(MonotonicMs() - start, 700);
    EXPECT_GE(buffer.count('.'), 70);

    // Ten seconds of characters do not stretch the dial's 60 seconds (1.2 s here).
    SetTimeScale(0.02);
    start = MonotonicMs();
    DialPagingService(port, "2");
    EXPECT_EQ(g_iPagingState, kPageNoConnect);
    EXPECT_LT(MonotonicMs() - start, ScaledMs(60) + 1000);
}

TEST_F(ModemLineTest, ModemThatGoesAwayClosesTheLineInsteadOfBusyWaiting)
{
    auto modem = std::make_unique<testenv::FakeModem>(R"({"at": ""})");
    ASSERT_TRUE(modem->started());
    port.setCommPort(2);
    port.setPortOpen(true);
    modem.reset();  // the device disappears under the open port
    SetTimeScale(0.1);
    QString buffer;
    bool found = true;
    const double cpu = CpuMs();
    const qint64 start = MonotonicMs();
    EXPECT_FALSE(WaitForReply(port, "OK", 10, found, buffer));
    DelaySeconds(5);
    const qint64 wall = MonotonicMs() - start;
    EXPECT_FALSE(port.portOpen());
    EXPECT_LT(CpuMs() - cpu, wall / 2.0) << "the waits kept a core busy";
    HangUpModem(port);  // nothing left to hang up
}

TEST_F(ModemLineTest, ReplyOfMoreThan5000CharactersEndsTheWaitWithAMessage)
{
    // The flood has to arrive whole within the 2 s wait: 1 s here, so that a
    // busy machine still delivers it in time.
    SetTimeScale(0.5);
    const struct {
        int characters;
        bool overflow;
    } cases[] = {{5000, false}, {5001, true}, {12000, true}};
    for (const auto& c : cases) {
        testenv::FakeModem modem(QStringLiteral(R"({"dials": ["FLOOD:%1"]})").arg(c.characters));
        ASSERT_TRUE(modem.started());
        testenv::ScriptedBoxes boxes;
        port.setCommPort(2);
        port.setPortOpen(true);
        ModemSend(port, "ATDT1\r");
        QString buffer;
        bool found = true;
        EXPECT_FALSE(WaitForReply(port, "OK", 2, found, buffer)) << c.characters;
        EXPECT_FALSE(found);
        EXPECT_EQ(boxes.prompts(), c.overflow ? QStringList{"COMM input exceeded 5000 char"} : QStringList{})
            << c.characters;
        if (c.overflow) { EXPECT_GT(buffer.size(), 5000); }
        else EXPECT_EQ(buffer.size(), 5000);

        if (c.overflow) {
            // A dial answered that way ends at once, as without a connection.
            const qint64 start = MonotonicMs();
            DialPagingService(port, "2");
            EXPECT_EQ(g_iPagingState, kPageNoConnect);
            EXPECT_EQ(boxes.count(), 2);
            EXPECT_LT(MonotonicMs() - start, ScaledMs(60) / 2);
        }
        port.setPortOpen(false);
    }
}
