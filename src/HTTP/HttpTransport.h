#pragma once
// The HTTP transport under CHTTP: a TCP (or TLS) connection driven as a small
// control with properties, methods and events: set the URL, Connect, send a
// GET or HEAD request once Connected, and the answer arrives as DataArrival
// events until SocketClosed. Afterwards HeaderText holds the response header
// exactly as received (status line first, each field on its own line ended by
// CR LF) and Body the body, one byte per character (the body as
// Windows-1252, like the program's files).
//
// It speaks HTTP/1.1, follows no redirection and keeps no cookies: the engine
// above decides both. A proxy is used exactly when a proxy address or proxy
// server name is set: plain requests go to it in absolute form, TLS requests
// through a CONNECT tunnel. Socket errors are reported with the socket error
// numbers of the traffic window's table.
//
// Connections are kept alive: once an answer is complete and the server lets
// the connection stay open, the next Connect to the same server (through the
// same proxy) reuses it, and the events are the same as for a new one. A new
// connection is made when the server has closed the kept one, when the proxy
// settings change, or after kIdleSeconds without a request. When a kept
// connection turns out to have been closed by the server before a single byte
// of the answer came, the request is sent once more on a new connection; a
// request whose answer had started is never sent again.
#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QTcpSocket;

class QTimer;

class HttpTransport : public QObject {
    Q_OBJECT
public:
    // How far the answer to the last request came.
    enum class Answer { None, Partial, Complete };

    explicit HttpTransport(QObject* parent = nullptr);
    ~HttpTransport() override;

    // ---- properties
    void setURL(const QString& url);
    QString URL() const { return m_url; }
    QString HostAddress() const { return m_hostAddress; }
    QString HostName() const { return m_hostName; }
    QString RemotePath() const { return m_remotePath; }
    void setUserName(const QString& v) { m_userName = v; }
    QString UserName() const { return m_userName; }
    void setPassword(const QString& v) { m_password = v; }
    QString Password() const { return m_password; }
    // The port connected to: the proxy's when a proxy is set, else the
    // server's when the URL names none.
    void setPort(int v);
    int Port() const { return m_port; }
    void setProxyAddress(const QString& v);
    QString ProxyAddress() const { return m_proxyAddress; }
    void setProxyServerName(const QString& v);
    QString ProxyServerName() const { return m_proxyServerName; }
    // Before a send: extra request header lines (sent with the next request
    // only); after an answer: the response header.
    void setHeaderText(const QString& v);
    QString HeaderText() const { return m_headerText; }
    QString Body() const { return m_body; }
    void setEcho(bool v) { m_echo = v; }
    bool Echo() const { return m_echo; }

    // ---- methods
    // Starts connecting to the URL's server (or the proxy). Returns 0 when the
    // URL is empty or unusable, 1 when connecting has begun.
    int Connect();
    // Ends any connection; no event follows from it.
    void Close();
    void SendHeadRequest() { send("HEAD"); }
    void SendGetRequest() { send("GET"); }

    Answer answer() const { return m_answer; }
    // Drops a kept-alive connection (the next Connect makes a new one).
    void DropIdleConnection();

    // How long (in program seconds) a kept-alive connection may wait unused.
    static constexpr double kIdleSeconds = 15.0;

    // The socket error number reported for a socket failure.
    static int ErrorCodeOf(QAbstractSocket::SocketError error);

Q_SIGNALS:
    void Connected();
    void Error(int code);
    void SocketClosed();
    void ConnectionClosed();
    void FileClosed();
    void DataArrival(const QString& data, int length);
    void PacketSent();
    void StateChange(int state);

private:
    enum class Framing { Length, Chunked, UntilClose, None };
    enum class ChunkState { Size, Data, DataEnd, Trailer, Done };

    void send(const char* method);
    // Makes a new connection for the current request (and its socket signals).
    void openSocket();
    void attach(QTcpSocket* socket);
    // Ends the connection held in slot (no event follows) and empties the slot.
    void endSocket(QPointer<QTcpSocket>& slot);
    // A kept connection failed before any byte of the answer: one more try.
    bool retryOnFreshConnection();
    // Keeps the finished exchange's connection for the next request.
    void park();
    // The proxy to go through (empty: none), and the server's port.
    QString proxyHost() const;
    int serverPort() const;
    QString connectionKey() const;
    void writeRequest();
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    // Consumes what has arrived; true when the answer is complete.
    bool parse();
    bool parseHeader();
    bool decodeChunks();
    void finishAnswer();
    void finishConnection();
    bool usable() const;
    QByteArray requestTarget() const;
    QByteArray hostField() const;

    // URL parts
    QString m_url;
    QString m_scheme;
    QString m_hostName;
    QString m_hostAddress;
    QString m_remotePath;
    int m_urlPort = 0; // 0: not written in the URL
    bool m_urlValid = false;
    QString m_userName;
    QString m_password;
    int m_port = 80;
    QString m_proxyAddress;
    QString m_proxyServerName;
    bool m_echo = false;

    QString m_headerText;
    QString m_requestHeader; // extra lines for the next request
    QString m_body;

    // the current request
    QPointer<QTcpSocket> m_socket;
    bool m_viaProxy = false;
    bool m_head = false;
    bool m_closedReported = false;
    bool m_socketReady = false;   // connected (and encrypted) for this request
    bool m_requestSent = false;   // send() was called for this request
    bool m_reused = false;        // the request runs on a kept-alive connection
    qint64 m_received = 0;        // answer bytes received for this request
    bool m_persistent = false;    // the answer lets the connection stay open
    QByteArray m_request;         // the request as sent (for the one retry)
    Answer m_answer = Answer::None;
    QByteArray m_in;       // received, not yet consumed
    bool m_headerDone = false;
    Framing m_framing = Framing::UntilClose;
    qint64 m_remaining = 0; // body bytes still expected (Length) or of the current chunk
    ChunkState m_chunkState = ChunkState::Size;
    QByteArray m_bodyBytes;

    // the kept-alive connection between requests
    QPointer<QTcpSocket> m_idle;
    QString m_idleKey;
    qint64 m_idleSinceMs = 0;

    // Connections done with, whose close is still to come: closing a TCP
    // connection costs the kernel a round of work that nobody needs to wait
    // for, so it is done while the next request awaits its answer (or soon
    // after, when no request follows).
    void closeFinishedConnections();
    std::vector<int> m_finished; // descriptors that hold them open
    std::vector<QPointer<QTcpSocket>> m_finishedSockets; // their sockets, to be deleted

    // How many socket events are being handled (nested) right now.
    int m_socketEventDepth = 0;
    struct EventScope {
        explicit EventScope(int& depth) : m_depth(depth) { ++m_depth; }
        ~EventScope() { --m_depth; }
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;
        int& m_depth;
    };
    QTimer* m_finishedTimer = nullptr;
};
