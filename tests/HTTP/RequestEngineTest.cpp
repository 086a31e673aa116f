// The request engine against the local HTTP server: redirection, status
// messages, time-out, cancel, socket errors, cut-off answers, one request at
// a time, release during a wait, and no credentials in messages.
#include <QPointer>
#include <QTimer>

#include "platform/Wait.h"
#include "support/HttpFixture.h"

using namespace httptest;

namespace {
QString absolute(const QString& path)
{
    return QStringLiteral("Location: http://127.0.0.1:{port}") + path;
}
} // namespace

// ---------------------------------------------------------------- redirection

TEST_F(HttpTest, Redirect302ToAbsoluteUrlIsFollowedAndCallersUrlRewritten)
{
    http->setEnableRedirection(true);
    script({{"/start", Route("HTTP/1.1 302 Found", {absolute("/final")}, "moved")},
            {"/final", Route("HTTP/1.1 200 OK", {}, "final page")}});
    QString u = url("/start");
    EXPECT_EQ(http->GetURLData(u), "final page");
    EXPECT_EQ(u, url("/final"));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    EXPECT_EQ(Server().log().size(), 2);
}

TEST_F(HttpTest, ChainOf302MakesExactlyFiveRequestsAndReturnsTheFifthBody)
{
    http->setEnableRedirection(true);
    QJsonObject routes;
    for (int i = 1; i <= 7; ++i)
        routes.insert(QStringLiteral("/c%1").arg(i),
                      Route("HTTP/1.1 302 Found", {absolute(QStringLiteral("/c%1").arg(i + 1))},
                            QStringLiteral("body %1").arg(i)));
    script(routes);
    QString u = url("/c1");
    EXPECT_EQ(http->GetURLData(u), "body 5");
    EXPECT_EQ(u, url("/c6"));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    const QJsonArray log = Server().log();
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log.at(4).toObject().value("target").toString(), "/c5");
}

TEST_F(HttpTest, StatusLineWithoutReasonTextIsStillFollowed)
{
    http->setEnableRedirection(true);
    script({{"/bare", Route("HTTP/1.0 302", {absolute("/done")})}, {"/done", Route("HTTP/1.0 200", {}, "done")}});
    QString u = url("/bare");
    EXPECT_EQ(http->GetURLData(u), "done");
    EXPECT_EQ(u, url("/done"));
}

TEST_F(HttpTest, LocationStartingWithSlashBecomesHttpHostAndPathWithoutThePort)
{
    // Redirection off: the target is only written back, not requested.
    script({{"/rel", Route("HTTP/1.1 302 Found", {"Location: /next?x=1"}, "rel body")}});
    struct Case {
        QString prefix;
        QString expected;
    } cases[] = {
        {"http://127.0.0.1:%1/rel", "http://127.0.0.1/next?x=1"},
        {"http://user:pw@127.0.0.1:%1/rel", "http://user:pw@127.0.0.1/next?x=1"},
    };
    for (const Case& c : cases) {
        QString u = c.prefix.arg(Server().port());
        EXPECT_EQ(http->GetURLData(u), "rel body") << qPrintable(c.prefix);
        EXPECT_EQ(u, c.expected);
    }
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}

TEST_F(HttpTest, RedirectLocationIsFoundByNameInAnyCaseAtTheStartOfALine)
{
    http->setEnableRedirection(true);
    struct Case {
        const char* path;
        QString field;
        bool followed;
    } cases[] = {
        {"/lower", "location: http://127.0.0.1:{port}/final", true},
        {"/upper", "LOCATION:http://127.0.0.1:{port}/final", true},
        {"/blanks", "Location:   http://127.0.0.1:{port}/final  ", true},
        // Not a Location field: the target is empty and nothing can be connected to.
        {"/other", "X-Location: http://127.0.0.1:{port}/final", false},
        {"/noloc", "X-Note: no location here", false},
    };
    for (const Case& c : cases) {
        errors.clear();
        Server().reset();
        script({{c.path, Route("HTTP/1.1 302 Found", {c.field}, "moved")},
                {"/final", Route("HTTP/1.1 200 OK", {}, "final page")}});
        QString u = url(c.path);
        EXPECT_EQ(http->GetURLData(u), c.followed ? "final page" : "") << c.path;
        EXPECT_EQ(u, c.followed ? url("/final") : "") << c.path;
        EXPECT_EQ(errors, c.followed ? QStringList{} : QStringList{"Failed to connect to "}) << c.path;
        EXPECT_EQ(Server().log().size(), c.followed ? 2 : 1) << c.path;
    }
}

