#include "platform/NetworkManagerDialUp.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaObject>

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
}

NetworkManagerDialUp::NetworkManagerDialUp() = default;
NetworkManagerDialUp::~NetworkManagerDialUp() = default;

bool NetworkManagerDialUp::Available()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    // Asked with a short time-out: a hung system bus must not hold up the program.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("NameHasOwner"));
    ask << kService;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().constFirst().toBool();
}

QStringList NetworkManagerDialUp::Entries()
{
    return {};
}

QStringList NetworkManagerDialUp::ActiveEntries()
{
    return {};
}

bool NetworkManagerDialUp::EntryCredentials(const QString&, QString&, QString&)
{
    return false;
}

void NetworkManagerDialUp::Activate(const QString& entry, const QString&, const QString&)
{
    QMetaObject::invokeMethod(
        this, [this, entry] { Q_EMIT StateChanged(entry, rasstate::OpenPort, raserror::CannotFindPhonebookEntry); },
        Qt::QueuedConnection);
}

void NetworkManagerDialUp::Deactivate(const QString&)
{
}
