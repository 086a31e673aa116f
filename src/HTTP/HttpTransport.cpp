#include "HTTP/HttpTransport.h"

#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include "common/Ansi.h"
#include "platform/SocketErrorCode.h"

#include "platform/Wait.h"

namespace {
// How long a finished connection waits for the next request to close it.
constexpr int kFinishedCloseMs = 20;

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A request target never carries blanks, control characters or bytes above
// 127: they are percent-encoded, so a URL cannot add lines to the request.
QByteArray encodeTarget(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    static const char hex[] = "0123456789ABCDEF";
    for (char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if (b > 0x20 && b < 0x7F) {
            out += ch;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

// Host names as a URL may write them: letters, digits, '-', '.', '_' and
// letters of other scripts (sent in their ASCII form).
bool plausibleHost(const QString& host)
{
    if (host.isEmpty()) return false;
    for (QChar c : host) {
        if (c.unicode() > 127) {
            if (!c.isLetterOrNumber() && !c.isMark()) return false;
        } else if (!(c.isLetterOrNumber() || c == '-' || c == '.' || c == '_')) {
            return false;
        }
    }
    return true;
}

// Index of the first "\r\n\r\n" or "\n\n" (the end of a header), its length in sep.
int headerEnd(const QByteArray& in, int& sep)
{
    const int crlf = in.indexOf("\r\n\r\n");
    // An LF LF ends the header only in front of the first CR LF CR LF: the
    // body behind it (a whole page, often) is not searched.
    const int lf = QByteArrayView(in.constData(), crlf >= 0 ? crlf : in.size()).indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf <= lf)) {
        sep = 4;
        return crlf;
    }
    if (lf >= 0) {
        // "\r\n\n" also ends a header: the CR belongs to the last line.
        sep = 2;
        return lf;
    }
    return -1;
}
} // namespace

HttpTransport::HttpTransport(QObject* parent) : QObject(parent) {}

HttpTransport::~HttpTransport()
{
    Close();
    DropIdleConnection();
    closeFinishedConnections();
}

void HttpTransport::setPort(int v)
{
    if (v != m_port) DropIdleConnection();
    m_port = v;
}

void HttpTransport::setProxyAddress(const QString& v)
{
    if (v != m_proxyAddress) DropIdleConnection();
    m_proxyAddress = v;
}

void HttpTransport::setProxyServerName(const QString& v)
{
    if (v != m_proxyServerName) DropIdleConnection();
    m_proxyServerName = v;
}

int HttpTransport::ErrorCodeOf(QAbstractSocket::SocketError error)
{
    return SocketErrorCode(error);
}

void HttpTransport::setURL(const QString& url)
{
    m_url = url;
    m_scheme.clear();
    m_hostName.clear();
    m_hostAddress.clear();
    m_remotePath.clear();
    m_urlPort = 0;
    m_urlValid = false;
    m_userName.clear();
    m_password.clear();

    const QString s = url.trimmed();
    const int sep = s.indexOf(QLatin1String("://"));
    QString rest = sep > 0 ? s.mid(sep + 3) : s;
    int end = rest.size();
    for (const char c : {'/', '?', '#'}) {
        const int i = rest.indexOf(QLatin1Char(c));
        if (i >= 0 && i < end) end = i;
    }
    QString authority = rest.left(end);
    QString tail = rest.mid(end);
    const int hash = tail.indexOf('#');
    if (hash >= 0) tail.truncate(hash);

    // user name and password written in front of the host
    const int at = authority.lastIndexOf('@');
    if (at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        const int colon = userInfo.indexOf(':');
        m_userName = QUrl::fromPercentEncoding(userInfo.left(colon < 0 ? userInfo.size() : colon).toUtf8());
        if (colon >= 0) m_password = QUrl::fromPercentEncoding(userInfo.mid(colon + 1).toUtf8());
    }

    if (sep <= 0) {
        // Not an address the transport can use; the text stands as the path.
        m_remotePath = authority + tail;
        return;
    }
    m_scheme = s.left(sep).toLower();

    QString host = authority;
    QString port;
    if (host.startsWith('[')) {
        const int close = host.indexOf(']');
        if (close < 0) return;
        port = host.mid(close + 1);
        host = host.mid(1, close - 1);
        if (!port.isEmpty() && !port.startsWith(':')) return;
        port = port.mid(1);
        if (QHostAddress(host).protocol() != QAbstractSocket::IPv6Protocol) return;
    } else {
        const int colon = host.indexOf(':');
        if (colon >= 0) {
            port = host.mid(colon + 1);
            host = host.left(colon);
        }
        if (!plausibleHost(host)) {
            m_remotePath = tail.isEmpty() ? QStringLiteral("/") : tail;
            return;
        }
    }
    m_hostName = host;
    const QHostAddress address(host);
    if (!address.isNull()) m_hostAddress = address.toString();
    m_remotePath = tail.isEmpty() ? QStringLiteral("/") : (tail.startsWith('?') ? "/" + tail : tail);

    if (!port.isEmpty()) {
        bool ok = false;
        const int p = port.toInt(&ok);
        if (!ok || p < 1 || p > 65535) return;
        m_urlPort = p;
    }
    m_urlValid = true;
}

void HttpTransport::setHeaderText(const QString& v)
{
    m_headerText = v;
    m_requestHeader = v;
}

bool HttpTransport::usable() const
{
    if (!m_urlValid) return false;
    if (m_scheme != QLatin1String("http") && m_scheme != QLatin1String("https")) return false;
    if (m_scheme == QLatin1String("https") && !QSslSocket::supportsSsl()) return false;
    const bool proxy = !m_proxyAddress.isEmpty() || !m_proxyServerName.isEmpty();
    if ((proxy || m_urlPort == 0) && (m_port < 1 || m_port > 65535)) return false;
    return true;
}

QString HttpTransport::proxyHost() const
{
    return !m_proxyAddress.isEmpty() ? m_proxyAddress : m_proxyServerName;
}

int HttpTransport::serverPort() const
{
    return m_urlPort ? m_urlPort : (m_scheme == QLatin1String("https") ? 443 : m_port);
}

QString HttpTransport::connectionKey() const
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(m_scheme, m_hostName).arg(serverPort()).arg(proxyHost()).arg(m_port);
}

