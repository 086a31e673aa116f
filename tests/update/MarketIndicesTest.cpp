// The index page read into the "Markets" frame, the index part of the page, and
// the headline run, against the local HTTP server.
#include <QTimer>

#include "CycleFixture.h"
#include "PagingFixture.h"
#include "model/Securities.h"
#include "update/MarketIndices.h"

using namespace cycletest;

namespace {

using MarketIndicesTest = CycleTest;
using M = MarketsDisplay;

// Reads every label of the Markets frame in enum order; the tests expect six, as a value and then
// its change for each index, so "10512.33" and "+12.34" are the DOW pair.
QStringList Labels()
{
    QStringList out;
    for (int i = 0; i < M::LabelCount; ++i) out << Markets().LabelText(static_cast<M::Label>(i));
    return out;
}

// Writes the labels in the same order; QStringList::value gives an empty string past the list's
// end, so a shorter list blanks the labels left over.
void SetLabels(const QStringList& texts)
{
    for (int i = 0; i < M::LabelCount; ++i) Markets().SetLabel(static_cast<M::Label>(i), texts.value(i));
}

// The only request an index fetch should make, and the path the scripted server answers.
const char* kIndexPath = "/cgi-bin/getquote.dll?ticker=csco";

} // namespace

TEST_F(MarketIndicesTest, IndexPageFillsTheFrame)
{
    ASSERT_TRUE(Script({{kIndexPath, Page(Fixture("index_page.html"))}}));
    EXPECT_TRUE(GetMarketIndices());
    EXPECT_EQ(L(Requests()), L({kIndexPath}));
    EXPECT_EQ(S(Markets().Caption()), "Markets at 09:35");
    EXPECT_EQ(L(Labels()), L({"10512.33", "+12.34", "2301.77", "-0.46", "1190.05", "0"}));
    EXPECT_EQ(L(HeadlessStatusWindow().History()), L({"Getting Market Data"}));
    EXPECT_TRUE(ActivityLines().isEmpty());

    // IndexPageString includes an index only when its switch is set, so all three are set here;
    // each change is shown to one decimal with a sign: +12.34 gives +12.3, -0.46 gives -0.5 and
    // "0" gives +0.0.
    g_bPageDow = g_bPageNasdaq = g_bPageSP500 = true;
    EXPECT_EQ(S(IndexPageString()), "DOW 10512.33+12.3, NASD 2301.77-0.5, SP500 1190.05+0.0, ");
}

TEST_F(MarketIndicesTest, MissingIndexReadsUnknown)
{
    QString page = Fixture("index_page.html");
    page.replace(q("S&P 500"), q("Other"));
    ASSERT_TRUE(Script({{kIndexPath, Page(page)}}));
    EXPECT_TRUE(GetMarketIndices());
    EXPECT_EQ(L(Labels().mid(4)), L({"???", "???"}));
    g_bPageSP500 = true;
    EXPECT_EQ(S(IndexPageString()), "SP500 ??????, ");
}

TEST_F(MarketIndicesTest, UnreachablePageGivesUnknownValuesAndNoOldChange)
{
    // Old values are planted so the test can tell which labels the failed fetch overwrites: values
    // become n/a while changes keep their earlier text.
    SetLabels({"10400.00", "-3.21", "2300.00", "+1.00", "1180.00", "+0.40"});
    // Points the index site at a port nothing listens on, so the fetch fails; the caption still
    // takes the clock time.
    SaveSetting(AppTitle(), "Settings", kIndexSiteKey, QStringLiteral("http://127.0.0.1:%1").arg(testenv::ClosedPort()));
    EXPECT_FALSE(GetMarketIndices());
    EXPECT_EQ(S(Markets().Caption()), "Markets at 09:35");
    EXPECT_EQ(L(Labels()), L({"n/a", "-3.21", "n/a", "+1.00", "n/a", "+0.40"}));
    g_bPageDow = g_bPageNasdaq = g_bPageSP500 = true;
    // The change of an earlier update never travels with a value that is missing.
    EXPECT_EQ(S(IndexPageString()), "DOW n/a, NASD n/a, SP500 n/a, ");
}

TEST_F(MarketIndicesTest, NoHttpClientIsAnErrorForTheCaller)
{
    // Without an HTTP client the fetch throws instead of returning false.
    g_HTTP = nullptr;
    EXPECT_THROW(GetMarketIndices(), std::exception);
}

