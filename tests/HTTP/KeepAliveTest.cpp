// Connections kept alive between the requests of one object: reused while
// the server keeps them, replaced when the server has closed them, when the
// proxy settings change or after an idle time, and a request retried on a
// new connection only when not one byte of its answer had come.
#include <QTcpSocket>
#include <QTimer>

#include "platform/Wait.h"
#include "support/HttpFixture.h"

using namespace httptest;

namespace {
struct Seen {
    QString target;
    int conn;
    bool dropped;
};

QList<Seen> seen()
{
    QList<Seen> out;
    for (const QJsonValue& v : Server().log()) {
        const QJsonObject r = v.toObject();
        out.append({r.value("target").toString(), r.value("conn").toInt(), r.value("dropped").toBool()});
    }
    return out;
}

void pause(int ms)
{
    WaitUntil(MonotonicMs() + ms, {});
}
} // namespace

TEST_F(HttpTest, RequestsOfOneObjectShareOneConnection)
{
    script({{"/a", Route("HTTP/1.1 200 OK", {}, "page a")},
            {"/chunked", Route("HTTP/1.1 200 OK", {}, QString(3000, 'c'), {{"mode", "chunked"}, {"chunk", 500}})}});
    EXPECT_EQ(get("/a"), "page a");
    EXPECT_EQ(get("/chunked"), QString(3000, 'c'));
    EXPECT_EQ(http->GetHeader(url("/a")).left(15), "HTTP/1.1 200 OK");
    EXPECT_EQ(get("/a"), "page a");
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    const QList<Seen> log = seen();
    ASSERT_EQ(log.size(), 4);
    for (const Seen& s : log) EXPECT_EQ(s.conn, log.first().conn) << qPrintable(s.target);
    // Nothing in the requests asks the server to close.
    for (const QJsonValue& r : Server().log())
        EXPECT_EQ(testenv::LocalHttpServer::header(r.toObject(), "Connection"), "");
}

TEST_F(HttpTest, AnswersThatEndTheConnectionAreNotFollowedOnIt)
{
    // The server says it closes, answers as HTTP/1.0, or has no length: the
    // next request goes on a new connection.
    script({{"/close", Route("HTTP/1.1 200 OK", {"Connection: close"}, "x")},
            {"/old", Route("HTTP/1.0 200 OK", {}, "y")},
            {"/nolength", Route("HTTP/1.1 200 OK", {}, "z", {{"length", "none"}})},
            {"/a", Route("HTTP/1.1 200 OK", {}, "a")}});
    for (const char* path : {"/close", "/a", "/old", "/a", "/nolength", "/a"}) get(path);
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    const QList<Seen> log = seen();
    ASSERT_EQ(log.size(), 6);
    for (int i : {1, 3, 5}) EXPECT_NE(log[i].conn, log[i - 1].conn) << i;
}

TEST_F(HttpTest, KeptConnectionClosedByTheServerBeforeAnsweringIsRetriedOnceOnANewOne)
{
    // The classic race: the server closes the kept connection just as the
    // next request goes out, without answering it.
    script({{"/a", Route("HTTP/1.1 200 OK", {}, "page a")},
            {"/b", Route("HTTP/1.1 200 OK", {}, "page b", {{"fresh", true}})}});
    EXPECT_EQ(get("/a"), "page a");
    EXPECT_EQ(get("/b"), "page b");
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    const QList<Seen> log = seen();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[1].target, "/b");
    EXPECT_TRUE(log[1].dropped);
    EXPECT_EQ(log[1].conn, log[0].conn);
    EXPECT_EQ(log[2].target, "/b");
    EXPECT_FALSE(log[2].dropped);
    EXPECT_NE(log[2].conn, log[0].conn);
    // The server closing a connection it had marked to close after one
    // answer (no "Connection: close" said) is found the same way.
    script({{"/drop", Route("HTTP/1.1 200 OK", {}, "dropped after", {{"drop", true}})}});
    EXPECT_EQ(get("/drop"), "dropped after");
    EXPECT_EQ(get("/a"), "page a");
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}

TEST_F(HttpTest, RequestWhoseAnswerHadStartedIsNeverSentAgain)
{
    struct Case {
        const char* path;
        int timesSeen;
        QString message;
    } cases[] = {
        {"/cut", 1, "HTTP connection closed before the whole answer arrived from 127.0.0.1/cut"},
        // Not a byte of an answer: one more try on a new connection, which
        // fails the same way and is not tried again.
        {"/gone", 2, "HTTP connection closed without an answer from 127.0.0.1/gone"},
    };
    for (const Case& c : cases) {
        Server().reset();
        script({{"/a", Route("HTTP/1.1 200 OK", {}, "page a")},
                {"/cut", Route("HTTP/1.1 200 OK", {}, QString(100, 'x'), {{"mode", "truncate"}, {"send", 10}})},
                {"/gone", Route("HTTP/1.1 200 OK", {}, "never", {{"mode", "close"}})}});
        errors.clear();
        EXPECT_EQ(get("/a"), "page a");
        EXPECT_EQ(get(c.path), "") << c.path;
        EXPECT_EQ(errors, QStringList{c.message});
        int times = 0;
        for (const Seen& s : seen()) times += s.target == c.path;
        EXPECT_EQ(times, c.timesSeen) << c.path;
    }
}