int HttpTransport::Connect()
{
    Close();
    m_answer = Answer::None;
    m_closedReported = false;
    m_in.clear();
    m_bodyBytes.clear();
    m_headerDone = false;
    m_framing = Framing::UntilClose;
    m_remaining = 0;
    m_chunkState = ChunkState::Size;
    m_socketReady = false;
    m_requestSent = false;
    m_reused = false;
    m_received = 0;
    m_persistent = false;
    m_request.clear();
    if (!usable()) {
        DropIdleConnection();
        return 0;
    }

    const QString key = connectionKey();
    if (m_idle && m_idleKey == key && m_idle->state() == QAbstractSocket::ConnectedState &&
        m_idle->bytesAvailable() == 0 && MonotonicMs() - m_idleSinceMs < ScaledMs(kIdleSeconds)) {
        QTcpSocket* socket = m_idle;
        m_idle = nullptr;
        m_socket = socket;
        m_reused = true;
        // The same event as for a new connection; the connection is up already.
        onConnected();
        return 1;
    }
    DropIdleConnection();
    openSocket();
    return 1;
}

void HttpTransport::attach(QTcpSocket* socket)
{
    // Connected once for the socket's life: its events serve the request it
    // carries, and while it waits unused any event of it ends it (the server
    // closing it, or sending what nobody asked for). Each handler counts as
    // being inside a socket's event (see closeFinishedConnections).
    connect(socket, &QAbstractSocket::readyRead, this, [this, socket] {
        const EventScope inEvent(m_socketEventDepth);
        if (socket == m_socket) onReadyRead();
        else if (socket == m_idle) DropIdleConnection();
    });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] {
        const EventScope inEvent(m_socketEventDepth);
        if (socket == m_socket) onDisconnected();
        else if (socket == m_idle) DropIdleConnection();
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        const EventScope inEvent(m_socketEventDepth);
        if (socket == m_socket) onError(error);
        else if (socket == m_idle) DropIdleConnection();
    });
    connect(socket, &QAbstractSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState s) {
        const EventScope inEvent(m_socketEventDepth);
        if (socket == m_socket) Q_EMIT StateChange(static_cast<int>(s));
    });
    connect(socket, &QIODevice::bytesWritten, this, [this, socket](qint64) {
        const EventScope inEvent(m_socketEventDepth);
        if (socket == m_socket) Q_EMIT PacketSent();
    });
    auto connected = [this, socket] {
        const EventScope inEvent(m_socketEventDepth);
        if (socket == m_socket) onConnected();
    };
    if (auto* ssl = qobject_cast<QSslSocket*>(socket)) connect(ssl, &QSslSocket::encrypted, this, connected);
    else connect(socket, &QAbstractSocket::connected, this, connected);
}