TEST_F(HttpTest, OtherStatusesReturnTheBodyWithAMessageOnlyWhenRedirectionIsOn)
{
    script({{"/moved", Route("HTTP/1.1 301 Moved Permanently", {absolute("/final")}, "moved page")},
            {"/missing", Route("HTTP/1.1 404 Not Found", {}, "error page")}});
    struct Case {
        const char* path;
        bool redirection;
        const char* body;
        QStringList messages;
    } cases[] = {
        {"/moved", true, "moved page", {"HTTP Error 301 for 127.0.0.1/moved"}},
        {"/missing", true, "error page", {"HTTP Error 404 for 127.0.0.1/missing"}},
        {"/missing", false, "error page", {}},
        {"/moved", false, "moved page", {}},
    };
    for (const Case& c : cases) {
        errors.clear();
        http->setEnableRedirection(c.redirection);
        EXPECT_EQ(get(c.path), c.body) << c.path << c.redirection;
        EXPECT_EQ(errors, c.messages) << c.path << c.redirection;
    }
    // The 301 was never followed.
    for (const QJsonValue& r : Server().log()) EXPECT_NE(r.toObject().value("target").toString(), "/final");
}

// ---------------------------------------------------------------- answers

TEST_F(HttpTest, AnswersEndByLengthChunksOrClose)
{
    const QString big = QString(5000, 'x') + "end";
    script({{"/len", Route("HTTP/1.1 200 OK", {}, "by length")},
            {"/chunked", Route("HTTP/1.1 200 OK", {}, big, {{"mode", "chunked"}, {"chunk", 1000}})},
            {"/close", Route("HTTP/1.0 200 OK", {}, "until close", {{"length", "none"}})},
            // complete by its length although the server keeps the connection open
            {"/hold", Route("HTTP/1.1 200 OK", {}, "held", {{"mode", "hold"}})}});
    http->setHTTPTimeout(10);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(get("/len"), "by length");
    EXPECT_EQ(get("/chunked"), big);
    EXPECT_EQ(get("/close"), "until close");
    EXPECT_EQ(get("/hold"), "held");
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}

TEST_F(HttpTest, PagesAreTakenOneBytePerCharacter)
{
    script({{"/latin", Route("HTTP/1.1 200 OK", {}, QString::fromLatin1("caf\xe9 \xa0 12\xbd"))}});
    EXPECT_EQ(get("/latin"), QString::fromLatin1("caf\xe9 \xa0 12\xbd"));
    // Bytes 0x80 to 0x9F are the Windows-1252 characters the program's own
    // files store (the five unassigned ones stay as they are).
    script({{"/cp1252", Route("HTTP/1.1 200 OK", {}, QString::fromLatin1("Acme\x92s \x96 \x80 \x81"))}});
    EXPECT_EQ(get("/cp1252"), QString::fromUtf8("Acme\u2019s \u2013 \u20ac \u0081"));
}

TEST_F(HttpTest, AnswerCutShortOrMissingIsAFailedRequest)
{
    script({{"/cut", Route("HTTP/1.1 200 OK", {}, QString(100, 'a'), {{"mode", "truncate"}, {"send", 10}})},
            {"/cutchunk", Route("HTTP/1.1 200 OK", {}, QString(100, 'a'), {{"mode", "chunked"}, {"send", 30}})},
            {"/gone", Route("HTTP/1.1 200 OK", {}, "never", {{"mode", "close"}})}});
    struct Case {
        const char* path;
        bool redirection;
        QString message;
    } cases[] = {
        {"/cut", false, "HTTP connection closed before the whole answer arrived from 127.0.0.1/cut"},
        {"/cut", true, "HTTP connection closed before the whole answer arrived from 127.0.0.1/cut"},
        {"/cutchunk", true, "HTTP connection closed before the whole answer arrived from 127.0.0.1/cutchunk"},
        {"/gone", false, "HTTP connection closed without an answer from 127.0.0.1/gone"},
        {"/gone", true, "HTTP connection closed without an answer from 127.0.0.1/gone"},
    };
    for (const Case& c : cases) {
        errors.clear();
        http->setEnableRedirection(c.redirection);
        EXPECT_EQ(get(c.path), "") << c.path;
        EXPECT_EQ(errors, QStringList{c.message}) << c.path;
    }
}

