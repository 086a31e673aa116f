// The quote run against the local HTTP server: which entries are quoted where,
// what each quote carries, the alarms carried over between runs, the progress
// and activity lines, entries that cannot be quoted, failed pages and cancel.
#include <QTimer>

#include "CycleFixture.h"
#include "PagingFixture.h"
#include "update/QuoteRun.h"

using namespace cycletest;

namespace {

using QuoteRunTest = CycleTest;

// Keeps the progress window's step history in the order the steps were shown, filtered to one
// prefix. A test can then check the percentages of one phase, stocks or options, without the other
// steps in between.
QStringList StepsStartingWith(const QString& prefix)
{
    QStringList out;
    for (const QString& s : HeadlessStatusWindow().History())
        if (s.startsWith(prefix)) out << s;
    return out;
}

} // namespace

// All stocks are asked before any option, whatever the portfolio order. Stocks go to /s followed
// by the service number, options to /o followed by the number. Each option's ticker carries the
// prefix its service adds: here an encoded plus (%2b) for service 5 and a dot for 6. Only the
// option flag picks the option path: IBMOP is typed as an option but is asked as a stock.
TEST_F(QuoteRunTest, ListsServersPrefixesAndCarriedValues)
{
    // IBMOP is scripted on the stock path because its entry is not flagged as an option, although
    // its type says option.
    ASSERT_TRUE(Script({
        {"/s2?s=IBM", Page(QuotePage("Example Tools", "105.25", "+1.50"))},
        {"/s3?s=MSFT", Page(QuotePage("Example Soft", "88.13", "-0.75"))},
        {"/s2?s=BRKB", Page(QuotePage("Example Holding", "3000", "+2"))},
        {"/o5?s=%2bIBMAJ", Page(QuotePage("IBM Jan 50 Call", "4.50", "+0.25"))},
        {"/o6?s=.IBMXU", Page(QuotePage("IBM Dec 7 1/2 Put", "1.25", "-0.10"))},
        {"/s2?s=IBMOP", Page(QuotePage("Flagged a stock", "2.00", "0"))},
    }));
    // Entries given no service number are asked on /s2, as IBM shows below.
    PortfolioEntry& ibm = AddEntry("IBM");
    ibm.HighLimit = 100.0f;  // in alarm
    // The volume limit is carried onto the quote and read back below as the float 5000.0.
    ibm.HighVolumeLimit = 5000;
    // ToPager 0 on the entry shows up as ToPager() false on MSFT's quote, checked below.
    AddEntry("MSFT", 3).ToPager = 0;
    // The blank inside the ticker is dropped: both the request and the quote's key are BRKB.
    AddEntry("BRK B", 4);                                   // no service name: the selected service
    AddEntry("IBMAJ", 5, true).SecurityType = SecurityStock;  // the option flag decides, not the type
    AddEntry("IBMXU", 6, true);
    AddEntry("IBMOP", 2).SecurityType = SecurityOption;
    AddEntry("CLOSE", 2).PageCloseOnly = -1;                // left out: not the close update

    // Passing true skips the headline requests. HeadlinesBeforeQuotesUnlessQuick shows the false
    // case, where a headline page is asked first.
    GetQuotes(true);

    EXPECT_EQ(L(Requests()), L({"/s2?s=IBM", "/s3?s=MSFT", "/s2?s=BRKB", "/s2?s=IBMOP", "/o5?s=%2bIBMAJ",
                                       "/o6?s=.IBMXU"}));
    // The four stocks are IBM, MSFT, BRKB and IBMOP. IBMOP counts as a stock because its option
    // flag is unset.
    ASSERT_EQ(g_StockQuotes.Count(), 4);
    ASSERT_EQ(g_OptionQuotes.Count(), 2);
    EXPECT_EQ(g_Securities.Count(), 7);  // every entry, quoted or not
    EXPECT_TRUE(g_Securities.Item(q("CLOSE")));

    const auto x = g_StockQuotes.Item(q("IBM"));
    EXPECT_EQ(S(x->Last()), "105.25");
    // SecurityIndex is the entry's 1-based place in the portfolio: IBM was added first and BRK B
    // third.
    EXPECT_EQ(x->SecurityIndex(), 1);
    EXPECT_TRUE(x->HighAlarm());
    // NewLimit marks an alarm that no earlier run had already set; this is IBM's first run.
    EXPECT_TRUE(x->NewLimit());
    EXPECT_TRUE(x->ToPager());
    EXPECT_FLOAT_EQ(x->VolumeLimit(), 5000.0f);
    EXPECT_FALSE(g_StockQuotes.Item(q("MSFT"))->ToPager());
    EXPECT_EQ(g_StockQuotes.Item(q("BRKB"))->SecurityIndex(), 3);
    EXPECT_EQ(S(g_OptionQuotes.Item(q("IBMAJ"))->Last()), "4.50");
    // ServerID keeps the service number the entry named, 6 here.
    EXPECT_EQ(g_OptionQuotes.Item(q("IBMXU"))->ServerID(), 6);

    EXPECT_EQ(L(ActivityLines()), L({"Getting Stock Quotes", "Getting Option Quotes", "Internet: Quotes Retrieved"}));
    // The percentages come from the count of each kind. Four stocks step by 25% (1 of 4, 2 of 4,
    // and so on), and two options step by 50%.
    EXPECT_EQ(L(StepsStartingWith("Getting Stocks - ")), L({"Getting Stocks - 25%", "Getting Stocks - 50%", "Getting Stocks - 75%",
                           "Getting Stocks - 100%"}));
    EXPECT_EQ(L(StepsStartingWith("Getting Options - ")), L({"Getting Options - 50%", "Getting Options - 100%"}));
    EXPECT_TRUE(g_bNewQuotes);
    // A run that got quotes records one alert. The runs below that get no quote, or are cancelled,
    // record none.
    EXPECT_EQ(alerts, QList<bool>{true});
}

