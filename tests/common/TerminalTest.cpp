// The traffic window and the text rules of AppendTerminal.
#include <QApplication>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <random>

#include "common/AppendTerminal.h"
#include "common/SocketErrorText.h"
#include "common/TextBox.h"
#include "common/ui/frmTerminal.h"

TEST(AppendTerminalTest, TextRules)
{
    const struct {
        const char* box;
        const char* text;
        const char* after;
    } cases[] = {
        {"", "AB\bC", "AC"},
        {"", "AB\b", "A"},
        {"XY", "\bZ", "XZ"},          // a leading backspace replaces the box's last character
        {"XY", "\b\bZ", "XZ"},        // ... only that one
        {"", "\bZ", "Z"},
        {"", "line\r\n", "line\r\n"}, // CR LF stays one CR LF
        {"", "a\nb", "ab"},           // a lone LF is dropped
        {"", "a\rb", "a\r\nb"},       // a lone CR becomes CR LF
        {"x", "\r\n\r\n", "x\r\n\r\n"},
    };
    for (const auto& c : cases) {
        TextBox box;
        box.setText(c.box);
        QString t = c.text;
        AppendTerminal(box, t);
        EXPECT_EQ(box.text(), QString(c.after)) << c.text;
    }
}

TEST(AppendTerminalTest, CutsTheTranscriptFrom16384Characters)
{
    const struct {
        int before;
        int after;
    } cases[] = {
        {16384, 12288 + 3}, // full: the first 4096 go before the text is added
        {16381, 16384},     // just fits
        {16383, 12290},     // would pass the limit: one more step goes
    };
    for (const auto& c : cases) {
        TextBox box;
        box.setText(QString(c.before, 'x'));
        QString t = "new";
        AppendTerminal(box, t);
        EXPECT_EQ(box.length(), c.after) << c.before;
        EXPECT_TRUE(box.text().endsWith("xnew"));
    }
}

TEST(AppendTerminalTest, LargePiecesNeverTakeTheBoxPastItsLimit)
{
    // A page of 30 KB, a hundred times, each ending with its own number: the
    // box keeps its size, and the newest text stays whole at its end.
    TextBox box;
    for (int page = 1; page <= 100; ++page) {
        QString t = QString(30000, 'p') + QStringLiteral("\rend of page %1\r").arg(page);
        AppendTerminal(box, t);
        ASSERT_LE(box.length(), 16384) << page;
        ASSERT_GE(box.length(), 12288) << page;
        ASSERT_TRUE(box.text().endsWith(QStringLiteral("p\r\nend of page %1\r\n").arg(page))) << page;
    }
    // A piece larger than the whole box leaves its last part, cut in whole
    // 4096-character steps from the front of box and piece together.
    box.setText(QString(100, 'b'));
    QString huge = QString(100000, 'h') + "tail";
    AppendTerminal(box, huge);
    EXPECT_EQ(box.length(), 100 + 100004 - 21 * 4096);
    EXPECT_TRUE(box.text().endsWith("htail"));
}

TEST(AppendTerminalTest, EchoedPiecesAreTheirFixedTextWhateverTheirSizeAndTheBox)
{
    // A received piece is echoed as AppendTerminal(FixLineEnds(piece) + CR LF)
    // would write it; the echo counts and writes only what stays. Pieces of
    // line ends in every neighbourhood (first, second and last characters,
    // pairs cut by the size rule), from a few characters to several boxes,
    // into boxes of every fill; with characters beyond 255 whose low byte is
    // a CR or LF, and (every third round) one backspace anywhere.
    std::mt19937 random(12345);
    const QChar alphabet[] = {QChar('a'), QChar('b'), QChar(13), QChar(10), QChar(0xE9), QChar(0x10D), QChar(0x20A)};
    const int sizes[] = {0, 1, 2, 3, 7, 8, 9, 17, 100, 4095, 4096, 12287, 16382, 16383, 16384, 16385, 20000, 70000};
    const int fills[] = {0, 1, 5000, 12288, 16381, 16383, 16384};
    for (const int size : sizes) {
        for (const int fill : fills) {
            for (int round = 0; round < 3; ++round) {
                QString piece(size, Qt::Uninitialized);
                // Mostly text, with runs of line ends, as pages come.
                for (QChar& c : piece) c = alphabet[random() % 8 < 6 ? random() % 2 : 2 + random() % 5];
                if (round == 2 && size > 0) piece[random() % size] = QChar(8);
                TextBox echoed;
                TextBox expected;
                QString before(fill, 'x');
                if (fill > 0) before[fill - 1] = QChar(13);
                echoed.setText(before);
                expected.setText(before);
                EchoTerminal(echoed, piece);
                QString text = FixLineEnds(piece) + QStringLiteral("\r\n");
                AppendTerminal(expected, text);
                ASSERT_EQ(echoed.text(), expected.text()) << "size " << size << ", box " << fill << ", round " << round;
            }
        }
    }
}

