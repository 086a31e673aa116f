// The message-box and dialog seam without windows: a test handler comes
// first, then the installed window; with neither, nothing blocks.
#include <gtest/gtest.h>

#include "common/ui/WindowServices.h"
#include "platform/MessageBox.h"
#include "support/TestEnv.h"

TEST(MessageBoxSeamTest, HandlerThenWindowThenTheDefaultAnswer)
{
    QStringList shown;
    SetMessageBoxHandler({});
    SetMessageBoxDisplay([&](const MessageBoxRequest& r) {
        shown << r.title + ": " + r.prompt;
        return int(vbRetry);
    });
    EXPECT_EQ(MsgBox("Try again?", vbRetryCancel), vbRetry);
    EXPECT_EQ(shown, QStringList{"Quorvane: Try again?"});
    {
        testenv::ScriptedBoxes boxes;
        boxes.answer(vbCancel);
        EXPECT_EQ(MsgBox("Try again?", vbRetryCancel), vbCancel);  // the handler comes first
    }
    EXPECT_EQ(shown.size(), 1);

    // Nobody to ask: the default button's answer, at once.
    SetMessageBoxHandler({});
    SetMessageBoxDisplay({});
    EXPECT_FALSE(HasMessageBoxDisplay());
    EXPECT_EQ(MsgBox("Save changes?", vbYesNoCancel | vbDefaultButton2), vbNo);
    SetFileDialogHandler({});
    SetFileDialogDisplay({});
    EXPECT_EQ(FileDialog(FileDialogRequest{}), QString());

    // A library keeps the windows the program installed.
    SetMessageBoxDisplay([](const MessageBoxRequest&) { return int(vbIgnore); });
    InstallWindowServices(true);
    EXPECT_EQ(MsgBox("x", vbAbortRetryIgnore), vbIgnore);

    InstallWindowServices();
    testenv::InstallGlobalEnvironment();
}

TEST(MessageBoxSeamTest, InputBoxesAndBeepsTheSameWay)
{
    QStringList shown;
    int beeps = 0;
    SetInputBoxHandler({});
    SetBeepHandler({});
    SetInputBoxDisplay([&](const InputBoxRequest& r) {
        shown << r.title + ": " + r.prompt + " [" + r.defaultText + "]";
        return QStringLiteral("typed");
    });
    SetBeepDisplay([&] { ++beeps; });
    EXPECT_EQ(InputBox("Name?", QString(), "old"), "typed");
    Beep();
    EXPECT_EQ(shown, QStringList{"Quorvane: Name? [old]"});
    EXPECT_EQ(beeps, 1);
    {
        testenv::ScriptedBoxes boxes;
        boxes.answerInput("scripted");
        EXPECT_EQ(InputBox("Name?"), "scripted");  // the handler comes first
        EXPECT_EQ(InputBox("Again?"), "");         // and cancels when it has no answer
        Beep();
        EXPECT_EQ(boxes.inputPrompts(), (QStringList{"Name?", "Again?"}));
        EXPECT_EQ(boxes.beeps(), 1);
    }
    EXPECT_EQ(beeps, 1);

    // Nobody to ask: cancelled at once, and no sound.
    SetInputBoxHandler({});
    SetInputBoxDisplay({});
    SetBeepHandler({});
    SetBeepDisplay({});
    EXPECT_EQ(InputBox("Name?"), QString());
    Beep();

    InstallWindowServices();
    testenv::InstallGlobalEnvironment();
}