// With g_bCloseUpdate set, using -1 as its true value like PageCloseOnly, the close-only entry is
// requested. The first test left this same entry out.
TEST_F(QuoteRunTest, CloseUpdateQuotesCloseOnlyEntries)
{
    ASSERT_TRUE(Script({{"/s2?s=CLOSE", Page(QuotePage("Late", "10.00", "0"))}}));
    AddEntry("CLOSE", 2).PageCloseOnly = -1;
    g_bCloseUpdate = -1;
    GetQuotes(true);
    EXPECT_EQ(L(Requests()), L({"/s2?s=CLOSE"}));
    EXPECT_EQ(g_StockQuotes.Count(), 1);
}

TEST_F(QuoteRunTest, AlarmsCarriedOverMarkOnlyNewOnesAsNew)
{
    // First run: IBM is over its high limit (new); second run it still is (not
    // new), MSFT comes over its limit (new). A ticker whose page failed in
    // between starts afresh.
    PortfolioEntry& ibm = AddEntry("IBM");
    // IBM at 105.25 is over its 100 limit. MSFT at 88.00 is under its 90 limit in the first run
    // and over it at 91.00 in the second.
    ibm.HighLimit = 100.0f;
    AddEntry("MSFT").HighLimit = 90.0f;
    ASSERT_TRUE(Script({{"/s2?s=IBM", Page(QuotePage("A", "105.25", "+1"))},
                        {"/s2?s=MSFT", Page(QuotePage("B", "88.00", "+1"))}}));
    GetQuotes(true);
    EXPECT_TRUE(g_StockQuotes.Item(q("IBM"))->NewLimit());
    EXPECT_FALSE(g_StockQuotes.Item(q("MSFT"))->HighAlarm());
    // NewLimitPage is true while some quote has a new alarm. The third run shows it turning false
    // once none does.
    EXPECT_TRUE(g_StockQuotes.NewLimitPage());

    ASSERT_TRUE(Script({{"/s2?s=MSFT", Page(QuotePage("B", "91.00", "+3"))}}));
    GetQuotes(true);
    // IBM's alarm is still set in the second run but is not new, because it was carried over from
    // the first run.
    EXPECT_TRUE(g_StockQuotes.Item(q("IBM"))->HighAlarm());
    EXPECT_FALSE(g_StockQuotes.Item(q("IBM"))->NewLimit());
    EXPECT_TRUE(g_StockQuotes.Item(q("MSFT"))->NewLimit());

    // IBM's page fails: it is left out, and next time its alarm is new again.
    ASSERT_TRUE(Script({{"/s2?s=IBM", Page(q("<html>down for maintenance</html>"))}}));
    // The maintenance page yields no quote, so IBM drops out of the list and takes its carried
    // alarm with it.
    GetQuotes(true);
    EXPECT_FALSE(g_StockQuotes.Item(q("IBM")));
    // MSFT's alarm, new in the second run, is carried over here and so is no longer new.
    EXPECT_FALSE(g_StockQuotes.Item(q("MSFT"))->NewLimit());
    EXPECT_FALSE(g_StockQuotes.NewLimitPage());
    ASSERT_TRUE(Script({{"/s2?s=IBM", Page(QuotePage("A", "105.25", "+1"))}}));
    GetQuotes(true);
    // The failed run left no IBM quote to carry an alarm from, so the same price counts as a new
    // alarm again.
    EXPECT_TRUE(g_StockQuotes.Item(q("IBM"))->NewLimit());
}

