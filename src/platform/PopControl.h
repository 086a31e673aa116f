#pragma once
// The POP3 mail control: connects to the mailbox server, logs in in three
// steps (USER, PASS, then STAT, which reports the mailbox), reads message sizes
// and messages, and quits. Mail is never deleted: the control has no command
// that would. Its socket can be shared with the TCP control (TcpControl), which
// sends raw command text on it; the reply to such a command is then read here.
//
// Every operation waits for the server's reply, letting events run; the data,
// packet-sent, close and error events arrive meanwhile. An operation asked for
// while another one waits is refused (it fails at once, the session going on). The password never
// leaves the control: the packet-sent event shows it as "****".
#include <QHash>
#include <QString>

#include "platform/LineClient.h"

class QV_PLATFORM_API PopControl : public LineClient {
    Q_OBJECT
public:
    explicit PopControl(QObject* parent = nullptr);
    ~PopControl() override;

    // ---- values set before connecting
    QString Host;
    quint16 Port = 110;
    QString UserName;
    QString Password;

    // Connects and reads the server's greeting. Returns the connection's socket
    // number (1 or more), also when the connection failed (the error event tells
    // that, but for a cancel); below 1 when no connection could be started (no
    // host, or the control is busy). Without a greeting the connection is closed.
    int Connect();
    // The three log-in steps; each returns 0 on success (else RefusalText() gives
    // the server's refusal). The third one fills MessageCount() and raises the
    // mailbox-status event; a count larger than an int is taken as the largest int.
    int LoginUser();
    int LoginPassword();
    int LoginStatus();
    int MessageCount() const { return m_messageCount; }

    // The message that Retrieve() fetches.
    int MessageNumber = 0;
    // Fetches message MessageNumber into MessageText(); 0 on success.
    int Retrieve();
    // The fetched message as the server stores it, the POP line transparency undone.
    const QString& MessageText() const { return m_messageText; }

    // The size in bytes of message n as the server lists it (LIST n), at most
    // the largest 64-bit value; -1 when the server gives none.
    qint64 MessageSize(int n);
    // The server's unique ids (UIDL), which stay each message's own from check
    // to check, by message number, in one listing. A message whose line is
    // missing, not "number id", or shared with another message (the same number
    // or id twice) has none; a server that refuses the listing gives none.
    QHash<int, QString> UniqueIds();
    // The number a server states with the decimal digits that digits starts
    // with (none: 0), no larger than max: a server that states more is taken at max.
    static qint64 BoundedNumber(QStringView digits, qint64 max);

    // Reads the reply to a command that the TCP control sent on this socket: a
    // "+OK" reply up to its lone "." line, or one "-ERR" line. 0 on success.
    int ReceiveReply();
    // The last reply as received (status line, lines, terminating "." line).
    QString LastReply() const { return QString::fromLatin1(reply()); }
    // The server's refusal in the last reply as one line (ReplyLine): its first
    // line, the password hidden should the server repeat it; empty when the
    // last reply refused nothing (none came, or it was positive).
    QString RefusalText() const;

    // Ends the session (QUIT) and closes the connection; nothing happens when
    // there is none.
    void Quit();

    int SocketNumber() const { return m_socketNumber; }
    // The control whose connection has the given socket number (nullptr when none).
    static PopControl* ForSocket(int socketNumber);
    // Sends raw text on this connection as a command whose reply ReceiveReply() reads.
    bool SendText(const QString& text);

Q_SIGNALS:
    // A command went out (its text, the password hidden).
    void PacketSent(const QString& text);
    // The mailbox status arrived (after the third log-in step).
    void MailboxStatus();

private:
    int command(const QString& text, const QString& shown, ReplyKind kind);

    int m_socketNumber = 0;
    int m_messageCount = 0;
    QString m_messageText;
};
