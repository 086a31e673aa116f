// One call puts the whole program back into its start-up state: every value,
// switch and preference, and every program-wide collection.
#include <gtest/gtest.h>
#include <memory>

#include "model/DocumentView.h"
#include "model/Global.h"
#include "model/NewsStories.h"
#include "model/Quotes.h"
#include "model/Securities.h"
#include "model/UpdateSettings.h"
#include "support/FakeHttp.h"
#include "update/MinuteTimer.h"
#include "update/NewQuotes.h"
#include "update/StartupState.h"
#include "update/UpdateCycle.h"

namespace {
class SilentView : public DocumentView {
public:
    void SetDocumentCaption(const QString&) override {}
    void EnableDocumentMenus(bool) override {}
    void LoadQuoteViewer() override {}
    void UpdateSettings() override {}
};
} // namespace

TEST(StartupStateTest, OneCallRestoresEveryValueAndEmptiesEveryCollection)
{
    RestoreStartupState();
    const qint16 startPort = g_iCommPort;
    const QString startProxyPort = g_sProxyPort;
    SilentView view;
    testenv::RecordingHttp http;
    // A program that has run for a while: preferences read, a document loaded,
    // an update done, a window holding the minute timer.
    g_bGetMail = true;
    g_bShowStatus = true;
    g_bCancelRequested = true;
    g_iCommPort = startPort == 3 ? 4 : 3;
    g_Portfolio[0].Ticker = "ABC";
    g_iPortfolioCount = 1;
    g_sProxyPort = "8080";
    g_StockQuoteServers.Add(std::make_shared<Qserver>(), "Alpha");
    g_StockQuotes.Add(std::make_shared<Quote>(), "ABC");
    g_OptionQuotes.Add(std::make_shared<Quote>(), "ABC+A");
    BuildSecurities();
    g_StoredNews = std::make_unique<NewsStories>();
    g_sQuoteUpdateTime = "2026-12-16 09:30:05";
    g_bNewQuotes = true;
    SetDocumentView(&view);
    g_HTTP = &http;
    HoldMinuteTimer();
    ASSERT_EQ(g_Securities.Count(), 1);

    RestoreStartupState();

    EXPECT_FALSE(g_bGetMail);
    EXPECT_FALSE(g_bShowStatus);
    EXPECT_FALSE(g_bCancelRequested);
    EXPECT_EQ(g_iCommPort, startPort);
    EXPECT_EQ(g_Portfolio[0].Ticker, QString());
    EXPECT_EQ(g_iPortfolioCount, 0);
    EXPECT_EQ(g_sProxyPort, startProxyPort);
    EXPECT_EQ(g_StockQuoteServers.Count(), 0);
    EXPECT_EQ(g_StockQuotes.Count(), 0);
    EXPECT_EQ(g_OptionQuotes.Count(), 0);
    EXPECT_EQ(g_Securities.Count(), 0);
    EXPECT_EQ(g_StoredNews, nullptr);
    EXPECT_EQ(g_sQuoteUpdateTime, QString());
    EXPECT_FALSE(g_bNewQuotes);
    EXPECT_EQ(GetDocumentView(), nullptr);
    EXPECT_EQ(g_HTTP, nullptr);
    EXPECT_EQ(MinuteTimerHolds(), 0);
    // The built-in modem table is back.
    EXPECT_EQ(g_Modems[0].Name, QString("Stored Profile"));
}
