// Quote collections and their pager texts (alphanumeric and numeric), and the
// working list of securities built from the portfolio.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "ModelFiles.h"
#include "model/Global.h"
#include "model/Quotes.h"
#include "model/Securities.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

enum Alarm { High = 1, Low = 2, HighChg = 4, LowChg = 8, Vol = 16 };

std::shared_ptr<Quote> makeQuote(const char* ticker, const char* last, const char* change, int alarms, bool newLimit,
                                 bool news, qint16 index, bool toPager = true, qint16 digits = 2)
{
    auto x = std::make_shared<Quote>();
    x->setTicker(q(ticker));
    x->setDigits(digits);
    if (*last) x->setLast(q(last));  // limits 0: raises the high alarm; set as asked below
    x->setChange(q(change));
    x->setHighAlarm(alarms & High);
    x->setLowAlarm(alarms & Low);
    x->setHighChgAlarm(alarms & HighChg);
    x->setLowChgAlarm(alarms & LowChg);
    x->setVolumeAlarm(alarms & Vol);
    x->setNewLimit(newLimit);
    x->setNews(news);
    x->setSecurityIndex(index);
    x->setToPager(toPager);
    return x;
}

class QuotesState : public testenv::StartupState {
protected:
    // The three quotes of the worked example, added in order.
    static void addExample(Quotes& quotes)
    {
        quotes.Add(makeQuote("ABC", "105.25", "1.50", High, true, true, 1), q("ABC"));
        quotes.Add(makeQuote("DEF", "88.13", "-0.75", 0, false, false, 2), q("DEF"));
        quotes.Add(makeQuote("GHI", "9.50", "-2.25", Low | LowChg | Vol, false, false, 3), q("GHI"));
    }
};

// ------------------------------------------------------------ collection

TEST_F(QuotesState, KeysIgnoreCaseAndNeverFail)
{
    Quotes quotes;
    auto a = quotes.Add(makeQuote("IBM", "1", "0", 0, false, false, 1), q("IBM"));
    auto dup = makeQuote("ibm", "2", "0", 0, false, false, 2);
    EXPECT_EQ(quotes.Add(dup, q("ibm")), dup);  // returned, not added
    quotes.Add(makeQuote("", "3", "0", 0, false, false, 3));  // no key
    EXPECT_EQ(quotes.Count(), 2);
    EXPECT_EQ(quotes.Item(q("iBm")), a);
    EXPECT_EQ(quotes.Item(q("XYZ")), nullptr);
    EXPECT_EQ(quotes.Item(QString()), nullptr);
    EXPECT_EQ(quotes.Item(1), a);
    EXPECT_EQ(quotes.Item(0), nullptr);
    EXPECT_EQ(quotes.Item(3), nullptr);
}

TEST_F(QuotesState, CopyObjectsSharesTheQuotesAndEmptiesTheTarget)
{
    Quotes source, target;
    addExample(source);
    target.Add(makeQuote("OLD", "1", "0", High, false, false, 9), q("OLD"));
    target.PageMessageString(0, false);
    EXPECT_TRUE(target.LimitPage());
    source.CopyObjects(target);
    EXPECT_FALSE(target.LimitPage());
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target.Item(q("OLD")), nullptr);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(target.Item(i), source.Item(i));
    source.Clear();
    EXPECT_EQ(source.Count(), 0);
    EXPECT_EQ(target.Count(), 3);
}

// ------------------------------------------------------------ alphanumeric text

struct TextCase {
    const char* name;
    qint16 pageOnAlarms;
    qint16 mode;
    qint16 format;
    bool scheduled;
    const char* expected;
};

TEST_F(QuotesState, PageMessageStringInEachFormatAndMode)
{
    const TextCase cases[] = {
        {"all, price", 0, 0, 0, false, "+ABC 105.25*, DEF 88.13, -GHI 9.50(%V)"},
        {"all, price and change", 0, 0, 1, false, "+ABC 105.25+1.50*, DEF 88.13-0.75, -GHI 9.50-2.25(%V)"},
        {"alarms only, mode 0", -1, 0, 0, false, "+ABC 105.25*, DEF 88.13, -GHI 9.50(%V)"},
        {"alarms only, mode 1", -1, 1, 0, false, "+ABC 105.25*, -GHI 9.50(%V)"},
        {"alarms only, mode 2", -1, 2, 0, false, "+ABC 105.25*"},
        {"alarms only, mode 2, scheduled", -1, 2, 0, true, "+ABC 105.25*, DEF 88.13, -GHI 9.50(%V)"},
        {"alarms only, mode 1, price and change", -1, 1, 1, false, "+ABC 105.25+1.50*, -GHI 9.50-2.25(%V)"},
    };
    Quotes quotes;
    addExample(quotes);
    for (const TextCase& c : cases) {
        g_bPageOnAlarms = c.pageOnAlarms;
        g_iAlarmMode = c.mode;
        EXPECT_EQ(quotes.PageMessageString(c.format, c.scheduled), q(c.expected)) << c.name;
        EXPECT_TRUE(quotes.LimitPage()) << c.name;
    }
}

