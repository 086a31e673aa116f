// The NetworkManager dial-up service against a stand-in NetworkManager on a
// private D-Bus bus: only dial-up profiles are listed, dialled and taken down;
// the password reaches NetworkManager as a secret and nobody else; its
// failure reasons come out as the dial-up control's error numbers.
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QList>
#include <gtest/gtest.h>

#include "platform/NetworkManagerDialUp.h"
#include "platform/Wait.h"
#include "support/FakeNetworkManager.h"

using testenv::FakeNetworkManager;

namespace {

struct Event {
    QString entry;
    int state;
    int error;
    bool operator==(const Event& o) const { return entry == o.entry && state == o.state && error == o.error; }
};

std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << "(" << e.entry.toStdString() << " " << e.state << " " << e.error << ")";
}

class NetworkManagerDialUpTest : public ::testing::Test {
protected:
    // One stand-in for the whole suite, reset before each case.
    static void SetUpTestSuite() { s_nm = new FakeNetworkManager; }
    static void TearDownTestSuite()
    {
        delete s_nm;
        s_nm = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(nm.ok()) << nm.errors().toStdString();
        nm.Reset();
        service = std::make_unique<NetworkManagerDialUp>(nm.bus());
        QObject::connect(service.get(), &DialUpBackend::StateChanged,
                         [this](const QString& entry, int state, int error) { events.append({entry, state, error}); });
    }
    void TearDown() override { service.reset(); }

    // Lets events run until the last event is a connection, a drop or an error.
    void WaitForOutcome(int maxMs = 5000)
    {
        WaitUntil(MonotonicMs() + maxMs, [this] {
            return !events.isEmpty() && (events.last().state >= 8192 || events.last().error >= 601);
        });
    }
    // What NetworkManager was asked, without the agent's registration.
    QStringList Calls()
    {
        QStringList calls = nm.Calls();
        calls.removeAll("Register quorvane.dialup");
        return calls;
    }

    static FakeNetworkManager* s_nm;
    FakeNetworkManager& nm = *s_nm;
    std::unique_ptr<NetworkManagerDialUp> service;
    QList<Event> events;
};

FakeNetworkManager* NetworkManagerDialUpTest::s_nm = nullptr;

} // namespace

TEST_F(NetworkManagerDialUpTest, OnlyDialUpProfilesAreEntries)
{
    EXPECT_TRUE(service->Available());
    EXPECT_EQ(service->Entries(), (QStringList{"ISP", "DSL", "Phone DUN"}));
    nm.SetUp("Home Wi-Fi");
    nm.SetUp("Work VPN");
    EXPECT_EQ(service->ActiveEntries(), QStringList());
    nm.SetUp("DSL");
    EXPECT_EQ(service->ActiveEntries(), QStringList{"DSL"});

    // Nothing but dial-up profiles is dialled or taken down.
    service->Activate("Home Wi-Fi", "", "x");
    service->Deactivate("Home Wi-Fi");
    service->Deactivate("Work VPN");
    WaitForOutcome();
    EXPECT_EQ(events, (QList<Event>{{"Home Wi-Fi", 0, 623}}));
    EXPECT_EQ(Calls(), QStringList());
}

TEST_F(NetworkManagerDialUpTest, EntryCredentialsAreTheProfilesOwn)
{
    QString user = "kept";
    QString password = "kept";
    EXPECT_TRUE(service->EntryCredentials("DSL", user, password));
    EXPECT_EQ(user, "dsluser");
    EXPECT_EQ(password, "dsl-stored");
    EXPECT_TRUE(service->EntryCredentials("ISP", user, password));
    EXPECT_EQ(user, "alice");
    EXPECT_EQ(password, "");  // the agent's secret: not stored with the profile
    user = password = "kept";
    EXPECT_FALSE(service->EntryCredentials("Home Wi-Fi", user, password));
    EXPECT_FALSE(service->EntryCredentials("Nowhere", user, password));
    EXPECT_EQ(user, "kept");
    EXPECT_EQ(password, "kept");
}

TEST_F(NetworkManagerDialUpTest, DialHandsThePasswordOverAsASecretAndHangUpEndsIt)
{
    service->Activate("ISP", "alice", "agent-pw");
    WaitForOutcome();
    EXPECT_EQ(events, (QList<Event>{{"ISP", 0, 0}, {"ISP", 2, 0}, {"ISP", 5, 0}, {"ISP", 14, 0}, {"ISP", 18, 0},
                                    {"ISP", 8192, 0}}));
    EXPECT_EQ(nm.Calls(), (QStringList{"Register quorvane.dialup", "ActivateConnection ISP", "Secret gsm agent-pw"}));
    EXPECT_EQ(service->ActiveEntries(), QStringList{"ISP"});

    events.clear();
    service->Deactivate("ISP");
    DoEventsWait(100);
    EXPECT_EQ(Calls().last(), "DeactivateConnection ISP");
    EXPECT_EQ(service->ActiveEntries(), QStringList());
    EXPECT_EQ(events, QList<Event>());  // taking it down is not a dial's event
}