// ---------------------------------------------------------------- waits ending

TEST_F(HttpTest, TimeoutAgainstAServerThatNeverAnswers)
{
    script({{"/stall", Route("HTTP/1.1 200 OK", {}, "", {{"mode", "stall"}})}});
    http->setHTTPTimeout(2);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(get("/stall"), "");
    const qint64 ms = t.elapsed();
    EXPECT_EQ(errors, QStringList{"HTTP timeout while connecting to 127.0.0.1/stall"});
    // The deadline is the start plus 2 s, to the nearest whole second.
    EXPECT_GE(ms, 1400);
    EXPECT_LE(ms, 3500);
}

TEST_F(HttpTest, ShortTimeoutsAndTheTestTimeScale)
{
    script({{"/stall", Route("HTTP/1.1 200 OK", {}, "", {{"mode", "stall"}})}});
    struct Case {
        qint16 timeout;
        double scale;
        qint64 atMostMs;
    } cases[] = {
        {0, 1.0, 800},   // the deadline is the start rounded to a whole second
        {10, 0.05, 900}, // 10 program seconds at a twentieth of the real time
    };
    for (const Case& c : cases) {
        errors.clear();
        SetTimeScale(c.scale);
        http->setHTTPTimeout(c.timeout);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(get("/stall"), "");
        const qint64 ms = t.elapsed();
        SetTimeScale(1.0);
        EXPECT_LE(ms, c.atMostMs) << c.timeout;
        EXPECT_EQ(errors, QStringList{"HTTP timeout while connecting to 127.0.0.1/stall"});
    }
}

TEST_F(HttpTest, CancelFlagSetFromATimerEndsTheWaitAtOnce)
{
    script({{"/stall", Route("HTTP/1.1 200 OK", {}, "", {{"mode", "stall"}})}});
    http->setHTTPTimeout(40);
    ICHTTP* h = http.get();
    QTimer::singleShot(150, [h] { h->setCancelFlag(true); });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(get("/stall"), "");
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_EQ(errors, QStringList{"User-cancelled HTTP connection"});
}

TEST_F(HttpTest, CancelSetBeforeTheRequestHasNoEffect)
{
    script({{"/page", Route("HTTP/1.1 200 OK", {}, "page")}});
    http->setCancelFlag(true);
    EXPECT_EQ(get("/page"), "page");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HttpTest, PortWithoutListenerGivesConnectionRefusedAtOnce)
{
    QString u = QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedPort());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(http->GetURLData(u), "");
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_EQ(errors, QStringList{"HTTP Winsock Error 61, WSAECONNREFUSED: Connection refused"});
}

TEST_F(HttpTest, EmptyOrUnusableUrlIsAFailedConnect)
{
    struct Case {
        QString url;
        QString message;
    } cases[] = {
        {"", "Failed to connect to "},
        {"not a url", "Failed to connect to not a url"},
        {"gopher://127.0.0.1/x", "Failed to connect to 127.0.0.1/x"},
        {"http://127.0.0.1:99999/x", "Failed to connect to 127.0.0.1/x"},
        {"http://bad host/x", "Failed to connect to /x"},
    };
    for (const Case& c : cases) {
        errors.clear();
        QString u = c.url;
        EXPECT_EQ(http->GetURLData(u), "") << qPrintable(c.url);
        EXPECT_EQ(errors, QStringList{c.message}) << qPrintable(c.url);
    }
}