TEST_F(QuotesState, PageMessageStringMarksAndEdges)
{
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<Quote>> quotes;
        qint16 format;
        const char* expected;
        bool limitPage;
    } const cases[] = {
        {"no quote to the pager", {makeQuote("ABC", "1", "0", High, true, false, 1, false)}, 0, "", false},
        {"3 characters are no text", {makeQuote("", "", "0", 0, false, false, 1)}, 0, "", false},
        {"4 characters are", {makeQuote("A", "1", "0", 0, false, false, 1, true, 0)}, 0, "A 1.00", false},
        {"change not a number", {makeQuote("A", "1", "n/a", 0, false, false, 1)}, 1, "A 1.00n/a", false},
        {"zero change is signed +", {makeQuote("A", "1", "0", 0, false, false, 1)}, 1, "A 1.00+0.00", false},
        {"both price alarms: low wins", {makeQuote("A", "1", "0", High | Low, false, false, 1)}, 0, "-A 1.00", true},
        {"percent and volume marks", {makeQuote("A", "1", "0", HighChg | Vol, false, false, 1)}, 0, "A 1.00(%V)", true},
        {"volume mark alone", {makeQuote("A", "1", "0", Vol, false, false, 1)}, 0, "A 1.00(V)", true},
        {"three digits, change two", {makeQuote("A", "1.5", "0.125", 0, false, false, 1, true, 3)}, 1,
         "A 1.500+0.13", false},
    };
    for (const Case& c : cases) {
        Quotes quotes;
        for (const auto& x : c.quotes) quotes.Add(x, x->Ticker());
        EXPECT_EQ(quotes.PageMessageString(c.format, false), q(c.expected)) << c.name;
        EXPECT_EQ(quotes.LimitPage(), c.limitPage) << c.name;
    }
}

TEST_F(QuotesState, NewLimitPageCountsQuotesNotPaged)
{
    Quotes quotes;
    quotes.Add(makeQuote("A", "1", "0", High, true, false, 1, false), q("A"));
    EXPECT_EQ(quotes.PageMessageString(0, false), QString());
    EXPECT_FALSE(quotes.LimitPage());
    EXPECT_TRUE(quotes.NewLimitPage());
    g_iAlarmMode = 1;
    quotes.PageDigitalString();
    EXPECT_FALSE(quotes.LimitPage());
    EXPECT_EQ(g_iPageCount, 0);
}

// ------------------------------------------------------------ numeric pages

TEST_F(QuotesState, PageDigitalStringForTheExample)
{
    Quotes quotes;
    addExample(quotes);
    g_iDigitalDelay = 8;
    struct Case {
        qint16 mode;
        std::vector<const char*> pages;
    } const cases[] = {
        {0, {",,,,01*100*10525#", ",,,,03*221*0950#"}},  // mode 0 acts as mode 1
        {1, {",,,,01*100*10525#", ",,,,03*221*0950#"}},
        {2, {",,,,01*100*10525#"}},
    };
    for (const Case& c : cases) {
        g_iAlarmMode = c.mode;
        g_bPageOnAlarms = 0;  // plays no part here
        quotes.PageDigitalString();
        ASSERT_EQ(g_iPageCount, static_cast<qint16>(c.pages.size())) << c.mode;
        for (std::size_t i = 0; i < c.pages.size(); ++i) EXPECT_EQ(g_sPageBuffer[i + 1], q(c.pages[i])) << c.mode;
        EXPECT_TRUE(quotes.LimitPage());
    }
}

