// Quote page scraping without the network: picking a cell by key and offset,
// filling a quote from a page text by keys or by fixed labels, the derived
// change and percent, the sign rules of the services that give an unsigned
// change, and pages that give no last price.
#include <gtest/gtest.h>

#include <QString>

#include "ModelFiles.h"
#include "model/Qserver.h"
#include "model/Quote.h"
#include "model/UpdateSettings.h"

namespace {

// Turns a UTF-8 literal into a QString, so the case tables below can hold plain char pointers and
// still compare with what FindKey and Quote return.
QString q(const char* s) { return QString::fromUtf8(s); }

// The page text the client makes of the runs "Last Trade", "4:01PM", "105 1/4",
// "Volume", "1,234,500 shares": each run after a TAB.
const QString kWorkedPage = q("\tLast Trade\t4:01PM\t105 1/4\tVolume\t1,234,500 shares");

// One row of the FindKey table: a page text, a key, an offset, and the exact string FindKey must
// return. The name is printed when the row fails.
struct FindKeyCase {
    const char* name;
    QString page;
    const char* key;
    qint16 offset;
    const char* expected;
};

TEST(ScrapeFindKey, PicksCellsByKeyAndOffset)
{
    // An empty key matches at the page's start, before the leading TAB. So offset 1 would be "Last
    // Trade", and offset 2 lands on "4:01PM". For "Last Trade" at offset 0, the blank search
    // starts at the key itself, which is why the word returned is "Trade".
    const FindKeyCase cases[] = {
        {"offset 1 is the cell after the key", kWorkedPage, "Last Trade", 1, "4:01PM"},
        {"offset 2", kWorkedPage, "Last Trade", 2, "105 1/4"},
        {"the last cell runs to the end", kWorkedPage, "Volume", 1, "1,234,500 shares"},
        {"offset 0: word after the key, ended by a blank", q("\tPrice: 12.5 USD\tx"), "Price:", 0, "12.5"},
        {"offset 0: blanks after the key skipped", q("\tPrice:    12.5 USD"), "Price:", 0, "12.5"},
        {"offset 0: no blank after the word", kWorkedPage, "1,234,500", 0, "???"},
        {"offset 0: a TAB before the next blank belongs to the word", q("\tBid 5\tAsk 6"), "Bid", 0, "5\tAsk"},
        {"offset 0: a blank inside the key is found first", q("\tLast Trade 7 x"), "Last Trade", 0, "Trade"},
        {"offset -1: not offered", kWorkedPage, "Last Trade", -1, "n/a"},
        {"offset -1 even for an absent key", kWorkedPage, "Dividend", -1, "n/a"},
        {"absent key", kWorkedPage, "Dividend", 1, "???"},
        {"key is case-sensitive", kWorkedPage, "last trade", 1, "???"},
        {"fewer cells than the offset", kWorkedPage, "Volume", 2, "???"},
        {"offset below -1", kWorkedPage, "Last Trade", -2, "???"},
        {"empty key: the n-th cell of the page", kWorkedPage, "", 2, "4:01PM"},
        {"empty page", QString(), "", 1, "???"},
        {"page of tags only", QString(), "Last Trade", 1, "???"},
    };
    // A default definition is enough, because FindKey gets its key, offset and page as arguments.
    // FindKey is callable on a const object.
    const Qserver def;
    for (const FindKeyCase& c : cases)
        EXPECT_EQ(def.FindKey(q(c.key), c.offset, c.page), q(c.expected)) << c.name;
}

// One cell list, the key at offsets 0, 1 and 2.
TEST(ScrapeFindKey, OneCellListAtEachOffset)
{
    // The cell "Last: 42.10 up" serves both kinds of offset. Offset 0 takes the word "42.10",
    // which ends at the blank before "up". Offsets 1 and 2 take the following whole cells.
    const QString page = q("\tHeader\tLast: 42.10 up\t42.15\t+0.25\tEnd");
    const Qserver def;
    EXPECT_EQ(def.FindKey(q("Last:"), 0, page), q("42.10"));
    EXPECT_EQ(def.FindKey(q("Last:"), 1, page), q("42.15"));
    EXPECT_EQ(def.FindKey(q("Last:"), 2, page), q("+0.25"));
    EXPECT_EQ(def.FindKey(q("Last:"), -1, page), q("n/a"));
    EXPECT_EQ(def.FindKey(q("Close:"), 1, page), q("???"));
}

// ------------------------------------------------------------ filling by keys

class ScrapeFill : public testenv::StartupState {
protected:
    // Names the service rows so that rows 5, 8, 9 and 11 are called "Five", "Eight", "Nine" and
    // "Eleven". A definition's ServerName then selects the sign rules and the fixed-label reading
    // tied to those rows. The loop needs kQuoteServiceRows to be at most the 13 names given.
    void SetUp() override
    {
        StartupState::SetUp();
        const char* names[] = {"Row0", "Row1", "Row2", "Row3", "Row4", "Five", "Row6",
                               "Row7", "Eight", "Nine", "Row10", "Eleven", "Row12"};
        for (int i = 0; i < kQuoteServiceRows; ++i) g_QuoteServices[static_cast<std::size_t>(i)].Name = q(names[i]);
    }