void HttpTransport::openSocket()
{
    const bool tls = m_scheme == QLatin1String("https");
    const QString proxyHost = this->proxyHost();
    m_viaProxy = !proxyHost.isEmpty();
    const int serverPort = this->serverPort();

    QTcpSocket* socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    attach(socket);
    if (tls) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        // Through a proxy, TLS goes in a CONNECT tunnel to the server.
        ssl->setProxy(m_viaProxy ? QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost, static_cast<quint16>(m_port))
                                 : QNetworkProxy(QNetworkProxy::NoProxy));
        ssl->connectToHostEncrypted(m_hostName, static_cast<quint16>(serverPort));
    } else {
        socket->setProxy(QNetworkProxy::NoProxy);
        if (m_viaProxy) socket->connectToHost(proxyHost, static_cast<quint16>(m_port));
        else socket->connectToHost(m_hostName, static_cast<quint16>(serverPort));
    }
}

void HttpTransport::endSocket(QPointer<QTcpSocket>& slot)
{
    if (QTcpSocket* s = slot) {
        slot = nullptr;
        s->disconnect(this);
        // The socket lets go of the connection at once; a second descriptor
        // keeps it, and the socket object waits to be deleted, until
        // closeFinishedConnections.
        const qintptr fd = s->socketDescriptor();
        const int held = fd >= 0 ? ::fcntl(static_cast<int>(fd), F_DUPFD_CLOEXEC, 0) : -1;
        s->abort();
        m_finishedSockets.push_back(s);
        if (held >= 0) m_finished.push_back(held);
        if (!m_finishedTimer) {
            m_finishedTimer = new QTimer(this);
            m_finishedTimer->setSingleShot(true);
            connect(m_finishedTimer, &QTimer::timeout, this, &HttpTransport::closeFinishedConnections);
        }
        if (!m_finishedTimer->isActive()) m_finishedTimer->start(kFinishedCloseMs);
    }
}

void HttpTransport::closeFinishedConnections()
{
    for (const int fd : m_finished) ::close(fd);
    m_finished.clear();
    // Deleted at once unless a socket's event is being handled (which may be
    // one of these sockets'): a deferred delete waits for the event loop the
    // caller started from, and a long update would gather them all until it
    // ends, every pass through the events looking at each.
    for (const QPointer<QTcpSocket>& s : m_finishedSockets) {
        if (!s) continue;
        if (m_socketEventDepth > 0) s->deleteLater();
        else delete s.data();
    }
    m_finishedSockets.clear();
    if (m_finishedTimer) m_finishedTimer->stop();
}

void HttpTransport::Close()
{
    endSocket(m_socket);
}

void HttpTransport::DropIdleConnection()
{
    endSocket(m_idle);
    m_idleKey.clear();
}

void HttpTransport::park()
{
    DropIdleConnection();
    m_idle = m_socket;
    m_socket = nullptr;
    m_idleKey = connectionKey();
    m_idleSinceMs = MonotonicMs();
}

bool HttpTransport::retryOnFreshConnection()
{
    if (!m_reused || m_received > 0 || m_closedReported) return false;
    // The server closed the kept connection before answering: the request
    // never reached it (or was never taken up), so it goes once more, on a
    // new connection, without further events for the caller.
    m_reused = false;
    Close();
    m_socketReady = false;
    openSocket();
    return true;
}

QByteArray HttpTransport::hostField() const
{
    QByteArray host = m_hostAddress.contains(':') ? "[" + m_hostAddress.toLatin1() + "]" : QUrl::toAce(m_hostName);
    if (m_urlPort) host += ":" + QByteArray::number(m_urlPort);
    return host;
}

QByteArray HttpTransport::requestTarget() const
{
    const QByteArray path = encodeTarget(m_remotePath);
    if (m_viaProxy && m_scheme == QLatin1String("http")) return "http://" + hostField() + path;
    return path;
}

