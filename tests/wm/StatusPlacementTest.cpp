// The progress window under a real window manager (openbox on a virtual
// display, started by tests/peers/wm_session.py): in the corner, the whole
// window, title bar and borders included, stays on the screen.
#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "common/NumText.h"
#include "common/ui/Twips.h"
#include "model/Global.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"
#include "shell/frmStatus.h"
#include "update/COMM.h"
#include "update/ProgressWindow.h"

namespace {
// Lets the window system's answers come in until done() or 5 seconds.
bool settle(const std::function<bool()>& done)
{
    return WaitUntil(MonotonicMs() + 5000, done);
}
} // namespace

TEST(StatusWindowUnderWindowManager, CornerPlacementKeepsTheWholeFrameOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through tests/peers/wm_session.py";
    DeleteSetting(AppTitle(), "Settings", "StatusLeft");
    DeleteSetting(AppTitle(), "Settings", "StatusTop");
    InstallStatusWindow();
    SetCommStatus("Dialing 5551234");
    StatusWindow().Show();
    frmStatus* f = StatusForm();
    ASSERT_NE(f, nullptr);
    const QRect screen = f->screen()->geometry();
    settle([&] { return f->frameGeometry().size() != f->size() && f->frameGeometry().bottomRight() == screen.bottomRight(); });
    const QRect frame = f->frameGeometry();
    EXPECT_GT(frame.height(), f->height()) << "the window manager gave the window a title bar";
    EXPECT_EQ(frame.bottomRight(), screen.bottomRight());
    EXPECT_TRUE(screen.contains(frame));

    // A stored place is kept as stored (the frame's top-left corner there).
    f->move(TwipsToPixels(1500), TwipsToPixels(900));
    settle([&] { return f->frameGeometry().topLeft() == QPoint(TwipsToPixels(1500), TwipsToPixels(900)); });
    StatusWindow().Unload();
    SetCommStatus("Hanging Up");
    StatusWindow().Show();
    f = StatusForm();
    const QPoint stored(TwipsToPixels(static_cast<int>(num::Val(GetSetting(AppTitle(), "Settings", "StatusLeft")))),
                        TwipsToPixels(static_cast<int>(num::Val(GetSetting(AppTitle(), "Settings", "StatusTop")))));
    settle([&] { return f->frameGeometry().size() != f->size() && f->frameGeometry().topLeft() == stored; });
    EXPECT_EQ(f->frameGeometry().topLeft(), stored);
    UninstallStatusWindow();
}