    // A definition whose values stand one cell after their labels.
    static Qserver keyed(const QString& serverName)
    {
        // Every value is offered one cell after its label. The exception is InterestOffset -1, so
        // the open interest always comes out as "n/a".
        Qserver d;
        d.ServerName = serverName;
        d.NameKey = q("Name");       d.NameOffset = 1;
        d.LastKey = q("Last");       d.LastOffset = 1;
        d.BidKey = q("Bid");         d.BidOffset = 1;
        d.AskKey = q("Ask");         d.AskOffset = 1;
        d.VolumeKey = q("Volume");   d.VolumeOffset = 1;
        d.OpenKey = q("Open");       d.OpenOffset = 1;
        d.PreviousKey = q("Prev");   d.PreviousOffset = 1;
        d.ChangeKey = q("Change");   d.ChangeOffset = 1;
        d.PercentChgKey = q("Pct");  d.PercentChgOffset = 1;
        d.DayHighKey = q("High");    d.DayHighOffset = 1;
        d.DayLowKey = q("Low");      d.DayLowOffset = 1;
        d.YearHighKey = q("YHi");    d.YearHighOffset = 1;
        d.YearLowKey = q("YLo");     d.YearLowOffset = 1;
        d.EPSKey = q("EPS");         d.EPSOffset = 1;
        d.PEKey = q("P/E");          d.PEOffset = 1;
        d.InterestKey = q("OI");     d.InterestOffset = -1;
        d.UpdateKey = q("Time");     d.UpdateOffset = 1;
        return d;
    }

