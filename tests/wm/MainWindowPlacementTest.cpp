// The main window under a real window manager (openbox on a virtual display,
// started by tests/peers/wm_session.py): every start opens it in the middle of
// the screen's free area for the size it is drawn with, title bar and borders
// included.
#include <QScreen>
#include <cstdlib>
#include <memory>

#include "XServer.h"
#include "shell/ShellFixture.h"
#include "shell/frmMain.h"
#include "shell/frmStatus.h"

namespace {

using shelltest::FreshStart;

class MainWindowUnderWindowManager : public FreshStart {
protected:
    void TearDown() override
    {
        UninstallStatusWindow();
        FreshStart::TearDown();
    }
};

// Where a frame of that size stands when it is centred in area.
QPoint Centred(const QRect& area, const QSize& frame)
{
    return area.topLeft() + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2);
}

TEST_F(MainWindowUnderWindowManager, OpensCentredForItsFramedSizeAtEveryStart)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through tests/peers/wm_session.py";
    InitAppPath();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (int start = 1; start <= 10; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        RestoreStartupState();
        auto w = std::make_unique<frmMain>();
        ASSERT_TRUE(w->Load());
        // It shows in the middle for the width it is drawn with; only the
        // title bar, known once the window manager has framed it, moves it
        // afterwards (up by half the bar).
        const QRect shown = w->geometry();
        EXPECT_LE(std::abs(shown.center().x() - area.center().x()), 1)
            << "shown at " << shown.x() << ", " << shown.width() << " wide";
        auto centred = [&] {
            const QRect frame = xserver::FrameOnServer(w.get());
            return frame.height() > w->height() && frame.topLeft() == Centred(area, frame.size());
        };
        xserver::Settle(centred);
        // Nothing moves it away afterwards.
        xserver::Pause(300);
        const QRect frame = xserver::FrameOnServer(w.get());
        EXPECT_GT(frame.height(), w->height()) << "the window manager gave the window a title bar";
        EXPECT_EQ(frame.topLeft(), Centred(area, frame.size())) << frame.width() << " x " << frame.height();
        // The X server has the window as large as the program lays it out and
        // where the program thinks it is, and the position the program asked
        // the window manager for is that place.
        const QRect inside = xserver::InsideOnServer(w.get());
        EXPECT_EQ(inside, w->geometry());
        if (const auto asked = xserver::UserSpecifiedPosition(w.get())) {
            EXPECT_EQ(asked->place, asked->frameCorner ? frame.topLeft() : inside.topLeft());
        }
        w.reset();
        QApplication::processEvents();
    }
}

} // namespace
