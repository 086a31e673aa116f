#pragma once
// The local HTTP server of the tests (tests/peers/http_server.py): routes
// scripted by the test, a log of the requests it saw.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "support/PeerProcess.h"

namespace testenv {

// The scriptable HTTP server of tests/peers/http_server.py (see there for
// the routes it understands).
class LocalHttpServer {
public:
    LocalHttpServer();

    bool ok() const { return m_peer.ok(); }
    quint16 port() const { return m_peer.port(); }
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString& path) const;
    // Adds or replaces routes: {"/path": {"status": ..., "headers": [...], "body": ...}}.
    bool script(const QJsonObject& routes);
    // Forgets every route and the request log.
    bool reset();
    // Server settings: {"idle": seconds a kept-alive connection may sit unused}.
    bool configure(const QJsonObject& settings);
    // The requests seen since the last reset, oldest first: objects with
    // method, target, version, request_line and headers ([name, value] pairs).
    QJsonArray log();
    // The targets of those requests, oldest first.
    QStringList targets();
    // The value of one header of a logged request (first match, any case).
    static QString header(const QJsonObject& request, const QString& name);

private:
    QByteArray control(const QByteArray& method, const QByteArray& path, const QByteArray& body);
    PeerProcess m_peer;
};

// The test program's one local HTTP server: started on first use, stopped
// after the last test while the application still exists.
LocalHttpServer& SharedHttpServer();

} // namespace testenv