TEST_F(HttpTest, NewConnectionAfterTheServerClosedAnIdleOne)
{
    ASSERT_TRUE(Server().configure({{"idle", 0.2}}));
    script({{"/a", Route("HTTP/1.1 200 OK", {}, "page a")}});
    EXPECT_EQ(get("/a"), "page a");
    pause(600);
    EXPECT_EQ(get("/a"), "page a");
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    const QList<Seen> log = seen();
    ASSERT_EQ(log.size(), 2);
    EXPECT_NE(log[1].conn, log[0].conn);
}

TEST_F(HttpTest, NewConnectionAfterAnIdleTimeOrAProxyChange)
{
    script({{"/a", Route("HTTP/1.1 200 OK", {}, "page a")}});
    // Idle longer than the client keeps a connection (shortened by the time scale).
    EXPECT_EQ(get("/a"), "page a");
    SetTimeScale(0.01);
    pause(400);
    EXPECT_EQ(get("/a"), "page a");
    SetTimeScale(1.0);
    // The local server also answers requests in proxy form: through it as
    // the proxy, then directly again.
    http->setProxyAddress("127.0.0.1");
    http->setHTTPPort(Server().port());
    http->setUseProxy(true);
    EXPECT_EQ(get("/a"), "page a");
    http->setUseProxy(false);
    EXPECT_EQ(get("/a"), "page a");
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    const QList<Seen> log = seen();
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[2].target.startsWith("http://")) << qPrintable(log[2].target);
    for (int i = 1; i < 4; ++i) EXPECT_NE(log[i].conn, log[i - 1].conn) << i;
}

TEST_F(HttpTest, TimeoutAndCancelOnAKeptConnectionBehaveAsOnANewOne)
{
    script({{"/a", Route("HTTP/1.1 200 OK", {}, "page a")},
            {"/stall", Route("HTTP/1.1 200 OK", {}, "", {{"mode", "stall"}})}});
    EXPECT_EQ(get("/a"), "page a");
    http->setHTTPTimeout(0);
    EXPECT_EQ(get("/stall"), "");
    EXPECT_EQ(errors, QStringList{"HTTP timeout while connecting to 127.0.0.1/stall"});
    http->setHTTPTimeout(40);
    EXPECT_EQ(get("/a"), "page a");
    errors.clear();
    ICHTTP* h = http.get();
    QTimer::singleShot(150, [h] { h->setCancelFlag(true); });
    EXPECT_EQ(get("/stall"), "");
    EXPECT_EQ(errors, QStringList{"User-cancelled HTTP connection"});
    // The abandoned connections are not used again.
    errors.clear();
    EXPECT_EQ(get("/a"), "page a");
    EXPECT_TRUE(errors.isEmpty());
    // The server logs each connection's requests in their order, but an
    // abandoned request may be logged after the next one on a new connection.
    const QList<Seen> log = seen();
    ASSERT_EQ(log.size(), 5);
    QList<Seen> pages, stalls;
    for (const Seen& s : log) (s.target.endsWith("/stall") ? stalls : pages).append(s);
    ASSERT_EQ(pages.size(), 3);
    ASSERT_EQ(stalls.size(), 2);
    EXPECT_EQ(stalls[0].conn, pages[0].conn);
    EXPECT_NE(pages[1].conn, stalls[0].conn);
    EXPECT_NE(pages[2].conn, stalls[1].conn);
}

TEST_F(HttpTest, FinishedConnectionsAreClosedSoonAndAtOnceWhenTheObjectGoes)
{
    // A server of the test's own that never closes a connection: whatever
    // ends one is the client closing it.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> conns;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            conns << s;
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                if (s->readAll().endsWith("\r\n\r\n"))
                    s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1\r\n\r\nx");
            });
        }
    });
    const QString address = QStringLiteral("http://127.0.0.1:%1/p").arg(server.serverPort());
    auto stillOpen = [&] {
        int n = 0;
        for (QTcpSocket* s : conns) n += s->state() == QAbstractSocket::ConnectedState;
        return n;
    };
    // One after another, then none: every connection ends soon after its answer.
    for (int i = 0; i < 3; ++i) {
        QString u = address;
        EXPECT_EQ(http->GetURLData(u), "x");
    }
    EXPECT_TRUE(WaitUntil(MonotonicMs() + 2000, [&] { return conns.size() == 3 && stillOpen() == 0; }))
        << stillOpen() << " of " << conns.size() << " still open";
    // The object released right after an answer: its connection ends with it,
    // without waiting for an event.
    QString u = address;
    EXPECT_EQ(http->GetURLData(u), "x");
    ASSERT_EQ(conns.size(), 4);
    http.reset();
    EXPECT_TRUE(conns.last()->waitForDisconnected(2000));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}