TEST_F(QuoteRunTest, DuplicateTickerAskedTwiceKeptOnceWithFirstLimits)
{
    ASSERT_TRUE(Script({{"/s2?s=IBM", Page(QuotePage("A", "105.25", "+1"))}}));
    AddEntry("IBM").HighLimit = 200.0f;
    AddEntry("ibm").HighLimit = 100.0f;
    GetQuotes(true);
    // Both spellings are requested as written.
    EXPECT_EQ(L(Requests()), L({"/s2?s=IBM", "/s2?s=ibm"}));
    // The quote list treats the two spellings as one key, so a single IBM quote remains.
    ASSERT_EQ(g_StockQuotes.Count(), 1);
    // The first entry's limit of 200 wins, and 105.25 is under it, so no alarm is set. The second
    // entry's limit of 100 would have raised one.
    EXPECT_FALSE(g_StockQuotes.Item(q("IBM"))->HighAlarm());
}

// Entries that cannot be quoted are logged with a reason and skipped, and the run goes on. Stock
// reasons appear during the stock phase. The option reason appears after "Getting Option Quotes".
TEST_F(QuoteRunTest, UnquotableEntriesReportedAndSkipped)
{
    ASSERT_TRUE(Script({{"/s2?s=GOOD", Page(QuotePage("A", "10.00", "0"))},
                        {"/s2?s=LAST", Page(QuotePage("B", "11.00", "0"))}}));
    // A blank ticker has nothing to name, so it is reported by its portfolio number, 1.
    AddEntry("   ");                 // blank ticker
    AddEntry("NODEF", 7);            // a service without a page definition
    AddEntry("GOOD");
    AddEntry("FAR", 20);             // outside the quote-service table
    AddEntry("OPTNONAME", 4, true);  // option on a service without a name
    AddEntry("LAST");
    GetQuotes(true);

    EXPECT_EQ(L(Requests()), L({"/s2?s=GOOD", "/s2?s=LAST"}));
    EXPECT_EQ(g_StockQuotes.Count(), 2);
    EXPECT_EQ(L(ActivityLines()), L({"Getting Stock Quotes",
                           "GetQuotes:: skipped: portfolio entry 1 has no ticker",
                           "GetQuotes:: NODEF skipped: no stock quote page is defined for \"Service 7\"",
                           "GetQuotes:: FAR skipped: quote service 20 is not in the quote-service table",
                           "Getting Option Quotes",
                           "GetQuotes:: OPTNONAME skipped: its quote service has no name",
                           "Internet: Quotes Retrieved"}));
    // The two good quotes are enough to set g_bNewQuotes, despite the three skipped entries.
    EXPECT_TRUE(g_bNewQuotes);
}

// There are two ways to end with no quote: every request fails, or every entry waits for the
// close. Each writes its own final line, and neither sets g_bNewQuotes nor raises an alert.
TEST_F(QuoteRunTest, NoQuoteRetrievedSaysSoWithoutAlert)
{
    struct Case {
        const char* name;
        std::function<void()> portfolio;
        QString line;
    };
    const Case cases[] = {
        {"every page fails",
         [] {
             AddEntry("IBM");
             AddEntry("MSFT");
         },
         "Internet: No Quotes Retrieved: no quote page gave a quote (2 asked)"},
        {"every entry only at the close",
         [] { AddEntry("IBM").PageCloseOnly = -1; },
         "Internet: No Quotes Retrieved (no security is quoted in this update)"},
    };
    // One page scripted on /s2 serves the stock requests of both cases, and it holds no quote.
    ASSERT_TRUE(Script({{"/s2", Page(q("<html><body>Symbol not found</body></html>"))}}));
    for (const Case& c : cases) {
        // Each case starts again from the start-up values with an empty status box and alert list.
        // This keeps the first case's entries and lines out of the second case.
        RestoreGlobalStartupValues();
        StatusBox().setText(QString());
        alerts.clear();
        c.portfolio();
        GetQuotes(true);
        // The final line counts the requests made, 2 for IBM and MSFT. The close-only case makes
        // none and says so instead.
        EXPECT_EQ(L(ActivityLines()), L({"Getting Stock Quotes", "Getting Option Quotes", c.line})) << c.name;
        EXPECT_FALSE(g_bNewQuotes) << c.name;
        EXPECT_TRUE(alerts.isEmpty()) << c.name;
        EXPECT_EQ(g_StockQuotes.Count(), 0) << c.name;
    }
}