void HttpTransport::send(const char* method)
{
    if (!m_socket) return;
    m_head = qstrcmp(method, "HEAD") == 0;
    QByteArray req;
    req += method;
    req += ' ';
    req += requestTarget();
    req += " HTTP/1.1\r\nHost: ";
    req += hostField();
    req += "\r\nUser-Agent: Weblane/1.00\r\nAccept: */*\r\n";
    if (!m_userName.isEmpty())
        req += "Authorization: Basic " + (m_userName + ":" + m_password).toUtf8().toBase64() + "\r\n";
    // Extra lines from the header text, each ended by CR LF; empty lines are
    // dropped so that they cannot end the header early.
    for (const QStringView line : QStringView(m_requestHeader).tokenize(u'\n')) {
        for (const QStringView part : line.tokenize(u'\r')) {
            if (part.isEmpty()) continue;
            req += part.toLatin1();
            req += "\r\n";
        }
    }
    m_requestHeader.clear();
    req += "\r\n";
    m_request = req;
    m_requestSent = true;
    if (m_socketReady) writeRequest();
}

void HttpTransport::writeRequest()
{
    m_socket->write(m_request);
    // Out to the network now rather than on the next turn of the event loop.
    m_socket->flush();
    // The server is at work now: time for closing what earlier requests left.
    closeFinishedConnections();
}

void HttpTransport::onConnected()
{
    const bool again = m_socketReady || m_requestSent;
    m_socketReady = true;
    if (again) {
        // The one retry of a request on a new connection: the caller has seen
        // its connection come up already.
        if (m_requestSent && m_socket) writeRequest();
        return;
    }
    Q_EMIT Connected();
}

void HttpTransport::onReadyRead()
{
    if (!m_socket) return;
    QByteArray data = m_socket->readAll();
    if (data.isEmpty()) return;
    m_received += data.size();
    Q_EMIT DataArrival(QString::fromLatin1(data), static_cast<int>(data.size()));
    if (m_closedReported || m_answer == Answer::Complete) return;
    // Moved, not shared: the header and body are then taken off its front
    // without copying the rest.
    if (m_in.isEmpty()) m_in = std::move(data);
    else m_in += data;
    if (parse()) {
        finishAnswer();
        finishConnection();
    } else if (m_answer == Answer::Partial) {
        // an answer that cannot be read any further
        finishConnection();
    }
}