TEST_F(MarketIndicesTest, IndexPageStringBySwitchesAndChanges)
{
    struct Case {
        bool dow, nasdaq, sp;
        QStringList labels;
        const char* expected;
    };
    // Worked cases: "-0.04" keeps its sign as -0.0, "1,234.56" is read without the comma and gives
    // +1234.6, an "n/a" change is copied as it stands, and an empty list of switches gives an
    // empty string.
    const Case cases[] = {
        {false, false, false, {"1", "2", "3", "4", "5", "6"}, ""},
        {true, false, false, {"10512.33", "12.34", "", "", "", ""}, "DOW 10512.33+12.3, "},
        {false, true, false, {"", "", "2301.77", "-0.46", "", ""}, "NASD 2301.77-0.5, "},
        {false, false, true, {"", "", "", "", "1190.05", "0"}, "SP500 1190.05+0.0, "},
        {true, false, true, {"1", "-0.04", "", "", "3", "1,234.56"}, "DOW 1-0.0, SP500 3+1234.6, "},
        {true, true, false, {"???", "???", "2301.77", "n/a", "", ""}, "DOW ??????, NASD 2301.77n/a, "},
    };
    // Labels and switches are global and carry over between rows, so each row sets all of them.
    for (const Case& c : cases) {
        SetLabels(c.labels);
        g_bPageDow = c.dow;
        g_bPageNasdaq = c.nasdaq;
        g_bPageSP500 = c.sp;
        EXPECT_EQ(S(IndexPageString()), c.expected) << c.expected;
    }
}

TEST_F(MarketIndicesTest, HeadlineRunOverStocks)
{
    // Only IBM and GONE are scripted; QUIET, entry 1, has news disabled and must make no request.
    ASSERT_TRUE(Script({{"/q?d=v1&s=IBM", Page(Fixture("news_page.html"))},
                        {"/q?d=v1&s=GONE", Page(q("<html>no such symbol</html>"))}}));
    // With the clock fixed on 01/02/27 and g_iNewsDays at 1, the purge keeps stories from 01/02/27
    // and 01/01/27 and drops the 12/20/26 one.
    SetNowFunction([] { return QDateTime(QDate(2027, 1, 2), QTime(9, 35)); });
    g_iNewsDays = 1;
    for (const char* t : {"IBM", "QUIET", "GONE"}) AddEntry(q(t));
    g_Portfolio[1].DisableNews = true;
    BuildSecurities();
    auto old = std::make_shared<News>();
    old->setTicker(q("IBM"));
    old->setNewsLine(q("last week"));
    old->setsDate(q("12/20/26"));
    g_StoredNews->Add(old);

    // Progress counts every ticker, the skipped QUIET too: 1 of 3, 2 of 3 and 3 of 3 show as 33%,
    // 67% and 100%.
    GetNews({"IBM", "QUIET", "GONE"}, 3);

    EXPECT_EQ(L(Requests()), L({"/q?d=v1&s=IBM", "/q?d=v1&s=GONE"}));
    // A page that lacks the symbol is logged as a failure for GONE and the run goes on.
    EXPECT_EQ(L(ActivityLines()), L({"Getting News Stories", "Internet: Failed to retrieve news on GONE"}));
    QStringList steps = HeadlessStatusWindow().History();
    EXPECT_EQ(L(steps), L({"Getting News Stories", "Getting News - 33%", "Getting News - 67%",
                                  "Getting News - 100%"}));
    // The three new headlines went in; the purge kept today and yesterday.
    QStringList kept;
    for (const auto& n : *g_StoredNews) kept << n->sDate() + " " + n->NewsLine();
    EXPECT_EQ(L(kept), L({"01/02/27 Example Tools opens new plant", "01/01/27 Holiday trading thin"}));
}

TEST_F(MarketIndicesTest, CancelledHeadlineRunKeepsOldStories)
{
    QJsonObject slow = Page(Fixture("news_page.html"));
    // The delay slows the IBM reply, so the cancel that comes at the 50% step lands before MSFT is
    // requested.
    slow["delay"] = 0.1;
    ASSERT_TRUE(Script({{"/q?d=v1&s=IBM", slow}}));
    SetNowFunction([] { return QDateTime(QDate(2027, 1, 2), QTime(9, 35)); });
    g_iNewsDays = 1;
    AddEntry("IBM");
    AddEntry("MSFT");
    BuildSecurities();
    CancelAtStep press("Getting News - 50%");
    GetNews({"IBM", "MSFT"}, 2);
    EXPECT_EQ(L(Requests()), L({"/q?d=v1&s=IBM"}));
    EXPECT_EQ(g_StoredNews->Count(), 3);  // the story of Dec 31 stays: no purge

    // Cancel already set: nothing at all.
    Server().reset();
    // The cancel flag is still set from the run before, so this run makes no request; reset clears
    // the recorded requests first.
    GetNews({"IBM"}, 1);
    EXPECT_TRUE(Requests().isEmpty());
}