// Neither a set cancel flag nor an empty portfolio leads to a request, an activity line, a
// progress step, or any change to the previous run's quotes.
TEST_F(QuoteRunTest, NothingHappensForEmptyPortfolioOrCancelSet)
{
    ASSERT_TRUE(Script({{"/s2?s=IBM", Page(QuotePage("A", "105.25", "+1"))}}));
    AddEntry("IBM");
    GetQuotes(true);
    ASSERT_EQ(g_StockQuotes.Count(), 1);
    // Resetting the server clears its request log, so Requests() shows only what the two calls
    // below ask.
    Server().reset();
    StatusBox().setText(QString());
    HeadlessStatusWindow().ClearHistory();

    g_bCancelRequested = true;
    GetQuotes(false);
    // The flag is cleared again so that the second call tests the empty portfolio on its own.
    g_bCancelRequested = false;
    g_iPortfolioCount = 0;
    GetQuotes(false);

    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_TRUE(ActivityLines().isEmpty());
    EXPECT_TRUE(HeadlessStatusWindow().History().isEmpty());
    EXPECT_EQ(g_StockQuotes.Count(), 1);  // kept
    EXPECT_EQ(g_Securities.Count(), 1);
    EXPECT_FALSE(g_bNewQuotes);
}

// With three stocks the steps read 33%, 67% and 100%. B's answer is delayed 0.3 s, which keeps its
// request open when Cancel is pressed at the 67% step. B is still read, but C and the option are
// never asked.
TEST_F(QuoteRunTest, CancelDuringARequestEndsTheRunAfterIt)
{
    ASSERT_TRUE(Script({{"/s2?s=A", Page(QuotePage("A", "1.00", "0"))},
                        {"/s2?s=B", QJsonObject{{"body", QuotePage("B", "2.00", "0")}, {"delay", 0.3}}},
                        {"/s2?s=C", Page(QuotePage("C", "3.00", "0"))}}));
    AddEntry("A");
    AddEntry("B");
    AddEntry("C");
    AddEntry("OPT", 5, true);
    CancelAtStep press("Getting Stocks - 67%");
    GetQuotes(true);

    EXPECT_EQ(L(Requests()), L({"/s2?s=A", "/s2?s=B"}));
    // The run ends right after B, so neither "Getting Option Quotes" nor a final result line
    // follows.
    EXPECT_EQ(L(ActivityLines()), L({"Getting Stock Quotes"}));
    EXPECT_FALSE(g_bNewQuotes);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(g_StockQuotes.Count(), 2);  // the quotes read so far stay
}

// GetQuotes(true) asks no headlines. With false, IBM's headline page is asked before its quote,
// and the option gets no headline page in either run.
TEST_F(QuoteRunTest, HeadlinesBeforeQuotesUnlessQuick)
{
    ASSERT_TRUE(Script({{"/q?d=v1&s=IBM", Page(Fixture("news_page.html"))},
                        {"/s2?s=IBM", Page(QuotePage("A", "1.00", "0"))}}));
    g_bGetNews = true;
    AddEntry("IBM");
    AddEntry("OPT", 5, true);  // options get no headlines

    GetQuotes(true);
    EXPECT_EQ(L(Requests()), L({"/s2?s=IBM", "/o5?s=%2bOPT"}));

    Server().reset();
    ASSERT_TRUE(Script({{"/q?d=v1&s=IBM", Page(Fixture("news_page.html"))},
                        {"/s2?s=IBM", Page(QuotePage("A", "1.00", "0"))}}));
    // The clock is fixed so that a headline in the fixture page falls on the current day. That
    // headline sets the quote's News() flag.
    SetNowFunction([] { return QDateTime(QDate(2027, 1, 2), QTime(9, 35)); });
    GetQuotes(false);
    EXPECT_EQ(L(Requests()), L({"/q?d=v1&s=IBM", "/s2?s=IBM", "/o5?s=%2bOPT"}));
    // All three headlines of the fixture page are stored.
    EXPECT_EQ(g_StoredNews->Count(), 3);
    EXPECT_TRUE(g_StockQuotes.Item(q("IBM"))->News());  // a headline of today
}
