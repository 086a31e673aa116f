#pragma once
// The SMTP mail control: sends one e-mail with the values set on it, in one
// session of its own (greeting, HELO, MAIL FROM, RCPT TO, DATA, QUIT). The
// body goes out with CR LF line ends and the SMTP dot transparency; a sender,
// recipient or domain holding a line break is refused before anything is sent.
#include <QString>

#include "platform/LineClient.h"

class QV_PLATFORM_API SmtpControl : public LineClient {
    Q_OBJECT
public:
    explicit SmtpControl(QObject* parent = nullptr);

    // ---- values (kept between sends)
    QString ServerAddress;   // used when set, else ServerHostName
    QString ServerHostName;
    quint16 Port = 25;       // 0 means 25
    QString Recipient;
    QString Sender;
    QString Domain;          // the HELO name; the machine's name when empty
    QString ClientName;      // shown in the X-Mailer field when set
    QString MessageBody;

    // Sends one e-mail. Returns 0 when the server accepted it; otherwise the
    // server's reply code (e.g. 550), or 1 when no answer came (a socket error,
    // a time-out, cancel), a value was unusable, or another send of this control
    // was still waiting for the server.
    int Send();

    // The server a send connects to: ServerAddress when set, else
    // ServerHostName (trimmed), and Port with 0 as 25.
    QString ServerHost() const;
    quint16 ServerPort() const { return Port == 0 ? quint16(25) : Port; }

    // The text of the server's last reply.
    QString LastReply() const { return QString::fromLatin1(reply()); }
    // The server's reply that refused the last Send, as one line (ReplyLine);
    // empty when that send was accepted or no reply refused it.
    QString RefusalText() const { return ReplyLine(m_refusal); }

    // A sender, recipient or domain that cannot go into a command line (it holds
    // a CR, LF or NUL character).
    static bool UnsafeValue(const QString& value);
    // The bytes of the DATA section for a body: CR LF line ends, lines starting
    // with "." doubled, ended by the "." line.
    static QByteArray DataSection(const QByteArray& headers, const QString& body);

private:
    // Sends one command and waits for its reply; the reply code, or 0 when none came.
    int command(const QByteArray& line);

    QByteArray m_refusal;
};