TEST_F(HttpTest, MessagesNeverShowTheUserNameOrPasswordOfTheUrl)
{
    script({{"/stall", Route("HTTP/1.1 200 OK", {}, "", {{"mode", "stall"}})},
            {"/missing", Route("HTTP/1.1 404 Not Found", {}, "nope")},
            {"/cut", Route("HTTP/1.1 200 OK", {}, QString(50, 'a'), {{"mode", "truncate"}, {"send", 5}})}});
    http->setEnableRedirection(true);
    const QString port = QString::number(Server().port());
    const QStringList urls = {
        "http://alice:s3cret@127.0.0.1:" + port + "/stall",
        "http://alice:s3cret@127.0.0.1:" + port + "/missing",
        "http://alice:s3cret@127.0.0.1:" + port + "/cut",
        "alice:s3cret@nowhere/x",
        "http://alice:s3cret@/x",
        "ftp://alice:s3cret@127.0.0.1/x",
    };
    for (const QString& u0 : urls) {
        // A short wait for the server that never answers.
        http->setHTTPTimeout(u0.endsWith("/stall") ? 0 : 10);
        QString u = u0;
        http->GetURLData(u);
    }
    ASSERT_EQ(errors.size(), urls.size()) << qPrintable(errors.join('\n'));
    for (const QString& m : errors) {
        EXPECT_FALSE(m.contains("alice")) << qPrintable(m);
        EXPECT_FALSE(m.contains("s3cret")) << qPrintable(m);
    }
    // The user name and password went to the server as credentials, not in the target.
    QJsonObject r;
    for (const QJsonValue& v : Server().log())
        if (v.toObject().value("target").toString() == "/missing") r = v.toObject();
    EXPECT_EQ(testenv::LocalHttpServer::header(r, "Authorization"), "Basic " + QByteArray("alice:s3cret").toBase64());
}

// ---------------------------------------------------------------- one request at a time

TEST_F(HttpTest, SecondRequestFromInsideTheWaitIsRefused)
{
    script({{"/slow", Route("HTTP/1.1 200 OK", {}, "outer page", {{"delay", 0.6}})},
            {"/fast", Route("HTTP/1.1 200 OK", {}, "inner page")}});
    ICHTTP* h = http.get();
    QString inner = "unset";
    QString innerUrl = url("/fast");
    QTimer::singleShot(150, [&] {
        inner = h->GetURLData(innerUrl);
    });
    EXPECT_EQ(get("/slow"), "outer page");
    EXPECT_EQ(inner, "");
    EXPECT_EQ(innerUrl, url("/fast"));
    EXPECT_EQ(errors, QStringList{"HTTP request refused: another request is in progress for 127.0.0.1/slow"});
    // The refused request never reached the server.
    const QJsonArray log = Server().log();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.at(0).toObject().value("target").toString(), "/slow");
    // The object serves the next request normally.
    errors.clear();
    EXPECT_EQ(get("/fast"), "inner page");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HttpTest, SecondRequestFromAnErrorHandlerIsRefusedAndTheFirstKeepsItsAnswer)
{
    // The "HTTP Error" message comes after the wait; a handler that starts a
    // request on the same object then must not replace the running one.
    http->setEnableRedirection(true);
    script({{"/missing", Route("HTTP/1.1 404 Not Found", {}, "error page")},
            {"/other", Route("HTTP/1.1 200 OK", {}, "other page")}});
    ICHTTP* h = http.get();
    QStringList inner;
    bool once = false;
    h->OnHTTPError(nullptr, [&](const QString&) {
        if (once) return;
        once = true;
        QString u = url("/other");
        inner << h->GetURLData(u) << h->GetHeader(u) << h->GetLastModifiedDate(u);
    });
    EXPECT_EQ(get("/missing"), "error page");
    EXPECT_EQ(inner, (QStringList{"", "", ""}));
    const QString refused = "HTTP request refused: another request is in progress for 127.0.0.1/missing";
    EXPECT_EQ(errors, (QStringList{"HTTP Error 404 for 127.0.0.1/missing", refused, refused, refused}));
    // The refused requests never reached the server; the object then works as before.
    EXPECT_EQ(Server().log().size(), 1);
    errors.clear();
    EXPECT_EQ(get("/other"), "other page");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HttpTest, ReleasingTheObjectWhileItsWaitIsOnTheStackDoesNotCrash)
{
    script({{"/stall", Route("HTTP/1.1 200 OK", {}, "", {{"mode", "stall"}})}});
    enum Moment { FromTimer, FromErrorHandler };
    for (Moment moment : {FromTimer, FromErrorHandler}) {
        if (!http) {
            http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"));
            ASSERT_TRUE(http);
        }
        ICHTTP* h = http.get();
        QPointer<ICHTTP> watch(h);
        QStringList seen;
        QString u;
        if (moment == FromTimer) {
            h->OnHTTPError(nullptr, [&seen](const QString& m) { seen << m; });
            h->setHTTPTimeout(40);
            QTimer::singleShot(150, [this] { http.reset(); });
            u = url("/stall");
        } else {
            // The owner lets go of the object from its own error handler.
            h->OnHTTPError(nullptr, [this, &seen](const QString& m) {
                seen << m;
                http.reset();
            });
            u = QStringLiteral("http://127.0.0.1:%1/x").arg(ClosedPort());
        }
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(h->GetURLData(u), "");
        EXPECT_LT(t.elapsed(), 2000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull()) << moment;
        EXPECT_FALSE(http);
        // Released from a timer: nothing more reaches the owner; from the
        // error handler: that one message only.
        EXPECT_EQ(seen.size(), moment == FromTimer ? 0 : 1) << qPrintable(seen.join('\n'));
    }
}

