// Text helpers: blank stripping, case-blind removal and replacement, text
// between two labels, price normalisation, option symbols and the password
// scrambling of the portfolio document.
#include <gtest/gtest.h>
#include <random>

#include <QString>

#include "common/Ansi.h"
#include "model/TextHelpers.h"

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// ------------------------------------------------------------ small text procedures

TEST(TextHelpers, StripSpacesRemovesOnlyBlanks)
{
    EXPECT_EQ(StripSpaces(q("  IB M  ")), q("IBM"));
    EXPECT_EQ(StripSpaces(q(" A\tB \n")), q("A\tB\n"));
    EXPECT_EQ(StripSpaces(QString()), QString());
}

struct RemoveCase {
    const char* text;
    const char* part;
    const char* result;
};

TEST(TextHelpers, RemoveAllTable)
{
    const RemoveCase cases[] = {
        {"1,,000", ",", "1000"},
        {"a\t\tb", "\t", "ab"},
        {"<SUP>1</sup>/<Sup>2</SUP>", "<sup>", "1</sup>/2</SUP>"},
        // The scan goes on where the removed text stood: a joined "ab" is kept.
        {"aabb", "ab", "ab"},
        {"abc", "x", "abc"},
        {"", ",", ""},
        // An empty part ends at once with the text unchanged.
        {"abc", "", "abc"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveAll(q(c.text), q(c.part)), q(c.result)) << c.text << " / " << c.part;
}

TEST(TextHelpers, FindingIgnoresCaseAtEveryPlaceOfALongText)
{
    // Long texts are searched several places at a time: every part is found
    // at every offset (around those steps, at the very end) in any case, as
    // a plain case-insensitive search finds it, also where a character beyond
    // ASCII folds to a letter of the part (U+017F is a long s), and where
    // such characters stand before the part (e acute) or beside it.
    const QString parts[] = {"<sup>", "</sub>", "&nbsp;", "su", "ab", "<", "\t", "x<y", "`a"};
    for (const QString& part : parts) {
        const QString variants[] = {part, part.toUpper(), QString(part).replace('s', QChar(0x17F)),
                                    QString(part).replace('a', "@A")};
        for (int at = 0; at < 40; ++at) {
            for (const QString& written : variants) {
                for (const QChar filler : {QChar('-'), QChar(0xE9)}) {
                    const QString text = QString(at, filler) + written + QString(40 - at, '=');
                    const QString tail = QString(at, filler) + written; // the match ends the text
                    for (const QString& t : {text, tail}) {
                        const qsizetype expected = t.indexOf(part, 0, Qt::CaseInsensitive);
                        EXPECT_EQ(IndexOfNoCase(t, part), expected) << qPrintable(part) << " in " << qPrintable(t);
                        EXPECT_EQ(RemoveAll(t, part).size(), t.size() - (expected >= 0 ? part.size() : 0))
                            << qPrintable(part) << " in " << qPrintable(t);
                    }
                }
            }
        }
    }
    // Parts whose first character is common in the text (every third one
    // here): found wherever they stand, before and after the search has
    // turned from that character to the letters.
    for (int at = 0; at < 400; at += 7) {
        const QString text = QString("<b>").repeated(at / 3) + QString(at % 3, '-') + "<SuP>" + QString("<i>").repeated(20);
        EXPECT_EQ(IndexOfNoCase(text, "<sup>"), at) << at;
        EXPECT_EQ(RemoveAll(text + "<sup>", "<sup>"), QString(text).remove("<SuP>")) << at;
        EXPECT_EQ(IndexOfNoCase(text, "&nbsp;"), -1) << at;
    }
    EXPECT_EQ(IndexOfNoCase("abcabc", "ABC", 1), 3);
    EXPECT_EQ(IndexOfNoCase("abc", ""), -1);
    EXPECT_EQ(IndexOfNoCase("ab", "abc"), -1);
}

TEST(TextHelpers, FindingTextGivesThePlaceTheLibrarySearchGives)
{
    // Random texts of few letters (so that first characters are common and
    // rare by turns), random parts, every starting place; and labels in a
    // page-like text.
    std::mt19937 random(2026);
    const QString letters = QStringLiteral("aAbc<> ");
    auto draw = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i) s += letters.at(static_cast<qsizetype>(random() % letters.size()));
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        const QString text = draw(static_cast<int>(random() % 400));
        const QString part = round % 10 == 0 ? QString() : draw(1 + static_cast<int>(random() % 4));
        for (qsizetype from = -2; from <= text.size() + 1; ++from)
            ASSERT_EQ(IndexOfText(text, part, from), text.indexOf(part, from))
                << qPrintable(part) << " from " << from << " in " << qPrintable(text);
    }
    const QString page = QString("x\t1\t").repeated(500) + "Last Trade\t4:01PM\t105.05\tLast";
    EXPECT_EQ(IndexOfText(page, "Last Trade"), 2000);
    EXPECT_EQ(IndexOfText(page, "Last"), 2000);
    EXPECT_EQ(IndexOfText(page, "Last", 2001), page.size() - 4);
    EXPECT_EQ(IndexOfText(page, "Last Trades"), -1);
    EXPECT_EQ(IndexOfText(page, "x\t1\tL"), 1996);
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* result;
};

