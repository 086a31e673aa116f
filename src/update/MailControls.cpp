/*
 * Creates the three mail controls on first use, parented to the application object, and connects
 * their signals to the handlers here. The POP handlers assemble replies: received data is appended
 * to a pending buffer until a packet is sent or the socket closes. The first data after that moves
 * the finished buffer into g_sPOPReply and starts a new one. The Winsock handlers write status and
 * traffic lines and set g_bSocketError.
 */
#include "update/MailControls.h"

#include <QCoreApplication>
#include <QPointer>

#include "common/AppendTerminal.h"
#include "common/SocketErrorText.h"
#include "common/StatusLine.h"
#include "model/Global.h"
#include "platform/PopControl.h"
#include "platform/SmtpControl.h"
#include "platform/TcpControl.h"
#include "update/POP.h"

namespace {
QString m_sPOPBuffer;        // the POP reply being received
bool m_bNewPOPReply = false; // the next POP data starts a new reply

QPointer<PopControl> g_pop;
QPointer<SmtpControl> g_smtp;
QPointer<TcpControl> g_tcp;

void installAbortCheck()
{
    // The static initialiser runs once, so the abort check is installed a single time, whichever
    // of the POP and SMTP accessors is called first.
    static const bool installed = [] {
        LineClient::SetAbortCheck([] { return g_bCancelRequested; });
        return true;
    }();
    (void)installed;
}

// " (mail server <host>:<port>)": which server a socket error came from.
QString serverOf(const QString& host, quint16 port)
{
    // A blank host yields no suffix, so the status line ends at the error text.
    if (host.trimmed().isEmpty()) return QString();
    return QStringLiteral(" (mail server ") + host.trimmed() + QLatin1Char(':') + QString::number(port) +
           QLatin1Char(')');
}

QString popServer()
{
    return g_pop ? serverOf(g_pop->Host, g_pop->Port) : QString();
}

// "<what> Winsock Error <n>, <name>: <text>"
QString winsockTrafficLine(const QString& what, int code)
{
    QString name;
    const QString text = WinsockErrorText(code, &name);
    return what + " Winsock Error " + QString::number(code) + ", " + name + ": " + text;
}
} // namespace

PopControl& CIPOP1()
{
    // A QPointer turns null if the control is destroyed, so a later call makes and connects a
    // fresh one.
    if (!g_pop) {
        installAbortCheck();
        g_pop = new PopControl(QCoreApplication::instance());
        QObject::connect(g_pop, &PopControl::DataReceived, CIPOP1_DataReceived);
        QObject::connect(g_pop, &PopControl::PacketSent, CIPOP1_PacketSent);
        QObject::connect(g_pop, &PopControl::SocketClosed, CIPOP1_SocketClosed);
        QObject::connect(g_pop, &PopControl::MailboxStatus, CIPOP1_MailboxStatus);
        QObject::connect(g_pop, &PopControl::WinsockError, CIPOP1_WinsockError);
    }
    return *g_pop;
}

SmtpControl& CISMTP1()
{
    if (!g_smtp) {
        installAbortCheck();
        g_smtp = new SmtpControl(QCoreApplication::instance());
        QObject::connect(g_smtp, &SmtpControl::DataReceived, CISMTP1_DataReceived);
        QObject::connect(g_smtp, &SmtpControl::SocketClosed, CISMTP1_SocketClosed);
        QObject::connect(g_smtp, &SmtpControl::WinsockError, CISMTP1_WinsockError);
    }
    return *g_smtp;
}

TcpControl& CITCP1()
{
    if (!g_tcp) {
        g_tcp = new TcpControl(QCoreApplication::instance());
        QObject::connect(g_tcp, &TcpControl::PacketSent, CITCP1_PacketSent);
        QObject::connect(g_tcp, &TcpControl::WinsockError, CITCP1_WinsockError);
    }
    return *g_tcp;
}

void AppendTrafficLine(const QString& text)
{
    AppendTerminal(text.endsWith(QLatin1String("\r\n")) ? text : text + "\r\n");
}

void ResetPOPReplyAssembly()
{
    m_sPOPBuffer.clear();
    m_bNewPOPReply = false;
}

void CIPOP1_DataReceived(const QString& data)
{
    AppendTrafficLine("POP Recv: " + data);
    // Example: after a packet is sent, data "+OK 2" moves the pending buffer into g_sPOPReply and
    // starts the buffer as "+OK 2". A following " msgs" makes it "+OK 2 msgs". A reply is
    // therefore published only when the next reply's first data arrives.
    if (m_bNewPOPReply) {
        g_sPOPReply = m_sPOPBuffer;
        m_sPOPBuffer = data;
        m_bNewPOPReply = false;
    } else {
        m_sPOPBuffer += data;
    }
}

void CIPOP1_PacketSent(const QString& text)
{
    AppendTrafficLine("POP Packet Sent: " + text);
    m_bNewPOPReply = true;
}

void CIPOP1_SocketClosed()
{
    AppendTrafficLine(QStringLiteral("POP Socket Closed...: "));
    m_bNewPOPReply = true;
}

void CIPOP1_MailboxStatus()
{
    // The count is stored before g_bPOPReady is set, so a reader that sees the flag also finds the
    // count.
    g_iPOPMessageCount = CIPOP1().MessageCount();
    g_bPOPReady = true;
}

void CIPOP1_WinsockError(int code)
{
    AddStatusLine("Winsock Error using POP: " + WinsockErrorText(code) + popServer());
    AppendTrafficLine(winsockTrafficLine(QStringLiteral("POP"), code));
    g_bSocketError = true;
}

void CITCP1_PacketSent(const QString& text)
{
    AppendTrafficLine("TCP Packet Sent: " + text);
}

void CITCP1_WinsockError(int code)
{
    // The server named is the POP one, since the TCP control sends on the POP socket. No traffic
    // line is written for TCP errors.
    AddStatusLine("Winsock Error using TCP: " + WinsockErrorText(code) + popServer());
    g_bSocketError = true;
}

void CISMTP1_DataReceived(const QString& data)
{
    AppendTrafficLine("SMTP Recv: " + data);
}

void CISMTP1_SocketClosed()
{
    AppendTrafficLine(QStringLiteral("SMTP Socket Closed: "));
}

void CISMTP1_WinsockError(int code)
{
    AppendTrafficLine(winsockTrafficLine(QStringLiteral("SMTP"), code));
    AddStatusLine("Winsock Error using SMTP: " + WinsockErrorText(code) +
                  (g_smtp ? serverOf(g_smtp->ServerHost(), g_smtp->ServerPort()) : QString()));
    g_bSocketError = true;
}