// ---------------------------------------------------------------- header requests

TEST_F(HttpTest, GetHeaderReturnsTheResponseHeaderAsReceived)
{
    script({{"/h", Route("HTTP/1.1 200 OK", {"X-Test: yes", "Set-Cookie: a=1", "set-cookie: b=2"}, "hello")}});
    const QString expected = "HTTP/1.1 200 OK\r\nX-Test: yes\r\nSet-Cookie: a=1\r\nset-cookie: b=2\r\n"
                             "Content-Length: 5\r\n";
    EXPECT_EQ(http->GetHeader(url("/h")), expected);
    EXPECT_EQ(Server().log().at(0).toObject().value("method").toString(), "HEAD");
    // An empty URL asks for the current one again.
    EXPECT_EQ(http->GetHeader(), expected);
    EXPECT_EQ(Server().log().size(), 2);
    // After a GET the header of that answer is readable too.
    EXPECT_EQ(get("/h"), "hello");
    EXPECT_EQ(http->HTTPHeader(), expected);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HttpTest, GetLastModifiedDateTakesTheDatePartOfTheField)
{
    script({{"/lm", Route("HTTP/1.1 200 OK", {"Last-Modified: Tue, 15 Nov 1994 08:12:31 GMT"})},
            {"/lower", Route("HTTP/1.1 200 OK", {"last-modified: Wed, 16 Nov 1994 01:02:03 GMT"})},
            {"/noblank", Route("HTTP/1.1 200 OK", {"LAST-MODIFIED:Thu, 17 Nov 1994 04:05:06 GMT"})},
            // Another field whose name ends the same way comes first: not taken.
            {"/prefixed", Route("HTTP/1.1 200 OK", {"X-Last-Modified: Fri, 01 Jan 1999 00:00:00 GMT",
                                                    "Last-Modified: Sat, 02 Jan 1999 00:00:00 GMT"})},
            {"/nogmt", Route("HTTP/1.1 200 OK", {"Last-Modified: Tue, 15 Nov 1994 08:12:31 UTC"})},
            {"/none", Route("HTTP/1.1 200 OK", {"X-Other: 1"})}});
    EXPECT_EQ(http->GetLastModifiedDate(url("/lm")), " 15 Nov 1994 08:12:31 ");
    EXPECT_EQ(http->GetLastModifiedDate(url("/lower")), " 16 Nov 1994 01:02:03 ");
    EXPECT_EQ(http->GetLastModifiedDate(url("/noblank")), " 17 Nov 1994 04:05:06 ");
    EXPECT_EQ(http->GetLastModifiedDate(url("/prefixed")), " 02 Jan 1999 00:00:00 ");
    EXPECT_EQ(http->GetLastModifiedDate(url("/nogmt")), "");
    EXPECT_EQ(http->GetLastModifiedDate(url("/none")), "");
    EXPECT_EQ(http->GetLastModifiedDate(QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort())), "");
    EXPECT_EQ(errors, QStringList{"HTTP Winsock Error 61, WSAECONNREFUSED: Connection refused"});
}
