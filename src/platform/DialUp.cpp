#include "platform/DialUp.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QString>

namespace {
std::optional<bool>& overrideSlot()
{
    static std::optional<bool> answer;
    return answer;
}
} // namespace

void SetDialUpAvailableOverride(std::optional<bool> available)
{
    overrideSlot() = available;
}

bool DialUpAvailable()
{
    if (overrideSlot()) return *overrideSlot();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    QDBusConnectionInterface* iface = bus.interface();
    if (!iface) return false;
    const QDBusReply<bool> reply = iface->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager"));
    return reply.isValid() && reply.value();
}
