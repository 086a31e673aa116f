// Windows placed before the window manager has framed them (openbox on a
// virtual display, started by tests/peers/wm_session.py): the window manager's
// first framing is fitted once (a frame that sticks out is pulled in, a
// centred window is centred for its framed size); where the user moves the
// window afterwards, even partly off the screen, it stays.
#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "XServer.h"
#include "common/ui/WindowPlace.h"
#include "platform/Wait.h"

namespace {

// A window whose controls need more room than the size it is given, so that
// it grows when it is shown (as one restored at a size its controls outgrew).
std::unique_ptr<QWidget> GrowingWindow()
{
    auto w = std::make_unique<QWidget>();
    auto* controls = new QWidget(w.get());
    controls->setMinimumSize(420, 260);
    auto* layout = new QVBoxLayout(w.get());
    layout->addWidget(controls);
    w->resize(300, 200);
    return w;
}

TEST(FramedFitUnderWindowManager, TheFirstFramingIsFittedAndTheUsersMovesStay)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through tests/peers/wm_session.py";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* what;
        std::function<void(QWidget*)> place;
        std::function<QPoint(const QSize& frame)> fitted; // where the framed window stands
        QPoint user;                                      // where the user then puts the frame
    } cases[] = {
        {"placed in the bottom-right corner: pulled in by its frame, then dragged partly off the right edge",
         [&](QWidget* w) { PlaceWithinScreen(w, area.bottomRight() + QPoint(1, 1) - QPoint(w->width(), w->height())); },
         [&](const QSize& f) { return area.bottomRight() + QPoint(1, 1) - QPoint(f.width(), f.height()); },
         QPoint(area.right() - 150, area.top() + 40)},
        {"centred: centred again for its framed size, then dragged partly off the left and bottom edges",
         [](QWidget* w) { CentreOnScreen(w); },
         [&](const QSize& f) {
             return area.topLeft() + QPoint((area.width() - f.width()) / 2, (area.height() - f.height()) / 2);
         },
         QPoint(area.left() - 100, area.bottom() - 120)},
    };
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::vector<std::unique_ptr<QWidget>> windows;
        for (const auto& c : cases) {
            windows.push_back(GrowingWindow());
            c.place(windows.back().get());
        }
        const qint64 shown = MonotonicMs();
        for (auto& w : windows) w->show();
        for (size_t i = 0; i < windows.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            QWidget* w = windows[i].get();
            const bool fitted = xserver::Settle([&] {
                const QRect frame = xserver::FrameOnServer(w);
                return frame.height() > w->height() && frame.topLeft() == cases[i].fitted(frame.size());
            });
            const QRect frame = xserver::FrameOnServer(w);
            EXPECT_TRUE(fitted) << "the framed window stands at " << frame.x() << ", " << frame.y() << " ("
                                << frame.width() << " x " << frame.height() << ")";
            xserver::MoveAsUser(w, cases[i].user);
        }
        ASSERT_LT(MonotonicMs() - shown, 2000) << "the user moved the windows within 2 seconds of showing them";
        // Past the time in which a window is watched for its framing.
        WaitUntil(shown + 2500, nullptr);
        for (size_t i = 0; i < windows.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            QWidget* w = windows[i].get();
            EXPECT_EQ(xserver::FrameOnServer(w).topLeft(), cases[i].user);
            EXPECT_EQ(xserver::InsideOnServer(w).topLeft(), w->geometry().topLeft()) << "where the program thinks it is";
        }
    }
}

} // namespace
