// The keyboard of the dialog and viewer windows, pressed as a user does: Return
// presses the default button (or the command button that has the focus),
// Escape the Cancel or close button, and Tab moves on out of a text box of
// several lines.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "dialogs/frmMail.h"
#include "dialogs/frmMessage.h"
#include "dialogs/frmModem.h"
#include "dialogs/frmNews.h"
#include "dialogs/frmPortfolio.h"
#include "dialogs/frmPortfolioEdit.h"
#include "dialogs/frmSchedule.h"

using namespace dialogfixtures;

namespace {

// Mail is filled because the mail viewer is one of the windows opened. TearDown closes every
// visible top-level window and runs the deferred deletions before the globals are restored, so a
// window left open by a failed assertion cannot take the next test's keys.
class WindowKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadFixtureDocument();
        viewerfixtures::FillMail();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RestoreStartupState();
    }
    testenv::ScriptedBoxes boxes;
};

// One row per window. A null button or box name skips that part of each test for the window.
struct WindowCase {
    const char* window;
    std::function<QWidget*()> open;
    const char* defaultButton;  // pressed by Return in a one-line box; nullptr: none
    const char* cancelButton;   // pressed by Escape; nullptr: none
    const char* textBox;        // a box of several lines that Tab leaves; nullptr: none
};

// Keys are sent to an active window, so this waits up to 2000 ms for activation. A timeout is
// ignored and the keys are sent anyway, and a null window passes through as null.
QWidget* Shown(QWidget* w)
{
    if (!w) return nullptr;
    w->show();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w, 2000);
    return w;
}

// The add editor has no opener of its own here; it is reached through the portfolio list's Add
// button.
QWidget* OpenAddEditor()
{
    frmPortfolio* list = frmPortfolio::ShowPortfolio();
    list->cmdAdd->click();
    return Shown(list->AddEditor());
}

// WA_DeleteOnClose makes closing the window delete it, and Load() fills it before it is shown.
QWidget* OpenModemProfiles()
{
    auto* f = new frmModem;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->Load();
    return Shown(f);
}

// The first three dialogs have both Return and Escape buttons. The message window and mail viewer
// have Escape and a text box, and the news viewer has only a text box.
const WindowCase kWindows[] = {
    {"Add a Ticker", OpenAddEditor, "cmdOK", "cmdCancel", nullptr},
    {"Schedule", [] { return Shown(frmSchedule::ShowSchedule()); }, "cmdSave", "cmdCancel", nullptr},
    {"Modem profiles", OpenModemProfiles, "cmdSave", "cmdCancel", nullptr},
    {"Send Immediate Message", [] { return Shown(frmMessage::ShowMessage()); }, nullptr, "cmdCancel", "txtMessage"},
    {"Portfolio list", [] { return Shown(frmPortfolio::ShowPortfolio()); }, nullptr, "cmdExit", nullptr},
    {"Mail viewer", [] { return Shown(frmMail::ShowViewer()); }, nullptr, "cmdClose", "txtMail"},
    {"News viewer", [] { return Shown(frmNews::ShowViewer()); }, nullptr, nullptr, "txtNews"},
};

// Skips hidden or disabled boxes and any line edit owned by an editable QComboBox, so keys go to a
// plain one-line box. Returns nullptr when there is none.
QLineEdit* FirstUsableLineBox(QWidget* w)
{
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !qobject_cast<QComboBox*>(e->parentWidget())) return e;
    return nullptr;
}

// Processing events after setFocus lets the focus change arrive before the key is sent.
void Focus(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(WindowKeysTest, ReturnPressesTheDefaultButtonAndEscapeTheCancelButton)
{
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.window);
        if (c.defaultButton) {
            QWidget* w = c.open();
            ASSERT_NE(w, nullptr);
            auto* button = w->findChild<QPushButton*>(c.defaultButton);
            QLineEdit* box = FirstUsableLineBox(w);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(box, nullptr);
            QSignalSpy pressed(button, &QAbstractButton::clicked);
            Focus(box);
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(pressed.count(), 1) << "Return in " << qPrintable(box->objectName());
            Unload(w);
        }
        if (c.cancelButton) {
            // Escape may close and delete the window; QPointer then turns null instead of
            // dangling.
            QPointer<QWidget> w = c.open();
            ASSERT_NE(w, nullptr);
            auto* button = w->findChild<QPushButton*>(c.cancelButton);
            ASSERT_NE(button, nullptr);
            QSignalSpy pressed(button, &QAbstractButton::clicked);
            QWidget* focused = FirstUsableLineBox(w);
            // A window without a usable line box, such as the portfolio list, gets Escape on its
            // close button itself.
            if (!focused) focused = button;
            Focus(focused);
            QTest::keyClick(focused, Qt::Key_Escape);
            EXPECT_EQ(pressed.count(), 1);
            // The window counts as closed whether it was deleted or only hidden.
            EXPECT_TRUE(!w || !w->isVisible()) << "Escape leaves the window open";
            if (w) Unload(w);
        }
    }
}

TEST_F(WindowKeysTest, ReturnPressesTheFocusedButton)
{
    // Enter on a button that is not the default one presses that button.
    frmPortfolio* list = frmPortfolio::ShowPortfolio();
    Shown(list);
    // Return on the focused Add button presses it, which opens the add editor.
    Focus(list->cmdAdd);
    QTest::keyClick(list->cmdAdd, Qt::Key_Return);
    EXPECT_NE(list->AddEditor(), nullptr);

    auto* editor = qobject_cast<frmPortfolioEdit*>(Shown(list->AddEditor()));
    ASSERT_NE(editor, nullptr);
    QSignalSpy ok(editor->cmdOK, &QAbstractButton::clicked);
    // cmdOK is the editor's default button, but Return on the focused Cancel must press Cancel
    // alone and close the editor.
    Focus(editor->cmdCancel);
    QTest::keyClick(editor->cmdCancel, Qt::Key_Return);
    EXPECT_EQ(ok.count(), 0);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(WindowKeysTest, TabMovesOnOutOfATextBoxOfSeveralLines)
{
    for (const WindowCase& c : kWindows) {
        if (!c.textBox) continue;
        SCOPED_TRACE(c.window);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        auto* box = w->findChild<QPlainTextEdit*>(c.textBox);
        ASSERT_NE(box, nullptr);
        // The text is kept so the test can tell a focus move from a typed tab character.
        const QString before = box->toPlainText();
        Focus(box);
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus()) << "Tab stays in the box";
        EXPECT_EQ(box->toPlainText(), before) << "Tab typed into the box";
        Focus(box);
        // Shift+Tab reaches a widget as Backtab with the Shift modifier.
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(box->hasFocus()) << "Shift+Tab stays in the box";
        EXPECT_EQ(box->toPlainText(), before);
        Unload(w);
    }
}

TEST_F(WindowKeysTest, ReturnInTheMessageBoxStaysABlank)
{
    // The message is one line: Return there is a blank, it sends nothing.
    auto* f = frmMessage::ShowMessage();
    Shown(f);
    QSignalSpy sent(f->cmdSendNow, &QAbstractButton::clicked);
    Focus(f->txtMessage);
    // Return between "AB" and "C" must arrive as a space.
    QTest::keyClicks(f->txtMessage, "AB");
    QTest::keyClick(f->txtMessage, Qt::Key_Return);
    QTest::keyClicks(f->txtMessage, "C");
    EXPECT_EQ(f->txtMessage->toPlainText(), "AB C");
    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(f->isVisible());
}
