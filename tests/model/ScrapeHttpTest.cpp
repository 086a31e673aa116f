// Quote and headline pages fetched end to end: the HTTP library created by
// name, pages served from the fixtures by the local test HTTP server.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "HTTP/ICHTTP.h"
#include "ModelFiles.h"
#include "common/AppPath.h"
#include "common/Clock.h"
#include "model/NewsServer.h"
#include "model/NewsStories.h"
#include "model/Qserver.h"
#include "model/Quote.h"
#include "model/UpdateSettings.h"
#include "platform/ClassRegistry.h"
#include "support/LocalHttpServer.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

QString fixture(const char* name)
{
    QFile f(testenv::FixturesDir() + "/" + q(name));
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << name;
    return QString::fromLatin1(f.readAll());  // one byte per character, as the server sends it
}

QJsonObject page(const QString& body, const char* status = "HTTP/1.1 200 OK")
{
    return QJsonObject{{"status", q(status)},
                       {"headers", QJsonArray{q("Content-Type: text/html; charset=iso-8859-1")}},
                       {"body", body}};
}

testenv::LocalHttpServer& server()
{
    return testenv::SharedHttpServer();
}

class ScrapeHttp : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        ASSERT_TRUE(server().ok()) << "the local HTTP server did not start";
        ASSERT_TRUE(server().reset());
        QString why;
        http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"), &why);
        ASSERT_TRUE(http) << qPrintable(why);
        http->OnHTTPError(nullptr, [this](const QString& m) { errors << m; });
        for (int i = 0; i < kQuoteServiceRows; ++i)
            g_QuoteServices[static_cast<std::size_t>(i)].Name = QStringLiteral("Service %1").arg(i);
    }
    void TearDown() override
    {
        http.reset();
        StartupState::TearDown();
    }

    static Qserver keyedDefinition(const QString& url)
    {
        Qserver d;
        d.ServerName = q("Service 3");
        d.URL = url;
        d.NameKey = q("Company");      d.NameOffset = 1;
        d.LastKey = q("Last Trade");   d.LastOffset = 2;
        d.BidKey = q("Bid");           d.BidOffset = 1;
        d.AskKey = q("Ask");           d.AskOffset = 1;
        d.VolumeKey = q("Volume:");    d.VolumeOffset = 0;
        d.OpenKey = q("Open");         d.OpenOffset = 1;
        d.PreviousKey = q("Prev Close"); d.PreviousOffset = 1;
        d.ChangeKey = q("Change");     d.ChangeOffset = -1;
        d.PercentChgKey = q("Change"); d.PercentChgOffset = -1;
        d.DayHighKey = q("Day High");  d.DayHighOffset = 1;
        d.DayLowKey = q("Day Low");    d.DayLowOffset = 1;
        d.YearHighKey = q("52wk High"); d.YearHighOffset = 1;
        d.YearLowKey = q("52wk Low");  d.YearLowOffset = 1;
        d.EPSKey = q("EPS");           d.EPSOffset = 1;
        d.PEKey = q("P/E");            d.PEOffset = 1;
        d.InterestKey = q("Interest"); d.InterestOffset = -1;
        d.UpdateKey = q("Updated");    d.UpdateOffset = 1;
        return d;
    }

    QStringList errors;
    com::ComPtr<ICHTTP> http;
};

TEST_F(ScrapeHttp, KeyedPageWithLoginAndEncodedTicker)
{
    ASSERT_TRUE(server().script({{"/quote", page(fixture("quote_keyed.html"))}}));
    Qserver d = keyedDefinition(server().url(q("/quote?s=")));
    d.Username = q("ann smith@home");
    d.Password = q("p@ss:w/rd%");
    d.Ticker = q("BRK/B&X");

    Quote x;
    x.setDigits(2);
    x.setHighLimit(105.0f);
    ASSERT_TRUE(d.GetQuote(x, http.get())) << qPrintable(errors.join('\n'));

    const QJsonArray log = server().log();
    ASSERT_EQ(log.size(), 1);
    const QJsonObject request = log.at(0).toObject();
    EXPECT_EQ(request.value("target").toString(), q("/quote?s=BRK%2FB%26X"));
    EXPECT_EQ(testenv::LocalHttpServer::header(request, q("Authorization")),
              q("Basic ") + QString::fromLatin1(QByteArray("ann smith@home:p@ss:w/rd%").toBase64()));
    EXPECT_EQ(testenv::LocalHttpServer::header(request, q("Host")), QStringLiteral("127.0.0.1:%1").arg(server().port()));

    EXPECT_EQ(x.Name(), q("Example Tools Inc"));  // &nbsp; in any case
    EXPECT_EQ(x.Last(), q("105.25"));             // 105 <SUP>1</SUP>/<Sub>4</sub>
    EXPECT_EQ(x.Bid(), q("105.00"));
    EXPECT_EQ(x.Ask(), q("105.50"));
    EXPECT_EQ(x.Volume(), q(" 1234500"));
    EXPECT_EQ(x.OpenPrice(), q("104.50"));
    EXPECT_EQ(x.PreviousClose(), q("103.75"));
    EXPECT_EQ(x.Change(), q("1.50"));             // derived: 105.25 - 103.75
    EXPECT_EQ(x.PercentChg(), q("1.40"));         // 1.50 * 100 / 103.75 = 1.45.., "###0.0"
    EXPECT_EQ(x.DayHigh(), q("106.00"));
    EXPECT_EQ(x.DayLow(), q("103.50"));
    EXPECT_EQ(x.YearHigh(), q("120.25"));
    EXPECT_EQ(x.YearLow(), q("80.00"));
    EXPECT_EQ(x.EPS(), q("2.40"));
    EXPECT_EQ(x.PE(), q("43.85"));
    EXPECT_EQ(x.OpenInterest(), q("n/a"));
    EXPECT_EQ(x.Update(), q("12/16/2026 4:01PM"));
    EXPECT_TRUE(x.HighAlarm());
    EXPECT_TRUE(x.NewLimit());
}

