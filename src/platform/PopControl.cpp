#include "platform/PopControl.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <utility>
#include <limits>

namespace {
QHash<int, PopControl*>& sockets()
{
    static QHash<int, PopControl*> map;
    return map;
}

int g_nextSocket = 0;

// The result of an operation that did not get a positive answer.
constexpr int kFailed = 1;

bool positive(const QByteArray& reply)
{
    return reply.startsWith("+OK");
}

// The lines of a multi-line answer without its status line and its "." line,
// with the leading dot of dot-stuffed lines removed.
QString multiLineBody(const QByteArray& reply)
{
    const qsizetype first = reply.indexOf("\r\n");
    QByteArray body = reply.mid(first + 2);
    // Drop the terminating "." line.
    if (body.startsWith(".\r\n")) body.clear();
    else body.chop(3);
    QByteArray out;
    out.reserve(body.size());
    qsizetype pos = 0;
    while (pos < body.size()) {
        qsizetype end = body.indexOf("\r\n", pos);
        end = end < 0 ? body.size() : end + 2;
        const bool stuffed = body.at(pos) == '.';
        out.append(body.constData() + pos + (stuffed ? 1 : 0), end - pos - (stuffed ? 1 : 0));
        pos = end;
    }
    return QString::fromLatin1(out);
}
} // namespace

PopControl::PopControl(QObject* parent) : LineClient(parent) {}

PopControl::~PopControl()
{
    sockets().remove(m_socketNumber);
}

PopControl* PopControl::ForSocket(int socketNumber)
{
    return sockets().value(socketNumber, nullptr);
}

int PopControl::Connect()
{
    if (isBusy()) return -1;
    Quit();
    sockets().remove(m_socketNumber);
    m_socketNumber = 0;
    m_messageCount = 0;
    m_messageText.clear();
    if (Host.trimmed().isEmpty()) return -1;
    m_socketNumber = ++g_nextSocket;
    sockets().insert(m_socketNumber, this);
    // A server that does not greet (it stays silent, or the wait was cancelled)
    // is not spoken to: the connection is closed and the log-in steps fail.
    if (openConnection(Host.trimmed(), Port) && !waitReply(ReplyKind::Line)) closeConnection();
    return m_socketNumber;
}

int PopControl::command(const QString& text, const QString& shown, ReplyKind kind)
{
    // A line break inside a value (a user name, a password) would end the
    // command early and start another one: such a command is not sent.
    if (text.contains(QChar('\r')) || text.contains(QChar('\n')) || text.contains(QChar(0))) return kFailed;
    if (!sendCommand(text.toLatin1() + "\r\n")) return kFailed;
    Q_EMIT PacketSent(shown);
    if (!waitReply(kind)) return kFailed;
    return positive(reply()) ? 0 : kFailed;
}

int PopControl::LoginUser()
{
    const QString text = "USER " + UserName;
    return command(text, text, ReplyKind::Line);
}

int PopControl::LoginPassword()
{
    return command("PASS " + Password, QStringLiteral("PASS ****"), ReplyKind::Line);
}

int PopControl::LoginStatus()
{
    if (command(QStringLiteral("STAT"), QStringLiteral("STAT"), ReplyKind::Line) != 0) return kFailed;
    // "+OK count size"
    static const QRegularExpression stat(QStringLiteral("^\\+OK\\s+(\\d+)"));
    const auto m = stat.match(QString::fromLatin1(reply()));
    if (!m.hasMatch()) return kFailed;
    m_messageCount = static_cast<int>(BoundedNumber(m.capturedView(1), std::numeric_limits<int>::max()));
    Q_EMIT MailboxStatus();
    return 0;
}

int PopControl::Retrieve()
{
    m_messageText.clear();
    const QString text = "RETR " + QString::number(MessageNumber);
    if (command(text, text, ReplyKind::MultiLine) != 0) return kFailed;
    m_messageText = multiLineBody(reply());
    return 0;
}

qint64 PopControl::MessageSize(int n)
{
    const QString text = "LIST " + QString::number(n);
    if (command(text, text, ReplyKind::Line) != 0) return -1;
    // "+OK n size"
    static const QRegularExpression list(QStringLiteral("^\\+OK[ \\t]+(\\d+)[ \\t]+(\\d+)"));
    const auto m = list.match(QString::fromLatin1(reply()));
    if (!m.hasMatch() || BoundedNumber(m.capturedView(1), std::numeric_limits<qint64>::max()) != n) return -1;
    return BoundedNumber(m.capturedView(2), std::numeric_limits<qint64>::max());
}

QHash<int, QString> PopControl::UniqueIds()
{
    if (command(QStringLiteral("UIDL"), QStringLiteral("UIDL"), ReplyKind::MultiLine) != 0) return {};
    // "n id" a line: the number without leading zeros, the id 1 to 70 characters from "!" to "~".
    static const QRegularExpression line(QStringLiteral("^([1-9]\\d{0,9})[ \\t]+([\\x21-\\x7e]{1,70})[ \\t]*$"));
    QList<std::pair<int, QString>> listed;
    QHash<int, int> perNumber;
    QHash<QString, int> perId;
    const QStringList lines = multiLineBody(reply()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& text : lines) {
        const auto m = line.match(text);
        if (!m.hasMatch()) continue;
        const qint64 n = BoundedNumber(m.capturedView(1), std::numeric_limits<qint64>::max());
        if (n > std::numeric_limits<int>::max()) continue;
        listed.append({static_cast<int>(n), m.captured(2)});
        ++perNumber[static_cast<int>(n)];
        ++perId[m.captured(2)];
    }
    // A number or an id listed twice cannot be trusted for either message.
    QHash<int, QString> ids;
    for (const auto& [number, id] : std::as_const(listed))
        if (perNumber.value(number) == 1 && perId.value(id) == 1) ids.insert(number, id);
    return ids;
}

qint64 PopControl::BoundedNumber(QStringView digits, qint64 max)
{
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        const int digit = c.unicode() - '0';
        if (value > (max - digit) / 10) return max;
        value = value * 10 + digit;
    }
    return value;
}

QString PopControl::RefusalText() const
{
    const QString text = LastReply();
    QString line = text.left(text.indexOf('\n')).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1String("+OK"))) return QString();
    if (!Password.isEmpty()) line.replace(Password, QStringLiteral("****"));
    return ReplyLine(line.toLatin1());
}

bool PopControl::SendText(const QString& text)
{
    return sendCommand(text.toLatin1());
}

int PopControl::ReceiveReply()
{
    if (!waitReply(ReplyKind::MultiLine)) return kFailed;
    return positive(reply()) ? 0 : kFailed;
}

void PopControl::Quit()
{
    if (isBusy()) return;  // the session that waits goes on
    if (!isConnected()) {
        closeConnection();
        return;
    }
    Q_EMIT PacketSent(QStringLiteral("QUIT"));
    farewell("QUIT\r\n");
}