TEST(TerminalWindowTest, ClosingClearsTheMenuFlagAndLaterTextGoesToANewHiddenWindow)
{
    UnloadTerminal();
    AppendTerminal("-->ATZ\r");
    ASSERT_TRUE(TerminalLoaded());
    frmTerminal* first = LoadTerminal();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QString("Terminal Data"));
    EXPECT_EQ(first->Term->toPlainText(), QString("-->ATZ\n"));
    g_bShowTerminal = true;
    ShowTerminal();
    EXPECT_TRUE(first->isVisible());
    first->close();
    QApplication::processEvents();
    EXPECT_FALSE(g_bShowTerminal);
    EXPECT_FALSE(TerminalLoaded());
    AppendTerminal("<--OK");
    ASSERT_TRUE(TerminalLoaded());
    EXPECT_FALSE(LoadTerminal()->isVisible());
    EXPECT_EQ(LoadTerminal()->box().text(), QString("<--OK"));
    UnloadTerminal();
}

TEST(TerminalWindowTest, LibraryCopyHasItsOwnCaptionAndLeavesTheFlag)
{
    UnloadTerminal();
    ConfigureTerminal("HTTP Data", false);
    g_bShowTerminal = true;
    ShowTerminal();
    EXPECT_EQ(LoadTerminal()->windowTitle(), QString("HTTP Data"));
    LoadTerminal()->close();
    QApplication::processEvents();
    EXPECT_TRUE(g_bShowTerminal);
    ConfigureTerminal("Terminal Data", true);
    g_bShowTerminal = false;
    UnloadTerminal();
}

TEST(TerminalWindowTest, TheBoxGrowsWithTheWindow)
{
    UnloadTerminal();
    frmTerminal* f = LoadTerminal();
    f->show();
    const int margin = f->width() - f->Term->width();
    f->resize(f->width() + 100, f->height() + 50);
    QApplication::processEvents();
    EXPECT_EQ(f->width() - f->Term->width(), margin);
    UnloadTerminal();
}

TEST(WinsockErrorTextTest, Table)
{
    const struct {
        int code;
        const char* name;
        const char* text;
    } cases[] = {
        {61, "WSAECONNREFUSED", "Connection refused"},
        {10061, "", "Unknown Error"},
        {-10000, "WSABASEERR", "No Error"},
        {1004, "WSANO_DATA or WSANO_ADDRESS",
         "Valid name, no data record of requested type *OR* No address, look for MX record"},
        {60, "WSAETIMEDOUT", "Connection timed out"},
        {65, "WSAEHOSTUNREACH", "No Route to Host"},
        {1001, "WSAHOST_NOT_FOUND", "Host not found"},
        {0, "", "Unknown Error"},
        {12345, "", "Unknown Error"},
    };
    for (const auto& c : cases) {
        QString name = "stale";
        EXPECT_EQ(WinsockErrorText(c.code, &name), QString(c.text)) << c.code;
        EXPECT_EQ(name, QString(c.name)) << c.code;
    }
    EXPECT_EQ(WinsockErrorText(61), QString("Connection refused"));
}
