#include "support/PeerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

#include "support/TestEnv.h"

namespace testenv {

PeerProcess::PeerProcess(const QString& script, const QStringList& args, int timeoutMs, const QString& readyKey)
    : m_proc(std::make_unique<QProcess>())
{
    m_proc->setProgram(QStringLiteral("/usr/bin/python3"));
    m_proc->setArguments(QStringList{QStringLiteral("-u"), QDir(PeersDir()).filePath(script)} + args);
    m_proc->start();
    if (!m_proc->waitForStarted(timeoutMs)) return;
    QElapsedTimer t;
    t.start();
    QByteArray pending;
    while (t.elapsed() < timeoutMs) {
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
            m_ready = readyKey != QLatin1String("PORT") || m_port > 0;
            return;
        }
    }
}

PeerProcess::~PeerProcess()
{
    if (!m_proc || m_proc->state() == QProcess::NotRunning) return;
    m_proc->closeWriteChannel();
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

LocalHttpServer::LocalHttpServer() : m_peer(QStringLiteral("http_server.py")) {}

QString LocalHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

QByteArray LocalHttpServer::control(const QByteArray& method, const QByteArray& path, const QByteArray& body)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port());
    if (!s.waitForConnected(3000)) return QByteArray();
    s.write(method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    s.waitForBytesWritten(3000);
    QByteArray in;
    while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(3000)) in += s.readAll();
    in += s.readAll();
    const int end = in.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : in.mid(end + 4);
}

bool LocalHttpServer::script(const QJsonObject& routes)
{
    return control("POST", "/__script", QJsonDocument(routes).toJson(QJsonDocument::Compact)) == "ok";
}

bool LocalHttpServer::reset()
{
    return control("POST", "/__reset", QByteArray()) == "ok";
}

QJsonArray LocalHttpServer::log()
{
    return QJsonDocument::fromJson(control("GET", "/__log", QByteArray())).array();
}

QString LocalHttpServer::header(const QJsonObject& request, const QString& name)
{
    for (const QJsonValue& h : request.value(QStringLiteral("headers")).toArray()) {
        const QJsonArray pair = h.toArray();
        if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0) return pair.at(1).toString();
    }
    return QString();
}

namespace {
std::unique_ptr<LocalHttpServer>& sharedServerSlot()
{
    static std::unique_ptr<LocalHttpServer> server;
    return server;
}

class SharedServerEnvironment : public ::testing::Environment {
public:
    void TearDown() override { sharedServerSlot().reset(); }
};
} // namespace

LocalHttpServer& SharedHttpServer()
{
    static const bool registered = [] {
        ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment);
        return true;
    }();
    (void)registered;
    if (!sharedServerSlot()) sharedServerSlot() = std::make_unique<LocalHttpServer>();
    return *sharedServerSlot();
}

quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace testenv
