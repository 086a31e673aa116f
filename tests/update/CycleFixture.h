#pragma once
// Shared set-up of the quote run, index and headline run and update cycle tests:
// start-up values, the HTTP library created by name as the program's client,
// the local HTTP server with quote, index and headline pages, a headline store
// in memory, the windowless progress window and "Markets" frame, a fixed clock.
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "HTTP/ICHTTP.h"
#include "common/Clock.h"
#include "common/StatusLine.h"
#include "common/TextBox.h"
#include "model/Global.h"
#include "model/NewsStories.h"
#include "model/Quotes.h"
#include "model/Securities.h"
#include "model/UpdateSettings.h"
#include "platform/ClassRegistry.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"
#include "support/ActivityLines.h"
#include "support/LocalHttpServer.h"
#include "support/PeerProcess.h"
#include "support/StartupState.h"
#include "support/TestEnv.h"
#include "support/TestQuotePages.h"
#include "update/MarketsDisplay.h"
#include "update/NewQuotes.h"
#include "update/ProgressWindow.h"
#include "update/QuoteSites.h"

namespace cycletest {

inline QString q(const char* s) { return QString::fromUtf8(s); }

// Texts and lists of texts in the form the test framework prints readably.
inline std::string S(const QString& s) { return s.toStdString(); }
inline std::vector<std::string> L(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list) out.push_back(s.toStdString());
    return out;
}

// Bytes as readable text: control characters as <hex>, so that a failing
// comparison shows where two transcripts part.
inline std::string Shown(const QByteArray& bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            out += c;
        } else {
            out += '<';
            out += "0123456789abcdef"[u >> 4];
            out += "0123456789abcdef"[u & 15];
            out += '>';
        }
    }
    return out;
}

inline QString Fixture(const char* name)
{
    QFile f(testenv::FixturesDir() + "/" + q(name));
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << name;
    return QString::fromLatin1(f.readAll());
}

// A route of the local server answering with an HTML page.
inline QJsonObject Page(const QString& body, const char* status = "HTTP/1.1 200 OK")
{
    return QJsonObject{{"status", q(status)},
                       {"headers", QJsonArray{q("Content-Type: text/html; charset=iso-8859-1")}},
                       {"body", body}};
}

using testenv::QuotePage;

// The test quote page definition of one service: address prefix "/<path>?s=".
inline std::shared_ptr<Qserver> Definition(const QString& urlPrefix)
{
    return testenv::QuoteDefinition(urlPrefix);
}

inline testenv::LocalHttpServer& Server()
{
    return testenv::SharedHttpServer();
}

// Service rows used by the tests: 2 and 3 stock services on /s2 and /s3, 5 and 6
// option services on /o5 and /o6 (row 5 is one of the two whose option
// tickers go with "%2b"), row 4 has no name, row 7 has no page definition.
class CycleTest : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        ASSERT_TRUE(Server().ok()) << "the local HTTP server did not start";
        ASSERT_TRUE(Server().reset());
        QString why;
        http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"), &why);
        ASSERT_TRUE(http) << qPrintable(why);
        http->setHTTPTimeout(5);
        g_HTTP = http.get();

        for (int i = 0; i < kQuoteServiceRows; ++i)
            g_QuoteServices[static_cast<std::size_t>(i)].Name = i == 4 ? QString() : QStringLiteral("Service %1").arg(i);
        g_iQuoteService = 2;
        for (int row : {2, 3}) {
            const QString name = QStringLiteral("Service %1").arg(row);
            g_StockQuoteServers.Add(Definition(Server().url(QStringLiteral("/s%1?s=").arg(row))), name);
        }
        for (int row : {5, 6}) {
            const QString name = QStringLiteral("Service %1").arg(row);
            g_OptionQuoteServers.Add(Definition(Server().url(QStringLiteral("/o%1?s=").arg(row))), name);
        }
        SaveSetting(AppTitle(), "Settings", kIndexSiteKey, Server().url(QString()));
        SaveSetting(AppTitle(), "Settings", kQuoteSiteKey, Server().url(QString()));

        g_StoredNews = std::make_unique<NewsStories>();
        alerts.clear();
        SetAlertIndicatorHandler([this](bool on) { alerts << on; });
        SetStatusWindow(nullptr);
        HeadlessStatusWindow().Unload();
        HeadlessStatusWindow().ClearHistory();
        SetMarketsDisplay(nullptr);
        StatusBox().setText(QString());
        SetNowFunction([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 35, 12)); });
    }
    void TearDown() override
    {
        SetAlertIndicatorHandler(nullptr);
        SetNowFunction(nullptr);
        g_HTTP = nullptr;
        http.reset();
        SetTimeScale(1.0);
        StartupState::TearDown();
    }

    // Adds a portfolio entry and returns it for further settings.
    static PortfolioEntry& AddEntry(const QString& ticker, qint16 serverId = 2, bool option = false)
    {
        PortfolioEntry& e = g_Portfolio[static_cast<std::size_t>(g_iPortfolioCount++)];
        e = PortfolioEntry{};
        e.Ticker = ticker;
        e.ServerID = serverId;
        e.IsOption = option ? -1 : 0;
        e.ToPager = -1;
        e.Digits = 2;
        return e;
    }

    // The activity lines written so far (without their date and time).
    static QStringList ActivityLines() { return testenv::ActivityLines(); }

    // The request targets the server saw, oldest first.
    static QStringList Requests() { return Server().targets(); }

    static bool Script(const QJsonObject& routes) { return Server().script(routes); }

    com::ComPtr<ICHTTP> http;
    QList<bool> alerts;
};

} // namespace cycletest