TEST_F(NetworkManagerDialUpTest, AWrongPasswordIsAnAuthenticationFailure)
{
    service->Activate("ISP", "alice", "wrong");
    WaitForOutcome();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), (Event{"ISP", 5, 691}));
    // Without a password NetworkManager gets no secret from the program at all.
    events.clear();
    service->Activate("Phone DUN", "phone", "");
    WaitForOutcome();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), (Event{"Phone DUN", 5, 691}));
    EXPECT_TRUE(nm.Calls().last().startsWith("Secret refused"));
}

TEST_F(NetworkManagerDialUpTest, FailureReasonsBecomeTheControlsErrorNumbers)
{
    const struct {
        int reason;
        int error;
    } cases[] = {{23, 676}, {24, 680}, {25, 679}, {26, 678}, {7, 691}, {14, 718}, {28, 666}, {999, 635}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        events.clear();
        nm.Script(QString("fail:%1").arg(c.reason));
        service->Activate("DSL", "", "");
        WaitForOutcome();
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.last(), (Event{"DSL", 2, c.error}));
        // The failure is the dial's last word.
        DoEventsWait(60);
        EXPECT_EQ(events.last(), (Event{"DSL", 2, c.error}));
    }
}

TEST_F(NetworkManagerDialUpTest, ADroppedConnectionIsReportedOnce)
{
    service->Activate("DSL", "", "");
    WaitForOutcome();
    ASSERT_EQ(events.last(), (Event{"DSL", 8192, 0}));
    events.clear();
    nm.Drop("DSL");
    WaitForOutcome();
    DoEventsWait(60);
    EXPECT_EQ(events, (QList<Event>{{"DSL", 8193, 0}}));
}

TEST_F(NetworkManagerDialUpTest, HangingUpAHeldDialEndsIt)
{
    nm.Script("hold");
    service->Activate("DSL", "", "");
    WaitUntil(MonotonicMs() + 3000, [this] { return events.size() >= 2; });
    service->Deactivate("DSL");
    DoEventsWait(60);
    EXPECT_EQ(Calls(), (QStringList{"ActivateConnection DSL", "DeactivateConnection DSL"}));
    EXPECT_EQ(events, (QList<Event>{{"DSL", 0, 0}, {"DSL", 2, 0}}));
    // Hung up before NetworkManager even answered: taken down when it does.
    events.clear();
    service->Activate("DSL", "", "");
    service->Deactivate("DSL");
    WaitUntil(MonotonicMs() + 3000, [this] { return Calls().size() >= 4; });
    EXPECT_EQ(Calls().mid(2), (QStringList{"ActivateConnection DSL", "DeactivateConnection DSL"}));
}

TEST_F(NetworkManagerDialUpTest, OnlyNetworkManagerGetsThePassword)
{
    nm.Script("hold");
    service->Activate("ISP", "alice", "agent-pw");
    DoEventsWait(20);
    // Another program on the bus asks the program's agent for the dial's secret.
    QDBusMessage reply;
    {
        QDBusConnection other = QDBusConnection::connectToBus(nm.address(), "intruder");
        QDBusMessage ask = QDBusMessage::createMethodCall(nm.bus().baseService(),
                                                          "/org/freedesktop/NetworkManager/SecretAgent",
                                                          "org.freedesktop.NetworkManager.SecretAgent", "GetSecrets");
        ask << QVariantMap() << QVariant::fromValue(QDBusObjectPath("/org/freedesktop/NetworkManager/Settings/1"))
            << QString("gsm") << QStringList() << 1u;
        // The agent answers from this thread's event loop: ask without blocking it.
        QDBusPendingCall pending = other.asyncCall(ask, 3000);
        WaitUntil(MonotonicMs() + 3000, [&] { return pending.isFinished(); });
        reply = pending.reply();
    }
    QDBusConnection::disconnectFromBus("intruder");
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_TRUE(reply.errorName().endsWith("NotAuthorized")) << reply.errorName().toStdString();
    service->Deactivate("ISP");
}

TEST(NetworkManagerDialUpMissing, NoNetworkManagerOnTheBusIsNoService)
{
    FakeNetworkManager bare(false);
    ASSERT_TRUE(bare.ok()) << bare.errors().toStdString();
    NetworkManagerDialUp service(bare.bus());
    EXPECT_FALSE(service.Available());
    EXPECT_EQ(service.Entries(), QStringList());
    EXPECT_EQ(service.ActiveEntries(), QStringList());
}
