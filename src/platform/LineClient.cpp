/*
 * Implements the shared line client. openConnection, sendCommand and waitReply each run a nested
 * wait (WaitUntil) that lets events run. Meanwhile onReadyRead appends each arriving piece to
 * m_in, and onError and raiseError set m_failed and emit WinsockError. A caller sends a command,
 * which clears m_in and sets m_awaiting, then waits until ReplyComplete finds the reply of the
 * asked kind whole. BusyWhile holds m_waiting across each wait, so an operation started by an
 * event running inside that wait is refused. One abort check for the whole process ends any wait
 * early without an error.
 */
#include "platform/LineClient.h"

#include <QTcpSocket>

#include "platform/SocketErrorCode.h"
#include "platform/Wait.h"

namespace {
// A function-local static, so every LineClient shares the one check and it is built on first use.
std::function<bool()>& abortCheck()
{
    static std::function<bool()> check;
    return check;
}

bool aborted()
{
    // An empty check means no cancel; otherwise the installed function is asked on every call.
    return abortCheck() && abortCheck()();
}

// Marks the control busy for the length of a wait.
class BusyWhile {
public:
    // The flag is set here and cleared in the destructor, so it drops on every way out of a wait,
    // early returns included; it is cleared to false, not restored to an earlier value.
    explicit BusyWhile(bool& flag) : m_flag(flag) { m_flag = true; }
    ~BusyWhile() { m_flag = false; }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    bool& m_flag;
};

// The number of "Connection timed out".
constexpr int kTimedOut = 60;
// "No buffer space available": the server sent more than a reply may hold.
constexpr int kNoBufferSpace = 55;
} // namespace

LineClient::LineClient(QObject* parent) : QObject(parent) {}

LineClient::~LineClient()
{
    if (m_socket) {
        // The handlers are detached before the abort, so the abort's close and error signals reach
        // nothing of this object.
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void LineClient::SetAbortCheck(std::function<bool()> check)
{
    abortCheck() = std::move(check);
}

QString LineClient::ReplyLine(const QByteArray& reply)
{
    QString line;
    for (const char ch : reply) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r' || c == '\n') {
            // Each run of line breaks becomes one blank: "a\r\nb" gives "a b". A break before any
            // text adds nothing.
            if (!line.isEmpty() && !line.endsWith(QLatin1Char(' '))) line += QLatin1Char(' ');
            continue;
        }
        // The size is checked before each character is added, so at most kMaxReplyLineChars
        // characters are kept before "...".
        if (line.size() >= kMaxReplyLineChars) return line.left(kMaxReplyLineChars).trimmed() + QStringLiteral("...");
        // Bytes 128 to 255 become the Latin-1 character of the same number.
        line += c < 32 || c == 127 ? QChar('?') : QChar(c);
    }
    return line.trimmed();
}

bool LineClient::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool LineClient::ReplyComplete(const QByteArray& in, ReplyKind kind)
{
    const qsizetype eol = in.indexOf("\r\n");
    if (eol < 0) return false;
    switch (kind) {
    case ReplyKind::Line:
        return true;
    case ReplyKind::MultiLine:
        // An error answer is one line; an empty list ends at once with ".".
        if (!in.startsWith("+OK")) return true;
        // The search for the lone "." starts at the first line end, so "+OK\r\n.\r\n" is complete:
        // eol is 3, and "\r\n.\r\n" is found at 3.
        return in.indexOf("\r\n.\r\n", eol) >= 0;
    case ReplyKind::Smtp: {
        // Complete when the last whole line is "ddd" or "ddd text".
        if (!in.endsWith("\r\n")) return false;
        // Starting at size-3 skips the final CRLF. For "250-a\r\n250 b\r\n" (14 bytes) the search
        // from 11 finds 5, so last is "250 b\r\n".
        const qsizetype start = in.lastIndexOf("\r\n", in.size() - 3);
        const QByteArray last = in.mid(start < 0 ? 0 : start + 2);
        // last keeps its CRLF, so "250\r\n" (5 bytes) counts as a final line; otherwise a '-' as
        // the fourth byte means more lines follow.
        return last.size() < 6 || last.at(3) != '-';
    }
    }
    return true;
}

