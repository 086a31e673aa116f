// The window behind MsgBox (installed at start-up): its buttons, icon and title, the answer
// of the button pressed, and texts shown exactly as written.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "support/TestEnv.h"

namespace {

// What the box looked like when it was up.
struct Seen {
    bool shown = false;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    int width = 0;
};

// Shows the real box and presses `press` as soon as it is up.
int ShowAndPress(const QString& prompt, int style, QMessageBox::StandardButton press, Seen& seen)
{
    testenv::ScriptedBoxes restoreTheRecorderAfterwards;
    SetMessageBoxHandler({});
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.format = box->textFormat();
            seen.icon = box->icon();
            seen.width = box->width();
            for (QAbstractButton* b : box->buttons()) seen.buttons << box->standardButton(b);
            if (QAbstractButton* b = box->button(press)) b->click();
            else box->reject();
            return;
        }
    });
    poll.start();
    return MsgBox(prompt, style);
}

} // namespace

TEST(MessageBoxTest, RealBoxAnswersWithTheButtonPressed)
{
    using B = QMessageBox;
    const struct {
        int style;
        QMessageBox::StandardButton press;
        int answer;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
    } cases[] = {
        {vbOKOnly, B::Ok, vbOK, B::NoIcon, {B::Ok}},
        {vbRetryCancel | vbCritical, B::Retry, vbRetry, B::Critical, {B::Retry, B::Cancel}},
        {vbRetryCancel | vbCritical, B::Cancel, vbCancel, B::Critical, {B::Retry, B::Cancel}},
        {vbYesNoCancel | vbQuestion, B::No, vbNo, B::Question, {B::Yes, B::No, B::Cancel}},
        {vbOKOnly | vbExclamation, B::Ok, vbOK, B::Warning, {B::Ok}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Seen seen;
        EXPECT_EQ(ShowAndPress("Question?", c.style, c.press, seen), c.answer);
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, AppTitle());
        EXPECT_EQ(seen.icon, c.icon);
        std::sort(seen.buttons.begin(), seen.buttons.end());
        auto expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen.buttons, expected);
    }
}

TEST(MessageBoxTest, TextIsShownAsWrittenNeverAsMarkup)
{
    // A user's text quoted in a message may hold what looks like markup.
    const QString prompt = "The text <b>Bold</b> & <i>co</i> holds a character that a document cannot store.";
    Seen seen;
    ShowAndPress(prompt, vbOKOnly, QMessageBox::Ok, seen);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, prompt);
    EXPECT_EQ(seen.format, Qt::PlainText);
}

TEST(MessageBoxTest, TheTitleFitsBesideTheTitleBarButtons)
{
    // A window manager's title bar holds the window's icon and its minimise, maximise
    // and close buttons, each about one and a half lines wide; what is left of the
    // box's width must hold the title at the default font, however short the message.
    const QFontMetrics fm(QApplication::font());
    const int needed = fm.horizontalAdvance(AppTitle()) + 6 * fm.height();
    for (const char* prompt : {"Type mismatch", "OK", "Do you want this to be your startup file?"}) {
        SCOPED_TRACE(prompt);
        Seen seen;
        ShowAndPress(prompt, vbOKOnly, QMessageBox::Ok, seen);
        ASSERT_TRUE(seen.shown);
        EXPECT_GE(seen.width, needed);
    }
}
