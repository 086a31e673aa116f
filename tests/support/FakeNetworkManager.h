#pragma once
// NetworkManager's stand-in of tests/peers/fake_networkmanager.py on a private
// D-Bus bus that it starts and stops itself (the host's buses are never used).
//
//     testenv::FakeNetworkManager nm;
//     NetworkManagerDialUp service(nm.bus());
#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include "support/PeerProcess.h"

namespace testenv {

class FakeNetworkManager {
public:
    // withNetworkManager false: the bus only, with nobody owning NetworkManager's name.
    explicit FakeNetworkManager(bool withNetworkManager = true);
    ~FakeNetworkManager();

    bool ok() const { return m_peer.ok() && m_bus.isConnected(); }
    QString errors() const { return m_peer.errors(); }
    // The private bus's address.
    QString address() const { return m_peer.value(QStringLiteral("BUS")); }
    // A connection of the test program to the private bus.
    QDBusConnection bus() const { return m_bus; }

    // The outcome of the next activations: "connect", "hold" or "fail:<device reason>".
    void Script(const QString& outcome);
    // The profile is up without the program having asked.
    void SetUp(const QString& id);
    // The profile's connection goes down by itself.
    void Drop(const QString& id);
    // Forgets the script and what was asked; every profile is down.
    void Reset();
    // What was asked of it, in order.
    QStringList Calls();

private:
    QDBusMessage control(const QString& method, const QVariantList& args = {});

    PeerProcess m_peer;
    QString m_name;
    QDBusConnection m_bus;
};

} // namespace testenv
