/*
 * Drives the scripted HTTP server peer through reserved paths on the server itself: routes are
 * posted to /__script, state is cleared with /__reset, settings are posted to /__config and the
 * requests seen are read back from /__log as JSON. One server is shared by the whole test program;
 * it is made on first use and destroyed by a googletest environment when all tests end.
 */
#include "support/LocalHttpServer.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

namespace testenv {

LocalHttpServer::LocalHttpServer() : m_peer(QStringLiteral("http_server.py")) {}

QString LocalHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

QByteArray LocalHttpServer::control(const QByteArray& method, const QByteArray& path, const QByteArray& body)
{
    // Each control request uses a new connection that the server closes; the body after the blank
    // line is returned, and an empty result, from no connection or no header end, makes script,
    // reset and configure report false.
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

bool LocalHttpServer::configure(const QJsonObject& settings)
{
    return control("POST", "/__config", QJsonDocument(settings).toJson(QJsonDocument::Compact)) == "ok";
}

QJsonArray LocalHttpServer::log()
{
    return QJsonDocument::fromJson(control("GET", "/__log", QByteArray())).array();
}

QStringList LocalHttpServer::targets()
{
    QStringList out;
    for (const QJsonValue& r : log()) out << r.toObject().value(QStringLiteral("target")).toString();
    return out;
}

QString LocalHttpServer::header(const QJsonObject& request, const QString& name)
{
    for (const QJsonValue& h : request.value(QStringLiteral("headers")).toArray()) {
        const QJsonArray pair = h.toArray();
        // Header names match without regard to case and the first pair wins; the log stores each
        // header as a [name, value] array.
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
    // Registered once; googletest owns the environment, and its TearDown frees the server after
    // the last test.
    static const bool registered = [] {
        ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment);
        return true;
    }();
    (void)registered;
    if (!sharedServerSlot()) sharedServerSlot() = std::make_unique<LocalHttpServer>();
    return *sharedServerSlot();
}

} // namespace testenv
