// The cookie jar: its rules on its own (created by name), and through
// requests to the local server.
#include <stdexcept>

#include "HTTP/ICookies.h"
#include "support/HttpFixture.h"

using namespace httptest;

namespace {
class CookieJarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        jar = com::CreateObject<ICookies>(QStringLiteral("Weblane.Cookies"), &why);
        ASSERT_TRUE(jar) << qPrintable(why);
        jar->OnCookieRejected(nullptr, [this](const QString& n, const QString& v, const QString& d, const QString& p) {
            rejected << QStringList{n, v, d, p}.join('|');
        });
    }
    // The request the jar judges against, then the answer's header.
    bool receive(const QString& host, const QString& path, const QString& header)
    {
        jar->setRequestHostName(host);
        jar->setRequestURL(path);
        return jar->GetCookies(header);
    }
    QString sendTo(const QString& host, const QString& path = "/")
    {
        jar->setRequestHostName(host);
        jar->setRequestURL(path);
        return jar->SendCookies();
    }

    QStringList rejected;
    com::ComPtr<ICookies> jar;
};
} // namespace

TEST_F(CookieJarTest, CookieWithoutAttributesBelongsToTheHostAndRootPath)
{
    EXPECT_TRUE(receive("H", "/q", "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\n"));
    ASSERT_EQ(jar->Count(), 1);
    EXPECT_EQ(jar->Item(1)->Domain(), "H");
    EXPECT_EQ(jar->Item(1)->Path(), "/");
    EXPECT_EQ(sendTo("H", "/anything"), "Cookie: a=1\r\n");
}