TEST_F(ScrapeHttp, AddressesOfTheRequest)
{
    struct Case {
        const char* name;
        const char* url;
        const char* user;
        const char* password;
        const char* ticker;
        const char* expected;
    } const cases[] = {
        {"plain ticker", "http://h.example/q?s=", "", "secret", "IBM", "http://h.example/q?s=IBM"},
        {"ticker encoded", "http://h.example/q?s=", "", "", "A B+C", "http://h.example/q?s=A%20B%2BC"},
        {"option prefix kept", "http://h.example/q?s=", "", "", "%2bIBMAJ", "http://h.example/q?s=%2bIBMAJ"},
        {"option dot kept", "http://h.example/q?s=", "", "", ".IBMAJ", "http://h.example/q?s=.IBMAJ"},
        {"login encoded, port kept", "http://h.example:8080/q?s=", "a:b", "c@d", "IBM",
         "http://a%3Ab:c%40d@h.example:8080/q?s=IBM"},
        {"login, https kept", "https://h.example/q?s=", "ann", "pw", "IBM", "https://ann:pw@h.example/q?s=IBM"},
    };
    for (const Case& c : cases) {
        Qserver d;
        d.URL = q(c.url);
        d.Username = q(c.user);
        d.Password = q(c.password);
        d.Ticker = q(c.ticker);
        EXPECT_EQ(d.RequestAddress(http.get()), q(c.expected)) << c.name;
    }
}

TEST_F(ScrapeHttp, FixedLabelPages)
{
    ASSERT_TRUE(server().script({{"/stock", page(fixture("quote_fixed_stock.html"))},
                                 {"/option", page(fixture("quote_fixed_option.html"))}}));
    struct Case {
        const char* path;
        qint16 type;
        const char* last;
        const char* volume;
        const char* interest;
        const char* name;
    } const cases[] = {
        {"/stock", 0, "50.63", " 12000", "", "Juniper Test Co"},
        {"/option", 1, "2.38", " 300", "1,500", "JUN Jan 50 Call"},
    };
    for (const Case& c : cases) {
        Qserver d;
        d.ServerName = q("Service 11");
        d.URL = server().url(q(c.path) + q("?t="));
        d.Ticker = q("%2bJUNAJ");
        Quote x;
        x.setSecurityType(c.type);
        ASSERT_TRUE(d.GetQuote(x, http.get())) << c.path;
        EXPECT_EQ(x.Name(), q(c.name));
        EXPECT_EQ(x.Last(), q(c.last));
        EXPECT_EQ(x.Volume(), q(c.volume)) << c.path;
        EXPECT_EQ(x.OpenInterest(), q(c.interest)) << c.path;
        EXPECT_EQ(x.PercentChg(), q("n/a"));
        EXPECT_EQ(x.YearLow(), q("n/a"));
    }
    const QJsonArray log = server().log();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(1).toObject().value("target").toString(), q("/option?t=%2bJUNAJ"));
}

TEST_F(ScrapeHttp, FailedPagesAreFailedQuotes)
{
    ASSERT_TRUE(server().script({{"/empty", page(QString())},
                                 {"/tags", page(q("<html><body><table></table></body></html>"))},
                                 {"/missing", page(q("<html><body><p>No such ticker</p></body></html>"),
                                                   "HTTP/1.1 404 Not Found")}}));
    for (const char* path : {"/empty", "/tags", "/missing"}) {
        Qserver d = keyedDefinition(server().url(q(path) + q("?s=")));
        d.Ticker = q("IBM");
        Quote x;
        x.setLowAlarm(true);
        EXPECT_FALSE(d.GetQuote(x, http.get())) << path;
        EXPECT_TRUE(x.Last().isEmpty()) << path;
        EXPECT_TRUE(x.LowAlarm()) << path;
        EXPECT_FALSE(x.NewLimit()) << path;
    }
}

