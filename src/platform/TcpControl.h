#pragma once
// The TCP control: sends raw text on the connection of a POP control, chosen
// by its socket number, for commands the POP control has no operation for.
#include <QObject>
#include <QString>

#include "platform/PlatformExport.h"

class QV_PLATFORM_API TcpControl : public QObject {
    Q_OBJECT
public:
    explicit TcpControl(QObject* parent = nullptr) : QObject(parent) {}

    // The socket the text goes to (a PopControl's SocketNumber()).
    int Socket = 0;

    // Sends the text as it stands; 0 on success. Without a connection on the
    // socket the error event tells "Socket is not connected" (57).
    int Send(const QString& text);

Q_SIGNALS:
    void PacketSent(const QString& text);
    void WinsockError(int code);
};
