/*
 * Starts the fake NetworkManager peer on its own bus, opens a named connection of the test program
 * to that bus and drives the fake through method calls on its test interface. Script, SetUp, Drop,
 * Reset and Calls each send one blocking call that waits up to 5 s; only Calls reads the reply.
 */
#include "support/FakeNetworkManager.h"

#include <QDBusMessage>

namespace testenv {

namespace {
QString nextConnectionName()
{
    // Each instance gets its own connection name, fake-nm-1, fake-nm-2 and so on, so no two
    // instances share a connection.
    static int n = 0;
    return QStringLiteral("fake-nm-%1").arg(++n);
}
} // namespace

FakeNetworkManager::FakeNetworkManager(bool withNetworkManager)
    : m_peer(QStringLiteral("fake_networkmanager.py"),
             withNetworkManager ? QStringList() : QStringList{QStringLiteral("--no-nm")}, 10000, QStringLiteral("READY")),
      m_name(nextConnectionName()),
      m_bus(m_peer.ok() ? QDBusConnection::connectToBus(m_peer.value(QStringLiteral("BUS")), m_name)
                        : QDBusConnection(m_name))
{
}

FakeNetworkManager::~FakeNetworkManager()
{
    QDBusConnection::disconnectFromBus(m_name);
}

QDBusMessage FakeNetworkManager::control(const QString& method, const QVariantList& args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"),
                                                    QStringLiteral("/"),
                                                    QStringLiteral("org.quorvane.test.FakeNetworkManager"), method);
    m.setArguments(args);
    return m_bus.call(m, QDBus::Block, 5000);
}

void FakeNetworkManager::Script(const QString& outcome)
{
    control(QStringLiteral("Script"), {QStringLiteral("{\"outcome\": \"%1\"}").arg(outcome)});
}

void FakeNetworkManager::SetUp(const QString& id)
{
    control(QStringLiteral("SetUp"), {id});
}

void FakeNetworkManager::Drop(const QString& id)
{
    control(QStringLiteral("Drop"), {id});
}

void FakeNetworkManager::Reset()
{
    control(QStringLiteral("Reset"));
}

QStringList FakeNetworkManager::Calls()
{
    const QDBusMessage reply = control(QStringLiteral("Calls"));
    return reply.arguments().isEmpty() ? QStringList() : reply.arguments().constFirst().toStringList();
}

} // namespace testenv