bool LineClient::openConnection(const QString& host, quint16 port)
{
    // Refused inside a wait, so the socket that wait watches is not replaced under it.
    if (m_waiting) return false;
    closeConnection();
    m_in.clear();
    m_failed = false;
    m_awaiting = false;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->deleteLater();
    }
    m_socket = new QTcpSocket;
    connect(m_socket, &QTcpSocket::readyRead, this, &LineClient::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { Q_EMIT SocketClosed(); });
    connect(m_socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { onError(static_cast<int>(e)); });

    QTcpSocket* socket = m_socket;
    socket->connectToHost(host, port);
    const qint64 deadline = MonotonicMs() + ScaledMs(m_timeoutSeconds);
    BusyWhile busy(m_waiting);
    // Ends on a connection, on an error reported through onError, or on cancel; otherwise at the
    // deadline.
    WaitUntil(deadline, [&] {
        return socket->state() == QAbstractSocket::ConnectedState || m_failed || aborted();
    });
    if (socket->state() == QAbstractSocket::ConnectedState) return true;
    // Error 60 is raised only when neither an error nor a cancel ended the wait, so each failure
    // gives one WinsockError.
    if (!m_failed && !aborted()) raiseError(kTimedOut);
    // A socket that was replaced during the wait is left to its new owner.
    if (socket == m_socket) socket->abort();
    return false;
}

bool LineClient::sendCommand(const QByteArray& bytes)
{
    if (m_waiting || !isConnected()) return false;
    // Unread bytes of an earlier reply are dropped, so ReplyComplete judges only this command's
    // reply.
    m_in.clear();
    m_failed = false;
    m_awaiting = true;
    m_socket->write(bytes);
    return true;
}

bool LineClient::waitReply(ReplyKind kind)
{
    if (!m_socket || m_waiting) return false;
    QTcpSocket* socket = m_socket;
    // A reply that keeps coming keeps its wait alive: the time-out counts from
    // the command, then from the last piece that arrived (a long listing on a
    // slow line takes longer than the time-out, but never pauses that long).
    const qint64 timeout = ScaledMs(m_timeoutSeconds);
    const qint64 start = MonotonicMs();
    // The deadline is recomputed on each call. With start 1000, a time-out of 60000 and the last
    // piece at 30000, it is 90000. A piece older than start is ignored by qMax.
    const auto deadline = [&] { return qMax(start, m_lastArrivalMs) + timeout; };
    const auto over = [&] {
        return ReplyComplete(m_in, kind) || m_failed || aborted() || socket != m_socket ||
               socket->state() == QAbstractSocket::UnconnectedState;
    };
    BusyWhile busy(m_waiting);
    bool ended = false;
    do {
        // WaitUntil gives false at its deadline. If a piece came meanwhile, the deadline has
        // moved, so the loop waits again.
        ended = WaitUntil(deadline(), over);
    } while (!ended && MonotonicMs() < deadline());
    // Completion is checked first, so a reply that came whole just as the socket closed or failed
    // still counts.
    if (ReplyComplete(m_in, kind)) {
        m_awaiting = false;
        return true;
    }
    // A close or a cancel returns false without an event.
    if (!ended && !m_failed) raiseError(kTimedOut);
    return false;
}

void LineClient::closeConnection()
{
    m_awaiting = false;
    if (!m_socket) return;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        // flush sends the command bytes still buffered before the close.
        m_socket->flush();
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState) m_socket->abort();
    } else {
        m_socket->abort();
    }
}

void LineClient::farewell(const QByteArray& line)
{
    if (m_waiting) return;
    // After a cancel nothing more is said and nothing waited for.
    if (!aborted() && sendCommand(line)) {
        // The answer is not owed, so a close by the server is not reported; m_leaving silences
        // every other error.
        m_awaiting = false;
        m_leaving = true;
        QTcpSocket* socket = m_socket;
        // At most 5 seconds, or the time-out when it is shorter, both before the time scale.
        const qint64 deadline = MonotonicMs() + ScaledMs(qMin(m_timeoutSeconds, 5.0));
        BusyWhile busy(m_waiting);
        WaitUntil(deadline, [&] {
            return m_in.contains("\r\n") || socket != m_socket || socket->state() != QAbstractSocket::ConnectedState ||
                   aborted();
        });
        m_leaving = false;
    }
    closeConnection();
}

void LineClient::onReadyRead()
{
    if (!m_socket) return;
    const QByteArray piece = m_socket->readAll();
    if (piece.isEmpty()) return;
    // Checked before appending, so m_in never exceeds kMaxReplyBytes; the piece that would
    // overflow is dropped.
    if (m_in.size() + piece.size() > kMaxReplyBytes) {
        raiseError(kNoBufferSpace);
        closeConnection();
        return;
    }
    m_in += piece;
    // Moves waitReply's sliding deadline.
    m_lastArrivalMs = MonotonicMs();
    Q_EMIT DataReceived(QString::fromLatin1(piece));
}

void LineClient::onError(int socketError)
{
    if (m_leaving) return;
    const auto error = static_cast<QAbstractSocket::SocketError>(socketError);
    // A close by the server is only an error while it owes us a reply.
    if (error == QAbstractSocket::RemoteHostClosedError && !m_awaiting) return;
    raiseError(SocketErrorCode(error));
}

void LineClient::raiseError(int code)
{
    m_failed = true;
    // Clearing m_awaiting means a close that follows is not reported a second time.
    m_awaiting = false;
    Q_EMIT WinsockError(code);
}