    // Only the last, open, change and percent cells vary. Prev is fixed at 9.00, which the derived
    // change and percent below are computed from.
    static QString page(const char* last, const char* open, const char* change, const char* pct)
    {
        return q("\tName\tAcme Tools\tLast\t") + q(last) + q("\tBid\t9.40\tAsk\t9.60\tVolume\t1,250,300\tOpen\t") +
               q(open) + q("\tPrev\t9.00\tChange\t") + q(change) + q("\tPct\t") + q(pct) +
               q("\tHigh\t10.50\tLow\t9.25\tYHi\t20\tYLo\t5 1/8\tEPS\t2.4\tP/E\t12.3\tTime\t 4:01PM ");
    }
};

// The page's values come back reformatted. Commas leave the volume, which gets a leading blank ("
// 1250300"). "5 1/8" becomes "5.13" and "5.6%" becomes "5.60". The blanks around " 4:01PM " are
// trimmed.
TEST_F(ScrapeFill, EveryFieldOfAKeyedPage)
{
    Quote x;
    // The high limit is set before the fill so FillQuote can compare the new last against it. A
    // last of 9.50 equals the limit and still raises HighAlarm and NewLimit.
    x.setHighLimit(9.5f);
    ASSERT_TRUE(keyed(q("Row3")).FillQuote(x, page("9.50", "9.10", "0.50", "5.6%")));
    EXPECT_EQ(x.Name(), q("Acme Tools"));
    EXPECT_EQ(x.Last(), q("9.50"));
    EXPECT_EQ(x.Bid(), q("9.40"));
    EXPECT_EQ(x.Ask(), q("9.60"));
    EXPECT_EQ(x.Volume(), q(" 1250300"));
    EXPECT_EQ(x.OpenPrice(), q("9.10"));
    EXPECT_EQ(x.PreviousClose(), q("9.00"));
    EXPECT_EQ(x.Change(), q("0.50"));
    EXPECT_EQ(x.PercentChg(), q("5.60"));
    EXPECT_EQ(x.DayHigh(), q("10.50"));
    EXPECT_EQ(x.DayLow(), q("9.25"));
    EXPECT_EQ(x.YearHigh(), q("20.00"));
    EXPECT_EQ(x.YearLow(), q("5.13"));
    EXPECT_EQ(x.EPS(), q("2.40"));
    EXPECT_EQ(x.PE(), q("12.30"));
    EXPECT_EQ(x.OpenInterest(), q("n/a"));
    EXPECT_EQ(x.Update(), q("4:01PM"));
    EXPECT_TRUE(x.HighAlarm());
    EXPECT_TRUE(x.NewLimit());
}

// A service row name, the four varying cells, and the change string FillQuote must store.
struct SignCase {
    const char* name;
    const char* server;
    const char* last;
    const char* open;
    const char* change;
    const char* pct;
    const char* expectedChange;
};

TEST_F(ScrapeFill, ChangeSignOfServicesThatGiveItUnsigned)
{
    // Row 8 takes the sign from last against open: 9.50 under 10.25 gives "-0.75", and a change
    // that is already negative keeps a single minus. Rows 5 and 9 take the sign from the percent
    // cell: -0.40 gives "-0.04", and 0 leaves the change positive. Row 3 keeps the change as the
    // page gives it.
    const SignCase cases[] = {
        {"row 8, last under open", "Eight", "9.50", "10.25", "0.75", "1", "-0.75"},
        {"row 8, last over open", "Eight", "10.25", "9.50", "0.75", "1", "0.75"},
        {"row 8, already negative is not signed twice", "Eight", "9.50", "10.25", "-0.75", "1", "-0.75"},
        {"row 5, negative percent", "Five", "9.50", "9.50", "0.04", "-0.40", "-0.04"},
        {"row 9, negative percent", "Nine", "9.50", "9.50", "0.04", "-0.40", "-0.04"},
        {"row 5, percent 0", "Five", "9.50", "9.50", "0.04", "0", "0.04"},
        {"row 9, positive percent", "Nine", "9.50", "9.50", "0.04", "0.4", "0.04"},
        {"other service, negative percent", "Row3", "9.50", "10.25", "0.04", "-0.40", "0.04"},
    };
    for (const SignCase& c : cases) {
        Quote x;
        ASSERT_TRUE(keyed(q(c.server)).FillQuote(x, page(c.last, c.open, c.change, c.pct))) << c.name;
        EXPECT_EQ(x.Change(), q(c.expectedChange)) << c.name;
    }
}

// With change and percent at offset -1, FillQuote computes them from last and previous close
// instead of reading their cells.
TEST_F(ScrapeFill, ChangeAndPercentDerivedWhenNotOffered)
{
    Qserver d = keyed(q("Row3"));
    d.ChangeOffset = -1;
    d.PercentChgOffset = -1;
    Quote x;
    ASSERT_TRUE(d.FillQuote(x, page("9.50", "9.10", "ignored", "ignored")));
    EXPECT_EQ(x.Change(), q("0.50"));      // 9.50 - 9.00
    EXPECT_EQ(x.PercentChg(), q("5.60"));  // 0.50 * 100 / 9.00 = 5.55.., "###0.0" gives 5.6

    // Without a previous close: change 0.00, percent "n/a".
    d.PreviousOffset = -1;
    Quote y;
    ASSERT_TRUE(d.FillQuote(y, page("9.50", "9.10", "ignored", "ignored")));
    EXPECT_EQ(y.PreviousClose(), q("n/a"));
    EXPECT_EQ(y.Change(), q("0.00"));
    EXPECT_EQ(y.PercentChg(), q("n/a"));
}

// Each case fails to get a last price. FillQuote then returns false and writes nothing to the
// quote, not even the Name the first page offers. It also leaves the preset alarm and NewLimit
// untouched.
TEST_F(ScrapeFill, NoLastPriceIsAFailedQuote)
{
    struct Case {
        const char* name;
        QString page;
        qint16 lastOffset;
    } const cases[] = {
        {"last key missing", q("\tName\tAcme\tBid\t9.40"), 1},
        {"page text empty (tags only)", QString(), 1},
        {"last cell is no number", q("\tLast\tN/A\tBid\t9.40"), 1},
        {"last not offered", page("9.50", "9.10", "0.5", "1"), -1},
    };
    for (const Case& c : cases) {
        Qserver d = keyed(q("Row3"));
        d.LastOffset = c.lastOffset;
        Quote x;
        // The low limit and alarm are preset so the test can see that a failed fill does not reset
        // them.
        x.setLowLimit(5.0f);
        x.setLowAlarm(true);
        EXPECT_FALSE(d.FillQuote(x, c.page)) << c.name;
        EXPECT_TRUE(x.Last().isEmpty()) << c.name;
        EXPECT_TRUE(x.Name().isEmpty()) << c.name;
        EXPECT_TRUE(x.LowAlarm()) << c.name;
        EXPECT_FALSE(x.NewLimit()) << c.name;
    }
}

// ------------------------------------------------------------ fixed labels

TEST_F(ScrapeFill, FixedLabelsForTheNamedService)
{
    // The page for the row named "Eleven" carries labels ending in a colon inside each cell, with
    // the value after the label. Some labels are upper case, such as "LAST:" and "CHANGE:".
    const QString text = q("\tName: Juniper Test Co \tEarnings (12 mo.): 2.10\tP/E Ratio: 15.5\tDividend: 0.40"
                           "\tDate & Time: 12/16/2026 16:01 \tOpen: 50.25\tVolume: 12,000\tOpen Interest: 1,500"
                           "\tEst. Volume: 2,000\tHigh: 51\tLow: 49 3/4\tBid: 50.50\tAsk: 50.75\tLAST: 50 5/8"
                           "\tCHANGE: 0.375\tMarket closed");
    // No keys or offsets are set. Every value must therefore come from the fixed labels that the
    // name "Eleven" selects.
    Qserver d;
    d.ServerName = q("Eleven");
    struct Case {
        qint16 type;
        const char* volume;
    } const cases[] = {{0, " 0"}, {1, " 12000"}};  // a stock reads to "High:", an option to "Open Interest:"
    for (const Case& c : cases) {
        Quote x;
        x.setSecurityType(c.type);
        // Digits 3 sets the prices to three decimals, so "50 5/8" shows as "50.625". PE and EPS
        // still get two decimals, and OpenInterest keeps its raw "1,500".
        x.setDigits(3);
        ASSERT_TRUE(d.FillQuote(x, text));
        EXPECT_EQ(x.Name(), q("Juniper Test Co"));
        EXPECT_EQ(x.Last(), q("50.625"));
        EXPECT_EQ(x.Bid(), q("50.500"));
        EXPECT_EQ(x.Ask(), q("50.750"));
        EXPECT_EQ(x.Volume(), q(c.volume)) << c.type;
        EXPECT_EQ(x.DayHigh(), q("51.000"));
        EXPECT_EQ(x.DayLow(), q("49.750"));
        EXPECT_EQ(x.OpenPrice(), q("50.250"));
        EXPECT_EQ(x.Change(), q("0.375"));
        EXPECT_EQ(x.PE(), q("15.50"));
        EXPECT_EQ(x.EPS(), q("2.10"));
        EXPECT_EQ(x.Update(), q("12/16/2026 16:01"));
        EXPECT_EQ(x.OpenInterest(), q("1,500"));
        EXPECT_EQ(x.PercentChg(), q("n/a"));
        EXPECT_EQ(x.PreviousClose(), q("n/a"));
        EXPECT_EQ(x.YearHigh(), q("n/a"));
        EXPECT_EQ(x.YearLow(), q("n/a"));
    }

    // The labels are matched with their case: "Last:" is not "LAST:".
    Quote none;
    EXPECT_FALSE(d.FillQuote(none, q("\tLast: 50\tChange: 1")));
}

TEST_F(ScrapeFill, EmptyServiceNameIsNoServiceOfTheTable)
{
    // With row 11's name emptied and an empty ServerName, the empty name must not pick that row's
    // fixed labels. The keyed reading is used instead, and Name comes from the "Name" cell.
    g_QuoteServices[11].Name.clear();
    Qserver d = keyed(QString());
    Quote x;
    ASSERT_TRUE(d.FillQuote(x, page("9.50", "9.10", "0.50", "1")));
    EXPECT_EQ(x.Name(), q("Acme Tools"));
}

} // namespace