TEST_F(CookieJarTest, AcceptanceRulesOfTheJar)
{
    struct Case {
        const char* name;
        QString header;
        QString requestPath;
        bool accepted;
        QString path; // of the stored cookie
    } cases[] = {
        {"path within the request path", "Set-Cookie: a=1;path=/q", "/q?s=X", true, "/q"},
        {"path not in the request path", "Set-Cookie: a=1;path=/q", "/news", false, ""},
        {"domain with a leading dot", "Set-Cookie: a=1;domain=.H", "/", false, ""},
        {"attribute after a blank is ignored", "Set-Cookie: a=1; path=/q", "/news", true, "/"},
        {"bare secure flag ignored", "Set-Cookie: a=1;secure", "/", true, "/"},
        {"value holding a line feed", "Set-Cookie: a=1\nInjected: x", "/", false, ""},
        {"no equals sign", "Set-Cookie: novalue", "/", false, ""},
    };
    for (const Case& c : cases) {
        jar->Clear();
        rejected.clear();
        EXPECT_TRUE(receive("H", c.requestPath, c.header)) << c.name;
        EXPECT_EQ(jar->Count(), c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(rejected.size(), c.accepted ? 0 : 1) << c.name;
        if (c.accepted && jar->Count() == 1) {
            EXPECT_EQ(jar->Item(1)->Path(), c.path) << c.name;
        }
    }
}

TEST_F(CookieJarTest, RejectedEventCarriesNameValueDomainAndPath)
{
    receive("H", "/news", "Set-Cookie: a=1;path=/q");
    EXPECT_EQ(rejected, QStringList{"a|1|H|/q"});
}

TEST_F(CookieJarTest, SameNameHostAndPathUpdatesInPlace)
{
    receive("H", "/", "Set-Cookie: a=1\r\n");
    receive("H", "/", "Set-Cookie: b=1\r\n");
    receive("H", "/", "Set-Cookie: a=2;comment=again\r\n");
    ASSERT_EQ(jar->Count(), 2);
    EXPECT_EQ(jar->Item(1)->CookieName(), "a");
    EXPECT_EQ(jar->Item(1)->CookieValue(), "2");
    EXPECT_EQ(jar->Item(1)->Comment(), "again");
    EXPECT_EQ(sendTo("H"), "Cookie: a=2; b=1\r\n");
}

TEST_F(CookieJarTest, The301stCookiePushesOutTheOldest)
{
    for (int i = 1; i <= 301; ++i) receive("H", "/", QStringLiteral("Set-Cookie: c%1=%1").arg(i));
    EXPECT_EQ(jar->Count(), 300);
    EXPECT_EQ(jar->Item(1)->CookieName(), "c2");
    EXPECT_EQ(jar->Item(300)->CookieName(), "c301");
}

TEST_F(CookieJarTest, TwoSetCookieFieldsInAnyCaseAreBothTaken)
{
    EXPECT_TRUE(receive("H", "/", "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nset-COOKIE: b=2\r\n"));
    EXPECT_EQ(jar->Count(), 2);
    // True even when every cookie is refused.
    EXPECT_TRUE(receive("H", "/x", "Set-Cookie: c=1;path=/q\r\nSet-Cookie: d=1;domain=other\r\n"));
    EXPECT_EQ(rejected.size(), 2);
    EXPECT_FALSE(receive("H", "/", "HTTP/1.1 200 OK\r\nX-Other: 1\r\n"));
    // Only a line that starts with the name is a Set-Cookie field.
    EXPECT_FALSE(receive("H", "/", "HTTP/1.1 200 OK\r\nX-Set-Cookie: e=1\r\nX-Note: set-cookie: f=1\r\n"));
    EXPECT_EQ(jar->Count(), 2);
}

TEST_F(CookieJarTest, CookiesGoOnlyToTheirOwnHost)
{
    receive("H", "/", "Set-Cookie: a=1;expires=Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(sendTo("H"), "Cookie: a=1\r\n"); // an expiry in the past changes nothing
    EXPECT_EQ(sendTo("sub.H"), "");
    EXPECT_EQ(sendTo("h"), "");
    EXPECT_EQ(sendTo("other"), "");
}

TEST_F(CookieJarTest, CookieWithLineBreakIsNeverSent)
{
    jar->Add("bad\r\nX-Injected: 1", "v", "", "H", "", "/", "", "", "");
    jar->Add("good", "v\nw", "", "H", "", "/", "", "", "");
    jar->Add("ok", "1", "", "H", "", "/", "", "", "");
    EXPECT_EQ(sendTo("H"), "Cookie: ok=1\r\n");
}

TEST_F(CookieJarTest, CollectionErrorsGoToTheCaller)
{
    jar->Add("a", "1", "", "H", "", "/", "", "", "", "key");
    EXPECT_THROW(jar->Add("b", "1", "", "H", "", "/", "", "", "", "KEY"), std::invalid_argument);
    EXPECT_EQ(jar->Item("Key")->CookieName(), "a");
    EXPECT_THROW(jar->Item(2), std::out_of_range);
    EXPECT_THROW(jar->Item("missing"), std::out_of_range);
    EXPECT_THROW(jar->Remove(0), std::out_of_range);
    EXPECT_THROW(jar->Update(5, "", "", "", "", "", "", "", "", ""), std::out_of_range);
    jar->Remove("key");
    EXPECT_EQ(jar->Count(), 0);
}

TEST_F(CookieJarTest, CookieObjectsNumberThemselvesAndFormatTheirText)
{
    auto a = com::CreateObject<ICCookie>(QStringLiteral("Weblane.CCookie"));
    auto b = com::CreateObject<ICCookie>(QStringLiteral("Weblane.CCookie"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->ClassDebugID(), a->ClassDebugID() + 1);
    a->setCookieName("n");
    a->setCookieValue("v");
    a->setPath("/p");
    a->setDomain("H");
    EXPECT_EQ(a->CreateCookie(), "n=v;$Path=/p;$Domain=H");
}

// ---------------------------------------------------------------- through requests

TEST_F(HttpTest, CookiesSetByAnAnswerAreSentBackToTheSameHostOnly)
{
    http->setEnableCookies(true);
    script({{"/set", Route("HTTP/1.1 200 OK", {"Set-Cookie: a=1", "set-cookie: b=2;path=/"}, "set")},
            {"/echo", Route("HTTP/1.1 200 OK", {}, "echo")}});
    EXPECT_EQ(get("/set"), "set");
    EXPECT_EQ(get("/echo"), "echo");
    // The same server under another host name gets none of them.
    QString other = QStringLiteral("http://localhost:%1/echo").arg(Server().port());
    EXPECT_EQ(http->GetURLData(other), "echo");
    const QJsonArray log = Server().log();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(testenv::LocalHttpServer::header(log.at(0).toObject(), "Cookie"), "");
    EXPECT_EQ(testenv::LocalHttpServer::header(log.at(1).toObject(), "Cookie"), "a=1; b=2");
    EXPECT_EQ(testenv::LocalHttpServer::header(log.at(2).toObject(), "Cookie"), "");
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}

TEST_F(HttpTest, NothingIsStoredOrSentWithCookiesOff)
{
    script({{"/set", Route("HTTP/1.1 200 OK", {"Set-Cookie: a=1"}, "set")},
            {"/echo", Route("HTTP/1.1 200 OK", {}, "echo")}});
    EXPECT_EQ(get("/set"), "set");
    EXPECT_EQ(get("/echo"), "echo");
    http->setEnableCookies(true);
    EXPECT_EQ(get("/echo"), "echo");
    for (const QJsonValue& r : Server().log())
        EXPECT_EQ(testenv::LocalHttpServer::header(r.toObject(), "Cookie"), "");
}

TEST_F(HttpTest, EachRequestOfARedirectionChainSendsTheCookiesOfItsOwnHost)
{
    http->setEnableCookies(true);
    http->setEnableRedirection(true);
    // Header names as servers and proxies send them: in any letter case.
    for (const QStringList& fields : {QStringList{"Set-Cookie: session=42", "Location: http://127.0.0.1:{port}/home"},
                                      QStringList{"set-cookie: session=42", "location: http://127.0.0.1:{port}/home"},
                                      QStringList{"SET-COOKIE:session=42", "LOCATION:http://127.0.0.1:{port}/home"}}) {
        http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"));
        ASSERT_TRUE(http);
        http->OnHTTPError(nullptr, [this](const QString& m) { errors << m; });
        http->setEnableCookies(true);
        http->setEnableRedirection(true);
        Server().reset();
        script({{"/login", Route("HTTP/1.1 302 Found", fields)}, {"/home", Route("HTTP/1.1 200 OK", {}, "home")}});
        EXPECT_EQ(get("/login"), "home") << qPrintable(fields.join(", "));
        const QJsonArray log = Server().log();
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(testenv::LocalHttpServer::header(log.at(1).toObject(), "Cookie"), "session=42");
        EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    }
}
