// Number reading and formatting never depend on the user's locale: these cases
// run under LC_ALL=C and under a decimal-comma locale with the same results.
#include <cmath>
#include <gtest/gtest.h>

#include "common/NumText.h"

// Val skips blanks anywhere ("1 2 3" is 123), stops at the first character it cannot use (the
// comma in "1,234.5" gives 1, a second point gives 1.2), takes D as well as E before an exponent
// ("1D2" is 100), ignores an exponent marker with no digits ("12e" is 12) and gives 0 when no
// digits come first.
TEST(NumTextTest, ValReadsForgivingly)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5},       {"  -3.25", -3.25},  {"+7", 7},         {"1 2 3", 123},
        {"\t4\n5", 45},       {"1,234.5", 1},      {"2.5E3", 2500},   {"2.5e-2", 0.025},
        {"1D2", 100},         {"1.2.3", 1.2},      {"abc", 0},        {"", 0},
        {"-", 0},             {".5", 0.5},         {"3%", 3},         {"12e", 12},
        {"-0.375", -0.375},   {"10.10", 10.1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(num::Val(c.text), c.value) << c.text;
}

// Unlike Val, no exponent is read ("3e5" is 3), and blanks are skipped only before the number ("1
// 2" is 1).
TEST(NumTextTest, LeadingNumberHasNoExponentAndSkipsLeadingBlanks)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{"  102", 102}, {"-1", -1}, {"3e5", 3}, {"???", 0}, {"12.4x", 12.4}, {"1 2", 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(num::LeadingNumber(c.text), c.value) << c.text;
}

// The whole text must be a number apart from blanks around it: comma groups pass, but a leading
// comma or trailing letters fail, and a value beyond the 32-bit range is still taken.
TEST(NumTextTest, ParseNumberTakesGroupSeparatorsAndRejectsOtherText)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1,250,300", true, 1250300}, {" 1,234 ", true, 1234}, {"-5", true, -5},  {"1.5E3", true, 1500},
        {"n/a", false, 0},            {"???", false, 0},       {"", false, 0},    {"12abc", false, 0},
        {",5", false, 0},             {"3000000000", true, 3e9},
    };
    for (const auto& c : cases) {
        // The -1 is compared only when the parse succeeds, so the output after a failure is never
        // checked.
        double v = -1;
        EXPECT_EQ(num::ParseNumber(c.text, v), c.ok) << c.text;
        if (c.ok) { EXPECT_DOUBLE_EQ(v, c.value) << c.text; }
    }
}

