// The page-to-text functions: the scrapers count pieces, so every boundary
// is checked byte for byte.
#include "HTTP/ICHTTP.h"
#include "platform/ClassRegistry.h"

#include <gtest/gtest.h>
#include <random>

namespace {
class PageTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"));
        ASSERT_TRUE(http);
    }
    com::ComPtr<ICHTTP> http;
};

const QString kWorkedExample = "<html><b>IBM</b> 105 <i>3/8</i></html>";
} // namespace

TEST_F(PageTextTest, StripHtmlPieces)
{
    struct Case {
        const char* name;
        QString in;
        QString out;
    } cases[] = {
        {"worked example", kWorkedExample, "\tIBM\t 105 \t3/8"},
        {"no tags at all", "plain\r\ntext", "plain\r\ntext"},
        {"only a closing bracket", "a > b", ""},
        {"starts with an unclosed tag", "<abc def", "<abc def"},
        {"text, then an unclosed tag", "abc<def", "abc"},
        {"text after the last tag is dropped", "<p>a</p>tail", "\ta"},
        {"adjacent tags and line breaks give no piece", "<a>\r\n<b></b>x<c>", "\tx"},
        {"one blank is a piece", "<a> <b>", "\t "},
        {"text before the first tag keeps its breaks", "line1\r\nline2<b>x</b>", "line1\r\nline2\tx"},
        {"a bracket inside a piece", "<a>1 > 2<b>", "\t1 > 2"},
        {"a comment ends at its first bracket", "<!-- a > b -->c<d>", "\t b -->c"},
        {"control characters leave the pieces", "<a>x\ty\r\nz<b>", "\txyz"},
        {"unclosed last tag drops the rest", "<a>x<b y", "\tx"},
        {"empty buffer", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(http->Strip_HTML(c.in), c.out) << c.name;
}

TEST_F(PageTextTest, StripAllHtmlRunsThePiecesTogether)
{
    EXPECT_EQ(http->Strip_All_HTML(kWorkedExample), "IBM 105 3/8");
    EXPECT_EQ(http->Strip_All_HTML("head<a>x<b>y<c>"), "headxy");
    EXPECT_EQ(http->Strip_All_HTML("no tags"), "no tags");
}

TEST_F(PageTextTest, PiecesOf32767CharactersOrMoreAreHandledLikeAnyOther)
{
    for (int n : {32766, 32767, 40000, 200000}) {
        const QString run(n, 'x');
        const QString page = "<td>" + run + "</td><td>next</td>";
        EXPECT_EQ(http->Strip_HTML(page), "\t" + run + "\tnext") << n;
        EXPECT_EQ(http->Strip_All_HTML(page), run + "next") << n;
    }
}

TEST_F(PageTextTest, LongPagesGiveThePiecesOfThePlainRule)
{
    // Pages are read several characters at a time; whatever falls where,
    // the pieces are those of the plain rule, character by character: the
    // text before the first tag as it is, then each run between a ">" and the
    // next "<" without CR, TAB and LF (a TAB in front for Strip_HTML), and no
    // text after the last tag.
    auto plain = [](const QString& page, bool withTabs) {
        const qsizetype s = page.indexOf('<');
        const qsizetype g = page.indexOf('>', qMax<qsizetype>(s, 0));
        if (g < 0) return s >= 1 ? page.left(s) : page;
        QString out = s >= 1 ? page.left(s) : QString();
        qsizetype at = g + 1;
        for (qsizetype t; (t = page.indexOf('<', at)) >= 0;) {
            QString piece = page.mid(at, t - at);
            piece.remove(QChar(13)).remove(QChar(9)).remove(QChar(10));
            if (!piece.isEmpty()) out += (withTabs ? QStringLiteral("\t") : QString()) + piece;
            const qsizetype e = page.indexOf('>', t);
            if (e < 0) break;
            at = e + 1;
        }
        return out;
    };
    std::mt19937 random(2024);
    const QChar alphabet[] = {'<', '>', 'a', 'b', ' ', QChar(13), QChar(9), QChar(10), QChar(0xE9)};
    for (int round = 0; round < 300; ++round) {
        QString page(static_cast<qsizetype>(random() % 300), Qt::Uninitialized);
        // (every length, so that the last characters fall anywhere in a step)
        // Markup-dense and markup-sparse pages, with stretches of plain text.
        const unsigned markup = 2 + random() % 30;
        for (QChar& c : page) c = random() % markup < 2 ? alphabet[random() % 2] : alphabet[2 + random() % 7];
        ASSERT_EQ(http->Strip_HTML(page), plain(page, true)) << round << ": " << qPrintable(page);
        ASSERT_EQ(http->Strip_All_HTML(page), plain(page, false)) << round << ": " << qPrintable(page);
    }
}

TEST_F(PageTextTest, RemoveStringBetween)
{
    struct Case {
        const char* name;
        QString start, end, text;
        std::optional<bool> exclusive, all;
        QString out;
    } cases[] = {
        {"no start marker", "[", "]", "abc", std::nullopt, std::nullopt, "abc"},
        {"no end marker after the start", "[", "]", "a]b[c", std::nullopt, std::nullopt, ""},
        {"span with its markers", "[", "]", "a[b]c[d]e", false, std::nullopt, "ac[d]e"},
        {"markers kept", "[", "]", "a[b]c[d]e", true, std::nullopt, "a[]c[d]e"},
        {"every span", "[", "]", "a[b]c[d]e[f", false, true, "ace[f"},
        {"every span, markers kept", "<!--", "-->", "x<!--1-->y<!--2-->z", true, true, "x<!---->y<!---->z"},
        {"longer markers", "<!--", "-->", "x<!-- c -->y", std::nullopt, std::nullopt, "xy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(http->RemoveStringBetween(c.start, c.end, c.text, c.exclusive, c.all), c.out) << c.name;
}
