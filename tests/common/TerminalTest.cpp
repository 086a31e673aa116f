// The traffic window and the text rules of AppendTerminal.
#include <QApplication>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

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
        int kept;
    } cases[] = {{16384, 12288}, {16383, 16383}};
    for (const auto& c : cases) {
        TextBox box;
        box.setText(QString(c.before, 'x'));
        QString t = "new";
        AppendTerminal(box, t);
        EXPECT_EQ(box.length(), c.kept + 3) << c.before;
        EXPECT_TRUE(box.text().endsWith("xnew"));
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