// Halves round away from zero as the value reads in decimal (2.675 gives 2.68, -2.5 gives -3); a
// result that rounds to zero loses its minus sign; "0." keeps the point; "#" drops digits that are
// zero, so 0.5 with "#.##" gives ".5"; "%" multiplies by 100.
TEST(NumTextTest, FormatPatterns)
{
    const struct {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {1234.5, "0.00", "1234.50"},   {2.675, "0.00", "2.68"},     {-0.375, "0.00", "-0.38"},
        {-0.001, "0.00", "0.00"},      {12.4, "0.", "12."},         {0.4, "0.", "0."},
        {33, "0000", "0033"},          {0, "##0", "0"},             {7, "##0", "7"},
        {1234.5, "###0.00", "1234.50"}, {0.5, "###0.00", "0.50"},   {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.125, "0.00%", "12.50%"},    {1.005, "0.00", "1.01"},     {-2.5, "0", "-3"},
        {9.995, "0.00", "10.00"},      {1e10, "0", "10000000000"},  {51.5, "0.000", "51.500"},
        {0.5, "#.##", ".5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(num::Format(c.value, c.pattern), QString(c.text)) << c.value << " " << c.pattern;
}

TEST(NumTextTest, FormatSingleUsesTheSinglesDigits)
{
    // 1.005f is 1.00499999523... in binary; as a single it reads 1.005.
    EXPECT_EQ(num::FormatSingle(1.005f, "0.00"), QString("1.01"));
    // Widened to a double, the value sits just below 1.005, so Format rounds it down, while
    // FormatSingle works from the single's own shortest digits.
    EXPECT_EQ(num::Format(static_cast<double>(1.005f), "0.00"), QString("1.00"));
    EXPECT_EQ(num::FormatSingle(10.1f, "0.00"), QString("10.10"));
}

// Rounding to even happens before the range check: 32767.5 becomes 32768, which fits 32 bits but
// not 16; -32768.5 becomes -32768, which fits both; 2147483647.5 becomes 2147483648, which fits
// neither. NaN always fails.
TEST(NumTextTest, WholeNumberConversionsRoundHalfToEvenAndCheckRange)
{
    const struct {
        double value;
        bool ok32;
        qint32 v32;
        bool ok16;
        qint16 v16;
    } cases[] = {
        {2.5, true, 2, true, 2},
        {3.5, true, 4, true, 4},
        {-2.5, true, -2, true, -2},
        {32767.4, true, 32767, true, 32767},
        {32767.5, true, 32768, false, 0},
        {-32768.5, true, -32768, true, -32768},
        {2147483647.0, true, 2147483647, false, 0},
        {2147483647.5, false, 0, false, 0},
        {-2147483648.0, true, std::numeric_limits<qint32>::min(), false, 0},
        {3e9, false, 0, false, 0},
        {NAN, false, 0, false, 0},
    };
    for (const auto& c : cases) {
        qint32 a = 0;
        qint16 b = 0;
        EXPECT_EQ(num::ToInt32(c.value, a), c.ok32) << c.value;
        if (c.ok32) { EXPECT_EQ(a, c.v32) << c.value; }
        EXPECT_EQ(num::ToInt16(c.value, b), c.ok16) << c.value;
        if (c.ok16) { EXPECT_EQ(b, c.v16) << c.value; }
    }
}

// Unlike the whole-number conversions, halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
TEST(NumTextTest, RoundHalfAwayFromZero)
{
    EXPECT_DOUBLE_EQ(num::RoundHalfAway(2.5, 0), 3);
    EXPECT_DOUBLE_EQ(num::RoundHalfAway(-2.5, 0), -3);
    EXPECT_DOUBLE_EQ(num::RoundHalfAway(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(num::RoundHalfAway(1.005, 2), 1.01);
}

// Up to 15 digits stay plain, while 1e15 and 0.00001 switch to E with a sign and a two-digit
// exponent. The single forms use the single's digits, so 0.1f reads "0.1".
TEST(NumTextTest, ShortTextUsesPointAndENotation)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{12.5, "12.5"},   {-0.25, "-0.25"}, {1e15, "1E+15"}, {123456789012345.0, "123456789012345"},
                 {0.0001, "0.0001"}, {0.00001, "1E-05"}, {0, "0"},   {100, "100"}};
    for (const auto& c : cases) EXPECT_EQ(num::NumberToText(c.value), QString(c.text)) << c.value;
    EXPECT_EQ(num::SingleToText(0.1f), QString("0.1"));
    EXPECT_EQ(num::SingleToText(1e10f), QString("1E+10"));
    EXPECT_EQ(num::SingleToText(-9999999.0f), QString("-9999999"));
    EXPECT_EQ(num::SingleToText(1.5e-5f), QString("1.5E-05"));
}

// The exact text has as many digits as the single needs to read back unchanged: 1.0000001f needs
// eight, and the smallest single needs seven.
TEST(NumTextTest, ExactSingleTextReadsBackToTheSameSingle)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"},
                 {120.5f, "120.5"},
                 {1.0000001f, "1.0000001"},     // seven digits would give 1
                 {16777215.0f, "16777215"},
                 {3.4028235e38f, "3.4028235E+38"},  // the largest single
                 {-1.17549435e-38f, "-1.1754944E-38"},
                 {1.4e-45f, "1.401298E-45"},    // the smallest single
                 {0.0f, "0"}};
    for (const auto& c : cases) {
        const QString text = num::SingleToExactText(c.value);
        EXPECT_EQ(text, QString(c.text)) << c.value;
        double back = 0.0;
        EXPECT_TRUE(num::ParseNumber(text, back));
        EXPECT_EQ(static_cast<float>(back), c.value) << c.text;
    }
    // Every single of a sweep across the exponents reads back exactly.
    for (float v = 1.0e-44f; std::isfinite(v); v *= -1.37f) {
        double back = 0.0;
        ASSERT_TRUE(num::ParseNumber(num::SingleToExactText(v), back));
        ASSERT_EQ(static_cast<float>(back), v) << qPrintable(num::SingleToExactText(v));
    }
}
