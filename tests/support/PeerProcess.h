#pragma once
// A local peer for the tests: a script of tests/peers started as a child
// process that announces itself with "KEY value" lines on standard output
// (at least "PORT <n>", or the ready key it was started with) and stops when
// its standard input closes.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;
class QTcpServer;

namespace testenv {

class PeerProcess {
public:
    // Runs "/usr/bin/python3 <tests/peers/script> args..." and waits (at most
    // timeoutMs) for its PORT line (or its readyKey line: peers without a port).
    PeerProcess(const QString& script, const QStringList& args = {}, int timeoutMs = 10000,
                const QString& readyKey = QStringLiteral("PORT"));
    ~PeerProcess(); // closes its input, then ends it if it lingers

    bool ok() const { return m_ready; }
    quint16 port() const { return m_port; }
    // A value the peer announced ("LOG" -> a file name).
    QString value(const QString& key) const { return m_values.value(key); }
    // What the peer wrote on standard error so far (for failure messages).
    QString errors() const;

    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

private:
    std::unique_ptr<QProcess> m_proc;
    quint16 m_port = 0;
    bool m_ready = false;
    QMap<QString, QString> m_values;
};

// A port on 127.0.0.1 with nothing listening on it.
quint16 ClosedPort();

// A server on 127.0.0.1 that takes every connection and never sends a byte
// (a mail server that does not greet); it keeps what the clients send.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    bool ok() const;
    quint16 port() const;
    int connections() const { return m_connections; }
    // Everything the clients sent, in the order it came.
    const QByteArray& received() const { return m_received; }
    // Lets events run until every connection taken has been closed by its
    // client, all it sent read: what received() holds is then all there is.
    // False when one is still open after ms.
    bool WaitUntilClosed(int ms);

    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

private:
    std::unique_ptr<QTcpServer> m_server;
    int m_connections = 0;
    int m_closed = 0;
    QByteArray m_received;
};

} // namespace testenv
