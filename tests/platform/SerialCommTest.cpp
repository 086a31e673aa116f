// The serial line on a pseudo-terminal: port mapping, settings texts, open
// failures told apart, bytes both ways.
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/SerialComm.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"
#include "support/FakeModem.h"

namespace {

// Runs f and returns the number of the CommError it throws, or 0 when it returns normally; any
// other exception passes through to the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CommError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(SerialComm, PortNumberMapsToDeviceThroughUserSetting)
{
    // Removing any saved mapping first makes the default apply, which maps COM n to
    // /dev/ttyS(n-1), so 3 gives ttyS2; the setting is removed again at the end so later tests see
    // the default.
    DeleteSetting(AppTitle(), "Settings", "COM3");
    EXPECT_EQ(SerialComm::DevicePath(3), "/dev/ttyS2");
    EXPECT_EQ(SerialComm::DevicePath(1), "/dev/ttyS0");
    SaveSetting(AppTitle(), "Settings", "COM3", "/dev/ttyUSB0");
    EXPECT_EQ(SerialComm::DevicePath(3), "/dev/ttyUSB0");
    DeleteSetting(AppTitle(), "Settings", "COM3");
}

TEST(SerialComm, RefusesValuesThatMakeNoSense)
{
    SerialComm c;
    struct Case {
        const char* settings;
        int error;
    } cases[] = {
        {"9600,E,7,1", 0}, {"2400,n,8,1", 0}, {"19200,O,8,2", 0}, {"9600,M,5,1.5", 0},
        {"", kCommErrInvalidValue}, {"9600,E,7", kCommErrInvalidValue}, {"fast,E,7,1", kCommErrInvalidValue},
        {"9600,X,7,1", kCommErrInvalidValue}, {"9600,E,9,1", kCommErrInvalidValue}, {"9600,E,7,3", kCommErrInvalidValue},
    };
    for (const auto& k : cases)
        EXPECT_EQ(errorOf([&] { c.setSettings(k.settings); }), k.error) << k.settings;
    EXPECT_EQ(errorOf([&] { c.setCommPort(0); }), kCommErrInvalidPort);
    EXPECT_EQ(errorOf([&] { c.setCommPort(9); }), kCommErrInvalidPort);
    EXPECT_EQ(errorOf([&] { c.setHandshaking(4); }), kCommErrInvalidValue);
    EXPECT_EQ(errorOf([&] { c.output("AT"); }), kCommErrPortNotOpen);
}

TEST(SerialComm, MissingDeviceIsPortUnavailable)
{
    // A mapping to a path that does not exist must fail as port unavailable, not as an invalid
    // port, and leave the port closed.
    SaveSetting(AppTitle(), "Settings", "COM4", "/nonexistent/ttyQV9");
    SerialComm c;
    c.setCommPort(4);
    EXPECT_EQ(errorOf([&] { c.setPortOpen(true); }), kCommErrPortUnavailable);
    EXPECT_FALSE(c.portOpen());
    DeleteSetting(AppTitle(), "Settings", "COM4");
}

TEST(SerialComm, TalksToModemOnPseudoTerminalWithEveryHandshaking)
{
    testenv::FakeModem modem("{}", 2);
    ASSERT_TRUE(modem.started());
    for (int hs = 0; hs <= 3; ++hs) {
        SerialComm c;
        c.setCommPort(2);
        c.setSettings("9600,E,7,1");
        c.setHandshaking(hs);
        c.setDTREnable(true);  // no modem lines on a pseudo-terminal: not fatal
        ASSERT_NO_THROW(c.setPortOpen(true)) << hs;
        // The port number cannot change while the port is open.
        EXPECT_EQ(errorOf([&] { c.setCommPort(3); }), kCommErrPortAlreadyOpen);
        c.output("AT\r");
        QByteArray got;
        // Each poll drains what has arrived and appends it, since the reply may come over several
        // reads.
        WaitUntil(MonotonicMs() + 3000, [&] {
            if (c.inBufferCount() > 0) got += c.input();
            return got.contains("OK");
        });
        EXPECT_TRUE(got.contains("OK")) << hs;
        c.setPortOpen(false);
        EXPECT_FALSE(c.portOpen());
        c.setPortOpen(false);  // closing a closed port does nothing
    }
    // One "AT\r" per handshaking mode, 0 to 3, shows every mode carried bytes to the modem.
    EXPECT_EQ(modem.transcript(), QByteArray("AT\rAT\rAT\rAT\r"));
}

TEST(SerialComm, ClearInBufferDiscardsWaitingBytes)
{
    testenv::FakeModem modem("{}", 2);
    ASSERT_TRUE(modem.started());
    SerialComm c;
    c.setCommPort(2);
    c.setPortOpen(true);
    c.output("AT\r");
    // Waits until the modem's reply has put at least six bytes in the input buffer, so the clear
    // below has something to discard.
    WaitUntil(MonotonicMs() + 3000, [&] { return c.inBufferCount() >= 6; });
    EXPECT_GE(c.inBufferCount(), 6);
    c.clearInBuffer();
    EXPECT_EQ(c.inBufferCount(), 0);
    EXPECT_TRUE(c.input().isEmpty());
}
