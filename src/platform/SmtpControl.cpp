/*
 * Sends one mail in an SMTP session driven through LineClient's send-and-wait calls. Each step
 * sends a command, or only waits for the greeting, and checks the three-digit reply code against
 * an accepted range. Send builds the headers, then chains greeting, HELO, MAIL FROM, RCPT TO, DATA
 * and the data section with &&, so the first refused step ends the chain and its code becomes the
 * result. The reply that refused is kept for RefusalText.
 */
#include "platform/SmtpControl.h"

#include <QDateTime>
#include <QHostInfo>

namespace {
// The result for every failure that has no server reply code of its own.
constexpr int kNoAnswer = 1;

int replyCode(const QByteArray& reply)
{
    bool ok = false;
    // "250 OK" gives 250; a reply not starting with digits gives 0, which every step treats as no
    // answer.
    const int code = reply.left(3).toInt(&ok);
    return ok ? code : 0;
}

// The address inside angle brackets when the value holds them ("Name <a@b>").
QByteArray pathOf(const QString& value)
{
    QString v = value.trimmed();
    const qsizetype open = v.indexOf('<');
    // The '>' is searched after the '<', so "Name <a@b>" gives "<a@b>"; without a bracket pair the
    // whole trimmed value is wrapped, so "a@b" also gives "<a@b>".
    const qsizetype close = v.indexOf('>', open + 1);
    if (open >= 0 && close > open) v = v.mid(open + 1, close - open - 1).trimmed();
    return "<" + v.toUtf8() + ">";
}

bool isAscii(const QByteArray& bytes)
{
    // The result chooses the us-ascii 7bit or utf-8 8bit header in Send.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 127) return false;
    return true;
}
} // namespace

SmtpControl::SmtpControl(QObject* parent) : LineClient(parent) {}

bool SmtpControl::UnsafeValue(const QString& value)
{
    return value.contains(QChar('\r')) || value.contains(QChar('\n')) || value.contains(QChar(0));
}

QByteArray SmtpControl::DataSection(const QByteArray& headers, const QString& body)
{
    const QByteArray in = body.toUtf8();
    QByteArray out = headers;
    // Extra room is reserved for added CR characters and doubled dots.
    out.reserve(headers.size() + in.size() + in.size() / 16 + 8);
    bool lineStart = true;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '\r' || c == '\n') {
            // CR LF, a lone CR and a lone LF all end one line.
            if (c == '\r' && i + 1 < in.size() && in.at(i + 1) == '\n') ++i;
            out += "\r\n";
            lineStart = true;
            continue;
        }
        // A dot at the start of a line is doubled so the server does not read it as the end; ".x"
        // goes out as "..x".
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = false;
    }
    // A body without a final line end gets one, so the closing dot stands on its own line; an
    // empty body gives the headers and ".\r\n".
    if (!lineStart) out += "\r\n";
    out += ".\r\n";
    return out;
}

int SmtpControl::command(const QByteArray& line)
{
    // 0 stands for nothing sent or no reply, so it can never be taken for a server code.
    if (!sendCommand(line)) return 0;
    if (!waitReply(ReplyKind::Smtp)) return 0;
    return replyCode(reply());
}

QString SmtpControl::ServerHost() const
{
    return !ServerAddress.trimmed().isEmpty() ? ServerAddress.trimmed() : ServerHostName.trimmed();
}

int SmtpControl::Send()
{
    // This return comes before m_refusal is cleared, so a busy control keeps the refusal of the
    // send still under way.
    if (isBusy()) return kNoAnswer;
    m_refusal.clear();
    // Unusable values are refused before any connection is opened.
    if (UnsafeValue(Sender) || UnsafeValue(Recipient) || UnsafeValue(Domain)) return kNoAnswer;
    const QString host = ServerHost();
    if (host.isEmpty()) return kNoAnswer;
    if (!openConnection(host, ServerPort())) return kNoAnswer;

    int code = 0;
    auto step = [&](const QByteArray& line, int lowest, int highest) {
        // An empty line means only wait for a reply, which is how the greeting the server sends
        // unasked is read.
        code = line.isEmpty() ? (waitReply(ReplyKind::Smtp) ? replyCode(reply()) : 0) : command(line);
        return code >= lowest && code <= highest;
    };
    const QString helo = Domain.trimmed().isEmpty() ? QHostInfo::localHostName() : Domain.trimmed();
    QByteArray headers = "From: " + pathOf(Sender) + "\r\nTo: " + pathOf(Recipient) + "\r\nDate: " +
                         QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    if (!ClientName.isEmpty() && !UnsafeValue(ClientName)) headers += "X-Mailer: " + ClientName.toUtf8() + "\r\n";
    const bool ascii = isAscii(MessageBody.toUtf8());
    headers += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=";
    headers += ascii ? "us-ascii\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" : "utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";

    const bool greeted = step(QByteArray(), 200, 299);
    // RCPT TO accepts only 250 or 251, and DATA only 354.
    const bool sent = greeted && step("HELO " + helo.toUtf8() + "\r\n", 200, 299)
                      && step("MAIL FROM:" + pathOf(Sender) + "\r\n", 200, 299)
                      && step("RCPT TO:" + pathOf(Recipient) + "\r\n", 250, 251)
                      && step("DATA\r\n", 354, 354)
                      && step(DataSection(headers, MessageBody), 200, 299);
    // When RCPT TO gets 550, sent is false and 550 is returned with that reply kept; a time-out
    // leaves code 0 and gives 1.
    const int result = sent ? 0 : (code > 0 ? code : kNoAnswer);
    if (!sent && code > 0) m_refusal = reply();
    // The farewell is a courtesy: the result is already decided. A server that
    // never greeted is not spoken to.
    if (greeted || code > 0) farewell("QUIT\r\n");
    else closeConnection();
    return result;
}