bool HttpTransport::parseHeader()
{
    for (;;) {
        int sep = 0;
        const int end = headerEnd(m_in, sep);
        if (end < 0) return false;
        const QByteArray block = m_in.left(end);
        m_in.remove(0, end + sep);
        QList<QByteArray> lines = block.split('\n');
        for (QByteArray& l : lines)
            if (l.endsWith('\r')) l.chop(1);
        // Blank lines in front of the status line are skipped.
        while (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
        if (lines.isEmpty()) continue;
        const QList<QByteArray> words = lines.first().split(' ');
        const QByteArray code = words.size() > 1 ? words.at(1) : QByteArray();
        // An interim answer (100 Continue) is followed by the real one.
        if (code.size() == 3 && code.startsWith('1') && code != "101") continue;

        QString text;
        qint64 length = -1;
        bool chunked = false;
        bool closeToken = false;
        bool keepAliveToken = false;
        for (int i = 0; i < lines.size(); ++i) {
            const QByteArray& l = lines.at(i);
            text += QString::fromLatin1(l) + "\r\n";
            if (i == 0) continue;
            const int colon = l.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (name == "transfer-encoding" && value.toLower().contains("chunked")) chunked = true;
            if (name == "connection") {
                const QByteArray v = value.toLower();
                if (v.contains("close")) closeToken = true;
                if (v.contains("keep-alive")) keepAliveToken = true;
            }
            if (name == "content-length" && length < 0) {
                bool ok = false;
                const qint64 n = value.toLongLong(&ok);
                if (ok && n >= 0) length = n;
            }
        }
        const QByteArray version = words.value(0);
        m_persistent = !closeToken && (version == "HTTP/1.1" || (version == "HTTP/1.0" && keepAliveToken));
        m_headerText = text;
        m_requestHeader.clear();
        m_body.clear();
        m_headerDone = true;
        if (m_head || code == "204" || code == "304") {
            m_framing = Framing::None;
        } else if (chunked) {
            m_framing = Framing::Chunked;
            m_chunkState = ChunkState::Size;
        } else if (length >= 0) {
            m_framing = Framing::Length;
            m_remaining = length;
        } else {
            m_framing = Framing::UntilClose;
        }
        return true;
    }
}

bool HttpTransport::decodeChunks()
{
    for (;;) {
        switch (m_chunkState) {
        case ChunkState::Size: {
            const int nl = m_in.indexOf('\n');
            if (nl < 0) return false;
            QByteArray line = m_in.left(nl).trimmed();
            m_in.remove(0, nl + 1);
            const int semi = line.indexOf(';');
            if (semi >= 0) line.truncate(semi);
            line = line.trimmed();
            qint64 size = 0;
            bool any = false;
            for (char c : line) {
                const int h = hexValue(c);
                if (h < 0 || size > (Q_INT64_C(1) << 40)) {
                    m_answer = Answer::Partial;
                    return false;
                }
                size = size * 16 + h;
                any = true;
            }
            if (!any) {
                m_answer = Answer::Partial;
                return false;
            }
            if (size == 0) {
                m_chunkState = ChunkState::Trailer;
            } else {
                m_remaining = size;
                m_chunkState = ChunkState::Data;
            }
            break;
        }
        case ChunkState::Data: {
            const qint64 take = qMin<qint64>(m_remaining, m_in.size());
            m_bodyBytes += m_in.left(take);
            m_in.remove(0, take);
            m_remaining -= take;
            if (m_remaining > 0) return false;
            m_chunkState = ChunkState::DataEnd;
            break;
        }
        case ChunkState::DataEnd: {
            const int nl = m_in.indexOf('\n');
            if (nl < 0) return false;
            m_in.remove(0, nl + 1);
            m_chunkState = ChunkState::Size;
            break;
        }
        case ChunkState::Trailer: {
            const int nl = m_in.indexOf('\n');
            if (nl < 0) return false;
            const QByteArray line = m_in.left(nl).trimmed();
            m_in.remove(0, nl + 1);
            if (line.isEmpty()) {
                m_chunkState = ChunkState::Done;
                return true;
            }
            break;
        }
        case ChunkState::Done:
            return true;
        }
    }
}

bool HttpTransport::parse()
{
    if (!m_headerDone && !parseHeader()) return false;
    switch (m_framing) {
    case Framing::None:
        return true;
    case Framing::Length: {
        const qint64 take = qMin<qint64>(m_remaining, m_in.size());
        m_bodyBytes += m_in.left(take);
        m_in.remove(0, take);
        m_remaining -= take;
        if (m_remaining == 0 && !m_in.isEmpty()) {
            // Anything beyond the length is not the answer's, and the
            // connection is out of step: it is not used again.
            m_in.clear();
            m_persistent = false;
        }
        return m_remaining == 0;
    }
    case Framing::Chunked:
        return decodeChunks();
    case Framing::UntilClose:
        m_bodyBytes += m_in;
        m_in.clear();
        return false;
    }
    return false;
}

void HttpTransport::finishAnswer()
{
    m_answer = Answer::Complete;
    // Windows-1252, one character per byte: the text the program's own files
    // store, so that a headline or name read from a page compares equal to
    // the same text read back from a file.
    m_body = ansi::Decode(m_bodyBytes);
    Q_EMIT FileClosed();
}

void HttpTransport::finishConnection()
{
    if (m_closedReported) return;
    m_closedReported = true;
    const bool keep = m_answer == Answer::Complete && m_persistent && m_framing != Framing::UntilClose &&
                      m_in.isEmpty() && m_socket && m_socket->state() == QAbstractSocket::ConnectedState &&
                      m_socket->bytesAvailable() == 0;
    if (keep) park();
    else Close();
    Q_EMIT SocketClosed();
    Q_EMIT ConnectionClosed();
}

void HttpTransport::onDisconnected()
{
    if (m_closedReported) return;
    if (m_received == 0 && (!m_socket || m_socket->bytesAvailable() == 0) && retryOnFreshConnection()) return;
    if (m_socket && m_socket->bytesAvailable() > 0) {
        onReadyRead();
        if (m_closedReported) return;
    }
    if (m_answer != Answer::Complete) {
        if (m_headerDone && m_framing == Framing::UntilClose && m_answer != Answer::Partial) {
            finishAnswer();
        } else {
            // The server went before the whole answer was there.
            m_answer = (m_headerDone || !m_in.isEmpty()) ? Answer::Partial : Answer::None;
            if (m_headerDone) m_body = ansi::Decode(m_bodyBytes);
        }
    }
    finishConnection();
}

void HttpTransport::onError(QAbstractSocket::SocketError error)
{
    // A close by the server is judged by what had arrived (onDisconnected).
    if (error == QAbstractSocket::RemoteHostClosedError) {
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState) onDisconnected();
        return;
    }
    if (m_closedReported) return;
    if (m_received == 0 && retryOnFreshConnection()) return;
    Close(); // no close event follows an error
    Q_EMIT Error(ErrorCodeOf(error));
}
