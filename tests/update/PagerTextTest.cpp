// Page splitting, the TAP checksum, the two page layouts and the init command.
#include <QString>
#include <gtest/gtest.h>

#include "PagingFixture.h"

namespace {

QString bs() { return QString(QChar(8)); }

struct SplitCase {
    const char* name;
    int length;
    QString text;
    QStringList pages;
    QString changedText;  // the caller's text afterwards
};

} // namespace

using SplitTest = PagingTest;

TEST_F(SplitTest, CutsTextIntoPagesAsThePagerShowsIt)
{
    const QString crlf = QStringLiteral("\r\n");
    const SplitCase cases[] = {
        {"exactly one page", 5, "ABCDE", {"ABCDE"}, "ABCDE"},
        {"one character more", 5, "ABCDEF", {"ABCDE", "F"}, "ABCDEF"},
        {"shorter than a page, kept untrimmed", 10, "  AB  ", {"  AB  "}, "  AB  "},
        {"empty text is one empty page", 10, "", {""}, ""},
        {"CR LF becomes blank and backspace", 3, "AB" + crlf + "CD", {"AB ", bs() + "CD"}, "AB " + bs() + "CD"},
        {"blank tail adds no page", 3, "ABCDEF  ", {"ABC", "DEF"}, "ABCDEF  "},
        {"full pages keep their blanks", 3, "AB    ", {"AB ", "   "}, "AB    "},
        {"tail is trimmed", 5, "ABCDE  F ", {"ABCDE", "F"}, "ABCDE  F "},
        {"words are cut where they fall", 4, "HELLO WORLD", {"HELL", "O WO", "RLD"}, "HELLO WORLD"},
        {"a lone CR at the end", 4, "AB\r", {"AB "}, "AB "},
        {"page length 0: the whole text is one page", 0, "ABC" + crlf + "D", {"ABC " + bs() + "D"}, "ABC " + bs() + "D"},
        {"negative page length: one page", -3, "ABCDEF", {"ABCDEF"}, "ABCDEF"},
    };
    for (const auto& c : cases) {
        g_iPagerMaxLength = static_cast<qint16>(c.length);
        QString text = c.text;
        SplitIntoPages(text);
        QStringList got;
        for (int i = 1; i <= g_iPageCount; ++i) got << g_sPageBuffer[static_cast<size_t>(i)];
        EXPECT_EQ(got, c.pages) << c.name;
        EXPECT_EQ(text, c.changedText) << c.name;
    }
}

TEST_F(SplitTest, KeepsAtMostFiftyPages)
{
    g_iPagerMaxLength = 2;
    QString text(2 * 60 + 1, 'x');
    SplitIntoPages(text);
    EXPECT_EQ(g_iPageCount, 50);
    EXPECT_EQ(g_sPageBuffer[50], "xx");

    // A shorter text afterwards leaves no stale pages behind.
    QString shorter = "abc";
    SplitIntoPages(shorter);
    EXPECT_EQ(g_iPageCount, 2);
    EXPECT_TRUE(g_sPageBuffer[3].isEmpty());
    EXPECT_TRUE(g_sPageBuffer[50].isEmpty());
}

TEST(TapChecksum, SumsFromStxThroughEtxInThreeCharacters)
{
    const QChar STX(2), ETX(3), CR(13);
    const struct {
        QString block;
        const char* sum;
    } cases[] = {
        {STX + QString("123") + CR + "ABC" + CR + ETX, "17;"},             // 379 = 0x17B
        {STX + QString("1") + CR + CR + ETX, "050"},                       // below 256: still three characters
        {QString(4, QChar(0xFF)), "3?<"},                                  // 1020 = 0x3FC: digits 10 to 15 above '9'
        {QString(40, QChar(0xFF)) + QChar(0x20AC), "858"},                 // the euro sign is byte 128; 0x2858
        {QString(16, QChar(0xFF)) + QChar(0x10) + QChar(5), "005"},        // 4101: only the lowest 12 bits
        {QString(QChar(0x4E00)), "03?"},                                   // no byte: sent and counted as '?'
    };
    for (const auto& c : cases) EXPECT_EQ(TapChecksum(c.block), QString(c.sum)) << c.sum;
}

TEST(PageLayout, LineFeedsBetweenTrimmedItems)
{
    struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"DOW 10500 , IBM 120 , MSFT 85", "DOW 10500\nIBM 120\nMSFT 85"},
        {"", ""},
        {"ONE", "ONE"},
        {"  ONE  ", "ONE"},
        {",A,B", "A\nB"},            // an empty first item leaves the result empty
        {"A,,B", "A\n\nB"},          // a later empty item keeps its line
        {"A,B,", "A\nB"},            // an empty last item adds nothing
        {",", ""},
        // thousands separators as quote sites print them stay inside their item
        {"DOW 10,512.37+12.3, NASDAQ 2,100.5-3.1, IBM 120", "DOW 10,512.37+12.3\nNASDAQ 2,100.5-3.1\nIBM 120"},
        {"VOL 1,250,300,X", "VOL 1,250,300\nX"},
        {"A 1, 2", "A 1\n2"},       // a blank after the comma: two items
        {"1,", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(LayoutPageLineFeeds(c.text), QString(c.want)) << c.text;
}

TEST(PageLayout, LinesFilledOutWithBlanks)
{
    struct {
        int offset, length;
        QString text;
        QString want;
    } cases[] = {
        // first item of 17 characters on 20-character lines with offset 5: 15 + 3 blanks
        {5, 20, QString(17, 'A') + "," + QString(9, 'B'), QString(17, 'A') + QString(18, ' ') + QString(9, 'B') + QString(11, ' ')},
        // a first item that fits gets the rest of its line
        {5, 20, "IBM 120", "IBM 120" + QString(13, ' ')},
        // an item whose length is a multiple of L gets L blanks
        {0, 4, "ABCD,WXYZ", "ABCD" + QString(4, ' ') + "WXYZ" + QString(4, ' ')},
        // empty later items are skipped; items are trimmed
        {0, 5, " A ,, B ", "A" + QString(4, ' ') + "B" + QString(4, ' ')},
        // an empty first item is a blank line
        {0, 3, ",X", QString(3, ' ') + "X  "},
        // no line length: unchanged
        {0, 0, "A,B", "A,B"},
        {0, -2, "A,B", "A,B"},
        // an offset wider than the line: unchanged
        {25, 20, QString(17, 'A') + ",B", QString(17, 'A') + ",B"},
        // a number with thousands separators is one item
        {0, 20, "DOW 10,512.37+12.3, IBM 120", "DOW 10,512.37+12.3" + QString(2, ' ') + "IBM 120" + QString(13, ' ')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayoutPageLines(c.offset, c.length, c.text), c.want) << c.offset << "/" << c.length << " " << qPrintable(c.text);
}

using ModemCommandTest = PagingTest;

TEST_F(ModemCommandTest, InitCommandCarriesSpeakerSuffixes)
{
    struct {
        const char* init;
        int control, volume;
        const char* want;
    } cases[] = {
        {"AT&F", 0, 1, "AT&F M0 L2"},
        {"AT&F E0 V1 &D2 &C1", 3, 2, "AT&F E0 V1 &D2 &C1 M3 L3"},
        {"ATZ", 1, 0, "ATZ M1 L1"},
        {"ATZ", 9, -1, "ATZ"},  // values outside the lists add nothing
    };
    for (const auto& c : cases) {
        g_iSpeakerControl = static_cast<qint16>(c.control);
        g_iSpeakerVolume = static_cast<qint16>(c.volume);
        EXPECT_EQ(InitCommand(c.init), QString(c.want));
    }
}