TEST(TextHelpers, ReplaceAllTable)
{
    const ReplaceCase cases[] = {
        {"&nbsp;12&NBSP;1/2", "&nbsp;", " ", " 12 1/2"},
        {"x&Nbsp;", "&nbsp;", "", "x"},
        // The replacement is never scanned again, even when it holds the search text.
        {"aXa", "a", "aa", "aaXaa"},
        {"AbAb", "ab", "ab-ab", "ab-abab-ab"},
        {"abc", "z", "y", "abc"},
        // An empty search text ends at once with the text unchanged.
        {"abc", "", "x", "abc"},
        {"", "", "x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAll(q(c.text), q(c.find), q(c.replacement)), q(c.result)) << c.text << " / " << c.find;
}

struct ExtractCase {
    const char* start;
    const char* end;
    const char* text;
    const char* result;
};

TEST(TextHelpers, ExtractBetweenTable)
{
    const ExtractCase cases[] = {
        {"Bid:", "Ask:", "Bid: 10 1/4 Ask: 10 1/2", " 10 1/4 "},
        // "Ask:" only before "Bid:": nothing.
        {"Bid:", "Ask:", "Ask: 10 Bid: 9", ""},
        {"Bid:", "Ask:", "Bid: 9", ""},
        {"Bid:", "Ask:", "Ask: 9", ""},
        // Letter case counts; the first start key and the next end key are taken.
        {"LAST:", "CHANGE:", "Last: 1 LAST: 2 CHANGE: 3 CHANGE: 4", " 2 "},
        // The end key is searched only after the start key has ended.
        {"AB", "BC", "ABC BC", "C "},
        {"A", "A", "AA", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractBetween(q(c.start), q(c.end), q(c.text)), q(c.result)) << c.text;
}

// ------------------------------------------------------------ FormatPrice

struct PriceCase {
    const char* text;
    qint16 digits;
    const char* result;
    const char* textAfter;  // the caller's text after the call
    qint16 digitsAfter;     // the caller's digits after the call
};

TEST(TextHelpers, FormatPriceTable)
{
    const PriceCase cases[] = {
        // The examples.
        {"1,234.5", 2, "1234.50", "1234.5", 2},
        {"102 1/2", 2, "102.50", "102 1/2", 2},
        {"-3/8", 2, "-0.38", "-3/8", 2},
        {"-1 1/4", 2, "-1.25", "-1 1/4", 2},
        {"n/a", 2, "n/a", "n/a", 2},
        // Digits 0 ends in a bare point; a negative digits count becomes 2 for the caller too.
        {"12.4", 0, "12.", "12.4", 0},
        {"12.4", -1, "12.40", "12.4", 2},
        {"51 1/2", 3, "51.500", "51 1/2", 3},
        // Cleaning: commas out, blanks trimmed, kept in the caller's text.
        {"  1,250,300  ", 0, "1250300.", "1250300", 0},
        {" n/a ", 2, "n/a", "n/a", 2},
        // Only the exact "n/a" passes; anything else that is no number is 0.
        {"N/A", 2, "0.00", "N/A", 2},
        {"???", 2, "0.00", "???", 2},
        {"", 2, "0.00", "", 2},
        {"abc", 4, "0.0000", "abc", 4},
        // The leading number only; half away from zero.
        {"12.345abc", 2, "12.35", "12.345abc", 2},
        {"-12.345", 2, "-12.35", "-12.345", 2},
        {"+7", 1, "7.0", "+7", 1},
        {".5", 2, "0.50", ".5", 2},
        // Fractions: the sign of a zero whole part comes from a "-" before the blank.
        {"-0 1/2", 2, "-0.50", "-0 1/2", 2},
        {"0 1/2", 2, "0.50", "0 1/2", 2},
        {"3/8", 3, "0.375", "3/8", 3},
        // A zero denominator leaves the whole part.
        {"5 1/0", 2, "5.00", "5 1/0", 2},
        {"1/0", 2, "0.00", "1/0", 2},
        // Whole parts above the 16-bit range are read in full.
        {"70,000 1/2", 2, "70000.50", "70000 1/2", 2},
        // The blank nearest to the "/" separates the whole part, read from the start.
        {"102  1/2", 2, "102.50", "102  1/2", 2},
        {"Last 105 1/4", 2, "0.25", "Last 105 1/4", 2},
    };
    for (const auto& c : cases) {
        QString text = q(c.text);
        qint16 digits = c.digits;
        EXPECT_EQ(FormatPrice(text, digits), q(c.result)) << c.text << " digits " << c.digits;
        EXPECT_EQ(text, q(c.textAfter)) << c.text;
        EXPECT_EQ(digits, c.digitsAfter) << c.text;
    }
}

TEST(TextHelpers, FormatPriceReportsAnOverflowInAFraction)
{
    const char* texts[] = {"99999999999 1/2", "1/1" "000000000000000000000000000000000000000000000000000"};
    for (const char* t : texts) {
        QString text = q(t);
        qint16 digits = 2;
        EXPECT_THROW(FormatPrice(text, digits), PriceOverflowError) << t;
    }
    // Without a fraction a number too large to hold is no number.
    QString text = QString(400, QLatin1Char('9'));
    qint16 digits = 2;
    EXPECT_EQ(FormatPrice(text, digits), q("0.00"));
}

// ------------------------------------------------------------ DecodeOptionSymbol

TEST(TextHelpers, DecodeOptionSymbolTable)
{
    const struct {
        const char* ticker;
        const char* result;
    } cases[] = {
        {"XYZAJ", "JAN 50 CALL"},
        {"XYZXU", "DEC 7 1/2 PUT"},
        {"QLA", "DEC 5 CALL"},
        {"QMT", "JAN 100 PUT"},
        {"QFV", "JUN 12 1/2 CALL"},
        {"QRW", "JUN 17 1/2 PUT"},
        {"QGX", "JUL 22 1/2 CALL"},
        // Codes that are not the listed capitals give empty parts; the blanks stay.
        {"Qaj", "  "},
        {"QYA", " 5 "},
        {"QAZ", "JAN  CALL"},
        // Shorter tickers: the whole ticker.
        {"A", "JAN  CALL"},
        {"", "  "},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeOptionSymbol(q(c.ticker)), q(c.result)) << c.ticker;
}

// ------------------------------------------------------------ scrambling

// Every character with a Windows-1252 code from 1 up to 255 minus the offset.
QString everyStorableCharacter()
{
    QString s;
    for (int b = 1; b + kScrambleOffset <= 255; ++b) s.append(ansi::CharOf(static_cast<unsigned char>(b)));
    return s;
}

TEST(TextHelpers, ScrambleRoundTrip)
{
    static_assert(kScrambleOffset >= 1 && kScrambleOffset <= 255);
    const QString passwords[] = {QString(), q("secret"), q("P@ss word!\"1"), q("Grüße€…"),
                                 everyStorableCharacter()};
    for (const QString& p : passwords) {
        const QString stored = ScrambleText(p);
        EXPECT_EQ(stored.size(), p.size());
        if (!p.isEmpty()) {
            EXPECT_NE(stored, p);
        }
        EXPECT_EQ(UnscrambleText(stored), p) << p.toStdString();
        // The document holds the stored form as single bytes: it must come back byte-exact.
        EXPECT_EQ(UnscrambleText(ansi::Decode(ansi::Encode(stored))), p) << p.toStdString();
    }
    EXPECT_EQ(ScrambleText(q("abc")), q("def"));
}

TEST(TextHelpers, ScrambledPasswordsKeepTheDocumentLineWhole)
{
    // The document writes the stored form between double quotes without escaping,
    // one record per line: a printable password must never turn into a quote or a line end.
    QString printable;
    for (int b = 32; b + kScrambleOffset <= 255; ++b)
        if (b != 127) printable.append(ansi::CharOf(static_cast<unsigned char>(b)));
    const QString stored = ScrambleText(printable);
    EXPECT_FALSE(stored.contains(QLatin1Char('"')));
    EXPECT_FALSE(stored.contains(QLatin1Char('\r')));
    EXPECT_FALSE(stored.contains(QLatin1Char('\n')));
}

TEST(TextHelpers, ScrambleRefusesCharactersItCannotStore)
{
    const struct {
        QString text;
        int position;
    } cases[] = {
        {q("ab") + ansi::CharOf(static_cast<unsigned char>(256 - kScrambleOffset)), 2},
        {q("\u00ff"), 0},
        {q("x\u0142y"), 1},  // no Windows-1252 code
    };
    for (const auto& c : cases) {
        try {
            ScrambleText(c.text);
            ADD_FAILURE() << "no error for " << c.text.toStdString();
        } catch (const ScrambleError& e) {
            EXPECT_EQ(e.position(), c.position);
            EXPECT_EQ(e.character(), c.text[c.position]);
        }
    }
}

TEST(TextHelpers, UnscrambleNeverFails)
{
    // Characters that scrambling cannot produce stay as they are; the length is kept.
    QString odd;
    for (int b = 0; b < kScrambleOffset; ++b) odd.append(QChar(b));
    odd.append(QChar(0x0142));
    const QString clear = UnscrambleText(odd);
    EXPECT_EQ(clear, odd);
    EXPECT_EQ(UnscrambleText(QString()), QString());
}

} // namespace
