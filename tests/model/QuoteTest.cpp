// Quote values and alarm rules: what each setter stores, the limits that
// stand for "no limit", the five alarms with NewLimit, and the two computed changes.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/Quote.h"

namespace {

// Wraps a narrow literal as UTF-8 so every table below can hold plain C strings and still compare
// against the QString values a Quote returns.
QString q(const char* s) { return QString::fromUtf8(s); }

// ------------------------------------------------------------ text members by name

struct TextMember {
    // Pairs one text member's setter and getter as type-erased callables, so a test can reach any
    // member from its name string alone.
    std::function<void(Quote&, const QString&)> set;
    std::function<QString(const Quote&)> get;
};

// #name becomes the map key and set##name pastes the setter name, so QUOTE_TEXT_MEMBER(Ask) yields
// the key "Ask" bound to setAsk and Ask().
#define QUOTE_TEXT_MEMBER(name) \
    {#name, {[](Quote& x, const QString& v) { x.set##name(v); }, [](const Quote& x) { return x.name(); }}}

// Builds the 18-entry name map once, on first call, and hands it out by reference; callers use
// at(), which throws std::out_of_range on a misspelt name, so a bad table row stops the test
// instead of being silently skipped.
const std::map<std::string, TextMember>& textMembers()
{
    static const std::map<std::string, TextMember> members = {
        QUOTE_TEXT_MEMBER(OpenPrice), QUOTE_TEXT_MEMBER(PreviousClose), QUOTE_TEXT_MEMBER(OpenInterest),
        QUOTE_TEXT_MEMBER(Change),    QUOTE_TEXT_MEMBER(YearLow),       QUOTE_TEXT_MEMBER(YearHigh),
        QUOTE_TEXT_MEMBER(Update),    QUOTE_TEXT_MEMBER(EPS),           QUOTE_TEXT_MEMBER(PE),
        QUOTE_TEXT_MEMBER(PercentChg), QUOTE_TEXT_MEMBER(DayLow),       QUOTE_TEXT_MEMBER(DayHigh),
        QUOTE_TEXT_MEMBER(Volume),    QUOTE_TEXT_MEMBER(Ask),           QUOTE_TEXT_MEMBER(Bid),
        QUOTE_TEXT_MEMBER(Last),      QUOTE_TEXT_MEMBER(Name),          QUOTE_TEXT_MEMBER(Ticker),
    };
    return members;
}
#undef QUOTE_TEXT_MEMBER

// The ten members that PriceRuleForEveryPriceMember runs every row against; each name must be a
// key of textMembers().
const char* const kPriceMembers[] = {"OpenPrice", "PreviousClose", "Change", "YearLow", "YearHigh",
                                     "DayLow",    "DayHigh",       "Ask",    "Bid",     "Last"};

// ------------------------------------------------------------ a new quote and its limits

TEST(Quote, NewQuoteHoldsTwoDigitsAndNothingElse)
{
    const Quote x;
    EXPECT_EQ(x.Digits(), 2);
    // All nine flags share one expectation, so a failure here does not say which flag was set.
    EXPECT_FALSE(x.NewLimit() || x.HighAlarm() || x.LowAlarm() || x.HighChgAlarm() || x.LowChgAlarm() ||
                 x.VolumeAlarm() || x.ToPager() || x.PageCloseOnly() || x.News());
    // Limits are 0, not the no-limit values, until their setters run.
    EXPECT_EQ(x.HighLimit(), 0.0f);
    EXPECT_EQ(x.LowLimit(), 0.0f);
    EXPECT_EQ(x.HighChgLimit(), 0.0f);
    EXPECT_EQ(x.LowChgLimit(), 0.0f);
    EXPECT_EQ(x.VolumeLimit(), 0.0f);
    EXPECT_EQ(x.LastValue(), 0.0f);
    // Walks all 18 text members and streams the map key, so a failing member is named in the
    // output.
    for (const auto& [name, m] : textMembers()) EXPECT_TRUE(m.get(x).isEmpty()) << name;
}

TEST(Quote, LimitSettersTable)
{
    // Each row drives one limit through member-function pointers. A given of 0 shows the
    // substitute that stands for "no limit", and other values come back unchanged. LowLimit's
    // substitute has six nines, while LowChgLimit's has seven.
    const struct {
        const char* limit;
        void (Quote::*set)(float);
        float (Quote::*get)() const;
        float given;
        float stored;
    } cases[] = {
        {"HighLimit", &Quote::setHighLimit, &Quote::HighLimit, 0.0f, 9999999.0f},
        {"LowLimit", &Quote::setLowLimit, &Quote::LowLimit, 0.0f, -999999.0f},
        {"HighChgLimit", &Quote::setHighChgLimit, &Quote::HighChgLimit, 0.0f, 9999999.0f},
        {"LowChgLimit", &Quote::setLowChgLimit, &Quote::LowChgLimit, 0.0f, -9999999.0f},
        {"VolumeLimit", &Quote::setVolumeLimit, &Quote::VolumeLimit, 0.0f, 1E10f},
        {"LowLimit", &Quote::setLowLimit, &Quote::LowLimit, -0.0f, -999999.0f},
        {"HighLimit", &Quote::setHighLimit, &Quote::HighLimit, 10.1f, 10.1f},
        {"LowLimit", &Quote::setLowLimit, &Quote::LowLimit, -3.25f, -3.25f},
        {"LowChgLimit", &Quote::setLowChgLimit, &Quote::LowChgLimit, 0.001f, 0.001f},
        {"VolumeLimit", &Quote::setVolumeLimit, &Quote::VolumeLimit, 1000000.0f, 1000000.0f},
    };
    for (const auto& c : cases) {
        // A fresh quote per row keeps one row's setter from leaking into the next.
        Quote x;
        (x.*c.set)(c.given);
        // Exact float comparison: 10.1f must come back as the identical single-precision value,
        // not merely a close one.
        EXPECT_EQ((x.*c.get)(), c.stored) << c.limit << " " << c.given;
    }
}

TEST(Quote, DigitsTable)
{
    // Digits of 0 or below, down to the qint16 minimum, are stored as 2, while 1 and 3 are kept as
    // given.
    const struct {
        qint16 given, stored;
    } cases[] = {{0, 2}, {-1, 2}, {-32768, 2}, {1, 1}, {3, 3}};
    for (const auto& c : cases) {
        Quote x;
        x.setDigits(c.given);
        EXPECT_EQ(x.Digits(), c.stored) << c.given;
    }
}

// ------------------------------------------------------------ what each setter stores

struct ValueCase {
    const char* member;
    const char* given;
    const char* stored;
    // Defaults to 2, the count a new quote holds, so rows that omit it test the default
    // formatting.
    qint16 digits = 2;
};

// Each case gets a fresh quote. Digits are set before the value so any formatting that depends on
// them sees the case's count, for example "51 1/2" with 3 digits is expected as "51.500".
void checkValues(const std::vector<ValueCase>& cases)
{
    for (const auto& c : cases) {
        Quote x;
        x.setDigits(c.digits);
        const TextMember& m = textMembers().at(c.member);
        m.set(x, q(c.given));
        EXPECT_EQ(m.get(x), q(c.stored)) << c.member << " given \"" << c.given << "\" digits " << c.digits;
    }
}

TEST(Quote, PriceRuleForEveryPriceMember)
{
    // Each row is checked against every price member, so 11 rows times 10 members gives 110 cases.
    // " 51 1/2" reads as 51.5, commas are dropped, and "-3/8" is -0.375, shown at 2 digits as
    // -0.38. Blank-padded "n/a" is trimmed and kept, and unreadable or empty text becomes zero at
    // the case's digits.
    const struct {
        const char* given;
        const char* stored;
        qint16 digits;
    } rows[] = {
        {" 51 1/2", "51.50", 2},  {"51 1/2", "51.500", 3}, {"1,234.5 ", "1234.50", 2}, {"-3/8", "-0.38", 2},
        {"n/a", "n/a", 2},        {" n/a ", "n/a", 2},     {"???", "0.00", 2},         {"", "0.00", 2},
        {"12.4", "12.4", 1},      {"7", "7.0000", 4},
        // Too large a whole part for a fraction: no number.
        {"99999999999 1/2", "0.00", 2},
    };
    std::vector<ValueCase> cases;
    // Builds the cross product of members and rows, carrying each row's digits into the case.
    for (const char* member : kPriceMembers)
        for (const auto& r : rows) cases.push_back({member, r.given, r.stored, r.digits});
    checkValues(cases);
}

// Text members differ in trimming. A leading tab in Name survives while trailing blanks go, and
// OpenInterest keeps its blanks untouched.
TEST(Quote, ValueRulesTable)
{
    checkValues({
        // Texts kept as the page gives them, blanks trimmed at both ends only.
        {"Name", "  Acme Corp  ", "Acme Corp"},
        {"Name", "\tAcme ", "\tAcme"},
        {"Ticker", " xyz ", "xyz"},
        {"Update", " 4:01PM ", "4:01PM"},
        {"OpenInterest", "  1,000 ", "  1,000 "},
        // Ratio rule: exact "n/a" only, otherwise a number with two decimals.
        {"EPS", "2.4", "2.40"},
        {"EPS", "1,234.5", "1.00"},
        {"EPS", " -0.125 ", "-0.13"},
        {"EPS", "1 234.5", "1234.50"},
        {"EPS", "1.5E3", "1500.00"},
        {"EPS", " n/a", "0.00"},
        {"PE", "12345.678", "12345.68"},
        {"PE", "abc", "0.00"},
        {"PE", "", "0.00"},
        // Percent rule: cut at the first "%" unless it is the first character.
        {"PercentChg", "+3.2%", "3.20"},
        {"PercentChg", "-1.5 %", "-1.50"},
        {"PercentChg", "2%3%", "2.00"},
        {"PercentChg", "%5", "0.00"},
        {"PercentChg", "1 1/2%", "1.50"},
        // Volume rule: "," groups, "." is the decimal point, halves to the even neighbour,
        // 32-bit range, one blank (or the minus sign) in front.
        {"Volume", "1,250,300", " 1250300"},
        {"Volume", " 1,234 ", " 1234"},
        {"Volume", "-5", "-5"},
        {"Volume", "2.5", " 2"},
        {"Volume", "3.5", " 4"},
        {"Volume", "1,234.5", " 1234"},
        {"Volume", "1,234.6", " 1235"},
        {"Volume", "2147483647", " 2147483647"},
        {"Volume", "-2147483648", "-2147483648"},
        {"Volume", "3000000000", " 0"},
        {"Volume", "-2147483649", " 0"},
        {"Volume", "1.234.567", " 0"},
        {"Volume", "12 shares", " 0"},
        // The missing-value texts.
        {"Name", "n/a", "n/a"},
        {"Name", "???", "???"},
        {"Update", "n/a", "n/a"},
        {"Update", "???", "???"},
        {"OpenInterest", "n/a", "n/a"},
        {"OpenInterest", "???", "???"},
        {"PercentChg", "n/a", "n/a"},
        {"PercentChg", "???", "0.00"},
        {"EPS", "n/a", "n/a"},
        {"EPS", "???", "0.00"},
        {"PE", "n/a", "n/a"},
        {"PE", "???", "0.00"},
        {"Volume", "n/a", " 0"},
        {"Volume", "???", " 0"},
        {"Volume", "", " 0"},
    });
}

// ------------------------------------------------------------ alarms

constexpr unsigned None = 0, High = 1, Low = 2, HighChg = 4, LowChg = 8, Vol = 16;

// Packs the five alarm flags into one mask using the bit constants above, High = 1 through Vol =
// 16.
unsigned alarmsOf(const Quote& x)
{
    return (x.HighAlarm() ? High : 0) | (x.LowAlarm() ? Low : 0) | (x.HighChgAlarm() ? HighChg : 0) |
           (x.LowChgAlarm() ? LowChg : 0) | (x.VolumeAlarm() ? Vol : 0);
}

// Turns a mask into words so a mismatch prints names, not numbers; High | Vol is 17 and reads
// "High Volume ", while 0 reads "none". The fixed order makes equal masks give equal text.
std::string alarmText(unsigned a)
{
    std::string s;
    if (a & High) s += "High ";
    if (a & Low) s += "Low ";
    if (a & HighChg) s += "HighChg ";
    if (a & LowChg) s += "LowChg ";
    if (a & Vol) s += "Volume ";
    return s.empty() ? "none" : s;
}

// Limits the quote run sets; an absent one is never set (and stays 0).
struct Limits {
    // Optional so "never set" differs from "set to 0": a set 0 becomes the no-limit substitute,
    // while an unset limit stays 0, as the new-quote test expects.
    std::optional<float> high = std::nullopt, low = std::nullopt, highChg = std::nullopt, lowChg = std::nullopt,
                         volume = std::nullopt;
};

struct Step {
    const char* member;
    const char* given;
    const char* stored;
    unsigned alarms;  // the five flags after the call
    bool newLimit;    // NewLimit after the call
    // Checked only when present; a Last of "n/a" expects 0.0f here.
    std::optional<float> lastValue = std::nullopt;
};

struct AlarmCase {
    const char* title;
    Limits limits;
    // Stands in for the flags the previous update left, so each row can tell an alarm that is
    // newly on (NewLimit true) from one already on.
    unsigned carried;  // flags copied from the previous update's quote
    std::vector<Step> steps;
    qint16 digits = 2;
};

TEST(Quote, AlarmTable)
{
    // Rows show the limits are inclusive: a Last of exactly 50.25 against a high limit of 50.25
    // alarms. Single-precision limits such as 10.1f meet text like "10.10". A volume beyond 32
    // bits reads 0 and clears a carried Vol flag against a limit of 1000. Unset limits of 0 make a
    // percent change of 0 raise both percent alarms.
    const AlarmCase cases[] = {
        {"worked example",
         {.high = 50, .low = 40, .highChg = 5, .lowChg = -5, .volume = 1000000},
         Vol,
         {
             {"Last", " 51 1/2", "51.50", High | Vol, true, 51.5f},
             {"PercentChg", "+3.2%", "3.20", High | Vol, true},
             {"Volume", "1,250,300", " 1250300", High | Vol, true},
             {"EPS", "2.4", "2.40", High | Vol, true},
             {"Name", "???", "???", High | Vol, true},
         }},
        {"high limit 10.1 and last 10.10 meet in single precision",
         {.high = 10.1f, .low = 0},
         None,
         {{"Last", "10.10", "10.10", High, true, 10.1f}}},
        {"just under a high limit of 10.1",
         {.high = 10.1f, .low = 0},
         None,
         {{"Last", "10.09", "10.09", None, false}}},
        {"percent change limit 0.1 and 0.10 meet in single precision",
         {.highChg = 0.1f, .lowChg = 0},
         None,
         {{"PercentChg", "0.10%", "0.10", HighChg, true}}},
        {"last exactly at the high limit",
         {.high = 50.25f, .low = 40},
         None,
         {{"Last", "50.25", "50.25", High, true}}},
        {"last exactly at the low limit, then below it",
         {.high = 50, .low = 40},
         None,
         {{"Last", "40", "40.00", Low, true}, {"Last", "39.99", "39.99", Low, true}}},
        {"percent change exactly at the low limit",
         {.highChg = 5, .lowChg = -2.5f},
         None,
         {{"PercentChg", "-2.5%", "-2.50", LowChg, true}}},
        {"percent change at the high limit",
         {.highChg = 5, .lowChg = -5},
         None,
         {{"PercentChg", "5", "5.00", HighChg, true}}},
        {"volume exactly at its limit",
         {.volume = 1234},
         None,
         {{"Volume", "1,234", " 1234", Vol, true}}},
        {"high limit 0 stands for 9999999",
         {.high = 0, .low = 0},
         None,
         {{"Last", "9999998", "9999998.00", None, false}, {"Last", "9999999", "9999999.00", High, true}}},
        {"low limit 0 stands for -999999 (six nines)",
         {.high = 0, .low = 0},
         None,
         {{"Last", "-999998", "-999998.00", None, false}, {"Last", "-999999", "-999999.00", Low, true}}},
        {"volume limit 0 stands for 1E10",
         {.volume = 0},
         None,
         {{"Volume", "2147483647", " 2147483647", None, false}}},
        {"a volume beyond 32 bits counts as 0",
         {.volume = 1000},
         Vol,
         {{"Volume", "3000000000", " 0", None, false}}},
        {"limits never set are 0: any last of 0 or more is a high alarm",
         {},
         None,
         {{"Last", "12", "12.00", High, true},
          {"Last", "0", "0.00", High, true},
          {"Last", "-1", "-1.00", Low, true}}},
        {"limits never set are 0: a zero percent change raises both percent alarms",
         {},
         None,
         {{"PercentChg", "%5", "0.00", HighChg | LowChg, true}}},
        {"percent sign first: no number, no alarm",
         {.highChg = 5, .lowChg = -5},
         None,
         {{"PercentChg", "%5", "0.00", None, false}}},
        {"last n/a keeps a low alarm from the previous update",
         {.high = 10, .low = 5},
         Low,
         {{"Last", "n/a", "n/a", Low, false, 0.0f}}},
        {"last n/a leaves an absent low alarm off",
         {.high = 10, .low = 5},
         None,
         {{"Last", "n/a", "n/a", None, false, 0.0f}}},
        {"last 0 at or under the low limit keeps the low alarm",
         {.high = 10, .low = 5},
         Low,
         {{"Last", "???", "0.00", Low, false, 0.0f}}},
        {"percent change n/a compares 0 with the limits",
         {.highChg = 5, .lowChg = 1},
         None,
         {{"PercentChg", "n/a", "n/a", LowChg, true}}},
        {"alarms that stay on do not raise NewLimit again",
         {.high = 50, .low = 40, .highChg = 5, .lowChg = -5, .volume = 1000},
         High | HighChg | Vol,
         {{"Last", "55", "55.00", High | HighChg | Vol, false},
          {"PercentChg", "6%", "6.00", High | HighChg | Vol, false},
          {"Volume", "2,000", " 2000", High | HighChg | Vol, false}}},
        {"alarms going off do not raise NewLimit",
         {.high = 50, .low = 40, .highChg = 5, .lowChg = -5, .volume = 1000},
         High | LowChg | Vol,
         {{"Last", "45", "45.00", LowChg | Vol, false},
          {"PercentChg", "0", "0.00", Vol, false},
          {"Volume", "999", " 999", None, false}}},
        {"an alarm that goes off and comes back raises NewLimit",
         {.high = 50, .low = 40},
         High,
         {{"Last", "45", "45.00", None, false}, {"Last", "55", "55.00", High, true}}},
        {"a low percent alarm that is new",
         {.highChg = 5, .lowChg = -5},
         HighChg,
         {{"PercentChg", "-5.5%", "-5.50", LowChg, true}}},
        {"a fraction with three digits",
         {.high = 51.5f, .low = 40},
         None,
         {{"Last", "51 1/2", "51.500", High, true, 51.5f}},
         3},
    };

    // Limits, then digits, then carried flags are applied before any step. Steps share one quote,
    // so later steps see the flags earlier ones left; in "goes off and comes back", 45 clears High
    // and 55 then raises it with NewLimit true.
    for (const auto& c : cases) {
        // Attaches the case title to every failure raised inside this loop iteration.
        SCOPED_TRACE(c.title);
        Quote x;
        // Only limits the row names are set; absent ones keep the constructor's 0 rather than a
        // no-limit substitute.
        if (c.limits.high) x.setHighLimit(*c.limits.high);
        if (c.limits.low) x.setLowLimit(*c.limits.low);
        if (c.limits.volume) x.setVolumeLimit(*c.limits.volume);
        if (c.limits.highChg) x.setHighChgLimit(*c.limits.highChg);
        if (c.limits.lowChg) x.setLowChgLimit(*c.limits.lowChg);
        x.setDigits(c.digits);
        x.setHighAlarm(c.carried & High);
        x.setLowAlarm(c.carried & Low);
        x.setHighChgAlarm(c.carried & HighChg);
        x.setLowChgAlarm(c.carried & LowChg);
        x.setVolumeAlarm(c.carried & Vol);
        for (const Step& s : c.steps) {
            const TextMember& m = textMembers().at(s.member);
            m.set(x, q(s.given));
            const std::string where = std::string(s.member) + " given \"" + s.given + "\"";
            EXPECT_EQ(m.get(x), q(s.stored)) << where;
            // Compares rendered names rather than raw masks, so a failure lists the flags on both
            // sides.
            EXPECT_EQ(alarmText(alarmsOf(x)), alarmText(s.alarms)) << where;
            EXPECT_EQ(x.NewLimit(), s.newLimit) << where;
            if (s.lastValue) {
                EXPECT_EQ(x.LastValue(), *s.lastValue) << where;
            }
        }
    }
}

// ------------------------------------------------------------ computed changes

TEST(Quote, ComputedChangesTable)
{
    // priceChg is expected as last minus previous close, brought to the quote's digits: 10.125 -
    // 10 gives 0.13 at 2 digits and 0.125 at 3. percentChg matches change * 100 / previous close,
    // with change already at those digits: 0.13 * 100 / 10 = 1.3 and 1.5 * 100 / 50 = 3.0.
    const struct {
        const char* last;
        const char* previousClose;
        const char* change;
        qint16 digits;
        float priceChg;
        float percentChg;
    } cases[] = {
        {"51 1/2", "50", "1.5", 2, 1.5f, 3.0f},
        {"9.50", "10.25", "-0.75", 2, -0.75f, static_cast<float>(-0.75 * 100 / 10.25)},
        {"10.10", "10.09", "0.01", 2, 0.01f, static_cast<float>(0.01 * 100 / static_cast<double>(10.09f))},
        // Brought to the quote's decimals.
        {"10.125", "10", "0.125", 2, 0.13f, 1.3f},
        {"10.125", "10", "0.125", 3, 0.125f, 1.25f},
        // Changes too small or too large for plain single-precision text keep their size.
        {"10.00001", "10", "0.00001", 5, 0.00001f, static_cast<float>(0.00001 * 100 / 10)},
        {"20,000,000", "5,000,000", "15000000", 2, 15000000.0f, 300.0f},
        // A last that is not a number reads 0.
        {"n/a", "10", "n/a", 2, -10.0f, 0.0f},
        // Without a previous close above 0 both are 0.
        {"10", "n/a", "1", 2, 0.0f, 0.0f},
        {"10", "0", "1", 2, 0.0f, 0.0f},
        {"10", "-1", "1", 2, 0.0f, 0.0f},
        {"10", "???", "1", 2, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        Quote x;
        x.setDigits(c.digits);
        x.setLast(q(c.last));
        x.setPreviousClose(q(c.previousClose));
        x.setChange(q(c.change));
        // The price change is compared exactly, while the percent, which comes from a division,
        // uses EXPECT_FLOAT_EQ's four-ULP tolerance.
        EXPECT_EQ(x.Calc_PriceChg(), c.priceChg) << c.last << " - " << c.previousClose << " digits " << c.digits;
        EXPECT_FLOAT_EQ(x.Calc_PricePercentChg(), c.percentChg) << c.change << " / " << c.previousClose;
    }
}

} // namespace
