// Requests through a real HTTP proxy (Debian's tinyproxy), and the proxy
// switch rules: the transport uses the proxy exactly when UseProxy is true.
#include <QFile>
#include <functional>
#include <vector>
#include <memory>

#include "support/HttpFixture.h"

using namespace httptest;

namespace {
class ProxyTest : public HttpTest {
protected:
    static void SetUpTestSuite() { s_proxy = std::make_unique<testenv::PeerProcess>(QStringLiteral("tinyproxy_run.py")); }
    static void TearDownTestSuite() { s_proxy.reset(); }

    void SetUp() override
    {
        HttpTest::SetUp();
        ASSERT_TRUE(s_proxy && s_proxy->ok()) << "tinyproxy did not start: " << qPrintable(s_proxy->errors());
        script({{"/p", Route("HTTP/1.1 200 OK", {}, "through")}});
    }

    static QString proxyLog()
    {
        QFile f(s_proxy->value(QStringLiteral("LOG")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static bool viaProxy(const QJsonValue& request)
    {
        return testenv::LocalHttpServer::header(request.toObject(), "Via").contains("tinyproxy");
    }

    static std::unique_ptr<testenv::PeerProcess> s_proxy;
};
std::unique_ptr<testenv::PeerProcess> ProxyTest::s_proxy;
} // namespace

TEST_F(ProxyTest, ProxyReceivesTheAbsoluteFormRequestAndThePageComesBack)
{
    http->setProxyAddress("127.0.0.1");
    http->setUseProxy(true);
    http->setHTTPPort(static_cast<int>(s_proxy->port()));
    EXPECT_EQ(get("/p"), "through");
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    EXPECT_TRUE(proxyLog().contains(QStringLiteral("GET http://127.0.0.1:%1/p HTTP/1.1").arg(Server().port())))
        << qPrintable(proxyLog());
    const QJsonArray log = Server().log();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(viaProxy(log.at(0)));
}

TEST_F(ProxyTest, AnyOrderOfAssignmentUsesTheProxyExactlyWhenTheSwitchIsOn)
{
    const int port = s_proxy->port();
    using Step = std::function<void(ICHTTP*)>;
    const Step address = [](ICHTTP* h) { h->setProxyAddress("127.0.0.1"); };
    const Step on = [](ICHTTP* h) { h->setUseProxy(true); };
    const Step portStep = [port](ICHTTP* h) { h->setHTTPPort(port); };
    const std::vector<std::vector<Step>> orders = {
        {address, on, portStep}, {on, portStep, address}, {portStep, address, on}, {on, address, portStep}};
    for (const auto& order : orders) {
        Server().reset();
        script({{"/p", Route("HTTP/1.1 200 OK", {}, "through")}});
        auto h = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"));
        ASSERT_TRUE(h);
        for (const Step& s : order) s(h.get());
        EXPECT_EQ(h->HTTPPort(), port);
        EXPECT_EQ(h->ProxyAddress(), "127.0.0.1");
        QString u = url("/p");
        EXPECT_EQ(h->GetURLData(u), "through");
        ASSERT_EQ(Server().log().size(), 1);
        EXPECT_TRUE(viaProxy(Server().log().at(0)));
    }
}

TEST_F(ProxyTest, SwitchingTheProxyOffGoesDirectAgain)
{
    http->setProxyAddress("127.0.0.1");
    http->setUseProxy(true);
    http->setHTTPPort(static_cast<int>(s_proxy->port()));
    EXPECT_EQ(get("/p"), "through");
    http->setUseProxy(false);
    EXPECT_EQ(http->HTTPPort(), 80);
    EXPECT_EQ(http->ProxyAddress(), "");
    EXPECT_EQ(get("/p"), "through");
    // Setting the address again while off changes nothing.
    http->setProxyAddress("127.0.0.1");
    EXPECT_EQ(get("/p"), "through");
    const QJsonArray log = Server().log();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(viaProxy(log.at(0)));
    EXPECT_FALSE(viaProxy(log.at(1)));
    EXPECT_FALSE(viaProxy(log.at(2)));
    EXPECT_EQ(log.at(1).toObject().value("target").toString(), "/p");
}