TEST_F(QuotesState, PageDigitalStringPausesPrefixDigitsAndFlags)
{
    struct Case {
        const char* name;
        qint16 delay;
        const char* prefix;
        std::shared_ptr<Quote> quote;
        const char* page;
    } const cases[] = {
        {"delay 1: no pause", 1, "", makeQuote("A", "1", "0", High, true, false, 4), "04*100*0100#"},
        {"delay 3: two pauses", 3, "", makeQuote("A", "1", "0", High, true, false, 4), ",,04*100*0100#"},
        {"delay 5: two pauses", 5, "", makeQuote("A", "1", "0", High, true, false, 4), ",,04*100*0100#"},
        {"delay 7: four pauses", 7, "", makeQuote("A", "1", "0", High, true, false, 4), ",,,,04*100*0100#"},
        {"prefix", 0, "99", makeQuote("A", "1", "0", High, true, false, 12), "9912*100*0100#"},
        {"half a unit, two digits", 0, "", makeQuote("A", "0.5", "0", Vol, true, false, 1), "01*001*0050#"},
        {"half a unit, three digits", 0, "", makeQuote("A", "0.5", "0", Vol, true, false, 1, true, 3),
         "01*001*0500#"},
        {"both price alarms: high wins", 0, "", makeQuote("A", "1", "0", High | Low, true, false, 1), "01*100*0100#"},
        {"both change alarms: high wins", 0, "", makeQuote("A", "1", "0", HighChg | LowChg, true, false, 1),
         "01*010*0100#"},
        {"low change", 0, "", makeQuote("A", "1", "0", LowChg, true, false, 1), "01*020*0100#"},
        {"large price", 0, "", makeQuote("A", "12345.67", "0", High, true, false, 1), "01*100*1234567#"},
    };
    g_iAlarmMode = 1;
    for (const Case& c : cases) {
        g_iDigitalDelay = c.delay;
        g_sDigitalPrefix = q(c.prefix);
        Quotes quotes;
        quotes.Add(c.quote, c.quote->Ticker());
        quotes.PageDigitalString();
        ASSERT_EQ(g_iPageCount, 1) << c.name;
        EXPECT_EQ(g_sPageBuffer[1], q(c.page)) << c.name;
    }
}

// ------------------------------------------------------------ working list of securities

TEST_F(QuotesState, SecuritiesBuiltFromThePortfolio)
{
    const char* tickers[] = {"IBM", " B R K ", "ibm", "   ", "", "MSFT"};
    g_iPortfolioCount = 6;
    for (int i = 0; i < 6; ++i) {
        PortfolioEntry& e = g_Portfolio[static_cast<std::size_t>(i)];
        e.Ticker = q(tickers[i]);
        e.HighLimit = 10.0f + i;
        e.LowLimit = 1.0f;
        e.HighChgLimit = 5.0f;
        e.LowChgLimit = -5.0f;
        e.HighVolumeLimit = 1000 * (i + 1);
        e.PageCloseOnly = i == 1 ? -1 : 0;
        e.ToPager = -1;
        e.SecurityType = SecurityOption;
        e.Digits = 3;
        e.ServerID = 4;
        e.DisableNews = i == 5;
    }
    BuildSecurities();

    ASSERT_EQ(g_Securities.Count(), 5);  // the second IBM is dropped
    const auto ibm = g_Securities.Item(q("Ibm"));
    ASSERT_TRUE(ibm);
    EXPECT_EQ(ibm->index(), 1);
    EXPECT_EQ(ibm->HighLimit(), 10.0f);  // the first entry's
    const auto brk = g_Securities.Item(q("BRK"));
    ASSERT_TRUE(brk);
    EXPECT_EQ(brk->index(), 2);
    EXPECT_TRUE(brk->PageCloseOnly());
    EXPECT_EQ(brk->HighVolumeLimit(), 2000);
    // Blank tickers are in the list without a key and are found by no ticker.
    EXPECT_EQ(g_Securities.Item(3)->index(), 4);
    EXPECT_EQ(g_Securities.Item(3)->Ticker(), QString());
    EXPECT_EQ(g_Securities.Item(4)->index(), 5);
    EXPECT_EQ(g_Securities.Item(QString()), nullptr);
    EXPECT_EQ(g_Securities.Item(q("   ")), nullptr);
    const auto msft = g_Securities.Item(q("MSFT"));
    ASSERT_TRUE(msft);
    EXPECT_EQ(msft->index(), 6);
    EXPECT_TRUE(msft->DisableNews());
    EXPECT_TRUE(msft->ToPager());
    EXPECT_EQ(msft->SecurityType(), SecurityOption);
    EXPECT_EQ(msft->Digits(), 3);
    EXPECT_EQ(msft->ServerID(), 4);
    EXPECT_EQ(msft->LowLimit(), 1.0f);
    EXPECT_EQ(msft->HighChgLimit(), 5.0f);
    EXPECT_EQ(msft->LowChgLimit(), -5.0f);

    // A new run starts a new list; an empty portfolio gives an empty one.
    g_iPortfolioCount = 0;
    BuildSecurities();
    EXPECT_EQ(g_Securities.Count(), 0);
    EXPECT_EQ(g_Securities.Item(q("IBM")), nullptr);
}

} // namespace
