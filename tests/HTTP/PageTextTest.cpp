// The page-to-text functions: the scrapers count pieces, so every boundary
// is checked byte for byte.
#include "HTTP/ICHTTP.h"
#include "platform/ClassRegistry.h"

#include <gtest/gtest.h>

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
