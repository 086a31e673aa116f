#pragma once
// Shared fixture of the HTTP tests: one scriptable local HTTP server for the
// whole test program, and a fresh CHTTP created by name for every test, whose
// HTTPError messages are collected.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTcpServer>
#include <gtest/gtest.h>

#include "HTTP/ICHTTP.h"
#include "platform/ClassRegistry.h"
#include "support/LocalHttpServer.h"

namespace httptest {

// The server, started on first use and stopped when the program ends.
testenv::LocalHttpServer& Server();

// One route of the server: status line, header lines, body and extras
// (mode, send, delay, length, repeat, chunk).
QJsonObject Route(const QString& status, const QStringList& headers = {}, const QString& body = QString(),
                  const QJsonObject& extra = {});

// A port on 127.0.0.1 with nothing listening on it.
quint16 ClosedPort();

// The library's traffic window text, empty when it is not loaded.
QString TrafficText();
bool TrafficWindowLoaded();

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds routes to the server (fails the test when the server refuses).
    void script(const QJsonObject& routes);
    QString url(const QString& path) const { return Server().url(path); }
    // GetURLData on a copy of the URL (the copy receives any rewrite).
    QString get(const QString& path);
    QString getUrl(QString& fullUrl);

    QStringList errors; // every HTTPError, in order
    com::ComPtr<ICHTTP> http;
};

} // namespace httptest
