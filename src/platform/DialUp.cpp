#include "platform/DialUp.h"

#include <QDBusConnection>
#include <QDBusMessage>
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
    // Asked with a short time-out: a hung system bus must not hold up loading a document.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("NameHasOwner"));
    ask << QStringLiteral("org.freedesktop.NetworkManager");
    const QDBusMessage reply = bus.call(ask, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().constFirst().toBool();
}