class NewsHttp : public ScrapeHttp {
protected:
    void SetUp() override
    {
        ScrapeHttp::SetUp();
        m_savedAppPath = g_sAppPath;
        g_sAppPath = testenv::MakeTempDir();
    }
    void TearDown() override
    {
        SetNowFunction({});
        g_sAppPath = m_savedAppPath;
        ScrapeHttp::TearDown();
    }
    QString m_savedAppPath;
};

TEST_F(NewsHttp, HeadlinesFromThePageAroundNewYear)
{
    ASSERT_TRUE(server().script({{"/q", page(fixture("news_page.html"))}, {"/none", page(q("<p>Quote</p>"))}}));
    SetNowFunction([] { return QDateTime(QDate(2027, 1, 2), QTime(8, 0)); });
    NewsStories store;
    auto known = std::make_shared<News>();
    known->setTicker(q("MSFT"));
    known->setNewsLine(q("Holiday trading thin"));
    store.Add(known);

    NewsServer def;
    def.SetBuiltInDescription(server().url(q("/q?d=v1&s=")));
    def.Ticker = q("XMPL");
    ASSERT_TRUE(def.GetNews(store, http.get())) << qPrintable(errors.join('\n'));
    ASSERT_EQ(store.Count(), 3);
    EXPECT_EQ(store.Item(2)->NewsLine(), q("Example Tools opens new plant"));
    EXPECT_EQ(store.Item(2)->sDate(), q("01/02/27"));
    EXPECT_TRUE(store.Item(2)->bNew());
    EXPECT_EQ(store.Item(2)->Ticker(), q("XMPL"));
    EXPECT_EQ(store.Item(3)->NewsLine(), q("Year-end rally lifts &amp; shares"));  // entities stay
    EXPECT_EQ(store.Item(3)->sDate(), q("12/31/26"));
    EXPECT_FALSE(store.Item(3)->bNew());
    EXPECT_TRUE(store.IsNewsOut(q("XMPL")));

    // Fetching again adds nothing.
    ASSERT_TRUE(def.GetNews(store, http.get()));
    EXPECT_EQ(store.Count(), 3);
    EXPECT_EQ(server().log().at(0).toObject().value("target").toString(), q("/q?d=v1&s=XMPL"));

    // A page without the table, and one that cannot be fetched.
    def.URL = server().url(q("/none?s="));
    EXPECT_FALSE(def.GetNews(store, http.get()));
    def.URL = QStringLiteral("http://127.0.0.1:%1/q?s=").arg(testenv::ClosedPort());
    EXPECT_FALSE(def.GetNews(store, http.get()));
    EXPECT_EQ(store.Count(), 3);

    // The ticker goes into the address percent-encoded.
    def.URL = server().url(q("/q?d=v1&s="));
    def.Ticker = q("A&B#C");
    ASSERT_TRUE(def.GetNews(store, http.get()));
    const QJsonArray log = server().log();
    EXPECT_EQ(log.at(log.size() - 1).toObject().value("target").toString(), q("/q?d=v1&s=A%26B%23C"));
}

TEST_F(NewsHttp, HeadlineWithWindowsPunctuationIsNotAddedAgainAfterARestart)
{
    // An apostrophe and a dash as a Windows-1252 page writes them (bytes 0x92, 0x96).
    const QString body = QString::fromLatin1(
        "<h3>Recent News</h3><table><tr><td>*</td><td>Wed</td><td>Dec</td><td>16</td><td>-</td>"
        "<td>Acme\x92s profit \x96 up</td><td>(Wire)</td></tr></table><p>More</p>");
    ASSERT_TRUE(server().script({{"/q", page(body)}}));
    SetNowFunction([] { return QDateTime(QDate(2026, 12, 16), QTime(8, 0)); });
    NewsServer def;
    def.SetBuiltInDescription(server().url(q("/q?s=")));
    def.Ticker = q("ACME");
    {
        NewsStories store;
        ASSERT_TRUE(def.GetNews(store, http.get()));
        ASSERT_EQ(store.Count(), 1);
        store.Item(1)->setPaged(true);
    }  // news.dat written at release, as at shut-down
    NewsStories next;
    ASSERT_EQ(next.Count(), 1);
    EXPECT_EQ(next.Item(1)->NewsLine(), QString::fromUtf8("Acme\u2019s profit \u2013 up"));
    ASSERT_TRUE(def.GetNews(next, http.get()));
    EXPECT_EQ(next.Count(), 1);  // the same headline, already paged: not added again
}

} // namespace
