#pragma once
// The real mail servers of the tests, each started on a free port of
// 127.0.0.1 with everything it needs in a temporary folder, and stopped (the
// folder removed) when the object goes:
//   DovecotPeer  Dovecot's POP3 server with one Maildir mailbox;
//   SmtpPeer     "python3 -m aiosmtpd" with a handler that stores every message.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "support/PeerProcess.h"

namespace testenv {

// One message as a test writes it: header fields and a body, CR LF line ends.
struct TestMail {
    QString from = QStringLiteral("Alice Example <alice@example.test>");
    QString subject = QStringLiteral("Hello");
    QString messageId;  // "<...>"; no Message-ID field when empty
    QString date = QStringLiteral("Mon, 01 Jan 2024 10:00:00 +0000");
    QString body = QStringLiteral("Hello there.\r\n");
    QStringList extraHeaders;  // whole lines, placed before the others
    int padTo = 0;             // when above the size, the body is padded with lines up to this many bytes

    QByteArray bytes() const;
};

class DovecotPeer {
public:
    DovecotPeer();  // an empty mailbox for user() with password()
    bool ok() const { return m_peer.ok(); }
    quint16 port() const { return m_peer.port(); }
    QString user() const { return m_peer.value(QStringLiteral("USER")); }
    QString password() const { return m_peer.value(QStringLiteral("PASSWORD")); }
    // Dovecot's own log (for failure messages).
    QString log() const;
    QString errors() const { return m_peer.errors(); }

    // Puts a message at the end of the mailbox (the next message number); returns
    // its name for removeMessage.
    QString addMessage(const QByteArray& raw);
    QString addMessage(const TestMail& mail) { return addMessage(mail.bytes()); }
    // Deletes a message as another mail program would.
    bool removeMessage(const QString& name);
    // Deletes every message.
    void clear();
    // The messages in the mailbox now (their names, oldest first).
    QStringList messages() const;

private:
    QString maildir() const { return m_peer.value(QStringLiteral("MAILDIR")); }
    PeerProcess m_peer;
    int m_added = 0;
};

// One message the SMTP server was given.
struct SmtpEnvelope {
    QString helo;
    QString mailFrom;
    QStringList rcptTos;
    QByteArray content;  // header and body as received, the transparency dots removed
    bool accepted = false;
    QString reply;

    // The part after the blank line that ends the header.
    QByteArray body() const;
    // A header field's value (first match, any case); "" when missing.
    QString header(const QString& name) const;
};

class SmtpPeer {
public:
    SmtpPeer();
    bool ok() const { return m_peer.ok(); }
    quint16 port() const { return m_peer.port(); }
    QString errors() const { return m_peer.errors(); }

    // From now on: refuse every message with this reply.
    void rejectAll(const QString& reply = QStringLiteral("550 Requested action not taken: mailbox unavailable"));
    // Refuse the messages given to the server as these DATA attempts (1 = the
    // first since the start or the last reset()).
    void rejectAttempts(const QList<int>& attempts);
    void acceptAll();
    // Forgets the stored messages and accepts everything again.
    void reset();

    // Every message given to the server (accepted or refused), in order.
    QList<SmtpEnvelope> attempts() const;
    // The accepted ones.
    QList<SmtpEnvelope> accepted() const;

private:
    void writeRules(const QByteArray& json);
    PeerProcess m_peer;
};

// One Dovecot and one SMTP server for the whole test program: started on first
// use, stopped after the last test. Tests clear() or reset() them first.
DovecotPeer& SharedDovecot();
SmtpPeer& SharedSmtp();

} // namespace testenv
