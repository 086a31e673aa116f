/*
 * Starts the scripted peers as child processes and reads their "KEY value" announcements until the
 * line that marks them ready. The destructor stops them by closing their input, then terminates
 * and kills them if needed. ClosedPort and SilentServer give tests a refused port and a server
 * that never answers, using Qt's TCP classes.
 */
#include "support/PeerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

#include "platform/Wait.h"
#include "support/TestEnv.h"

namespace testenv {

PeerProcess::PeerProcess(const QString& script, const QStringList& args, int timeoutMs, const QString& readyKey)
    : m_proc(std::make_unique<QProcess>())
{
    m_proc->setProgram(QStringLiteral("/usr/bin/python3"));
    // -u keeps Python's output unbuffered, so each announcement arrives as soon as it is printed.
    m_proc->setArguments(QStringList{QStringLiteral("-u"), QDir(PeersDir()).filePath(script)} + args);
    m_proc->start();
    if (!m_proc->waitForStarted(timeoutMs)) return;
    QElapsedTimer t;
    t.start();
    QByteArray pending;
    while (t.elapsed() < timeoutMs) {
        // Each pass waits only for the time left; a peer that has exited or wrote a FAILED line
        // ends the wait.
        if (!m_proc->canReadLine() && !m_proc->waitForReadyRead(static_cast<int>(qMax<qint64>(1, timeoutMs - t.elapsed()))))
            if (m_proc->state() != QProcess::Running) return;
        while (m_proc->canReadLine()) {
            const QString line = QString::fromUtf8(m_proc->readLine()).trimmed();
            const QString key = line.section(' ', 0, 0);
            const QString value = line.section(' ', 1);
            m_values.insert(key, value);
            if (key == QLatin1String("FAILED")) return;
        }
        // The ready line comes after any other announcement.
        if (m_values.contains(readyKey)) {
            m_port = static_cast<quint16>(m_values.value(QStringLiteral("PORT")).toUInt());
            // With the default readyKey the peer counts as ready only with a nonzero port, so
            // "PORT 0" or a PORT without a number leaves ok() false.
            m_ready = readyKey != QLatin1String("PORT") || m_port > 0;
            return;
        }
    }
}

PeerProcess::~PeerProcess()
{
    if (!m_proc || m_proc->state() == QProcess::NotRunning) return;
    m_proc->closeWriteChannel();
    // The peer gets five seconds to leave after its input closes, then two more after terminate
    // before kill.
    if (!m_proc->waitForFinished(5000)) {
        m_proc->terminate();
        if (!m_proc->waitForFinished(2000)) {
            m_proc->kill();
            m_proc->waitForFinished(2000);
        }
    }
}

QString PeerProcess::errors() const
{
    return m_proc ? QString::fromUtf8(m_proc->readAllStandardError()) : QString();
}

quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

SilentServer::SilentServer() : m_server(std::make_unique<QTcpServer>())
{
    m_server->listen(QHostAddress::LocalHost, 0);
    QObject::connect(m_server.get(), &QTcpServer::newConnection, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            ++m_connections;
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] { m_received += s->readAll(); });
            QObject::connect(s, &QTcpSocket::disconnected, [this, s] {
                // Bytes still buffered at disconnect are read here, so received() misses none.
                m_received += s->readAll();
                ++m_closed;
            });
        }
    });
}

SilentServer::~SilentServer() = default;

bool SilentServer::WaitUntilClosed(int ms)
{
    // With no connections taken this is true at once.
    return WaitUntil(MonotonicMs() + ms, [this] { return m_closed >= m_connections; });
}

bool SilentServer::ok() const
{
    return m_server->isListening();
}

quint16 SilentServer::port() const
{
    return m_server->serverPort();
}

} // namespace testenv
