#pragma once
// What the X server itself says about a window, and a move as a user makes
// it, for the tests that run under a real window manager
// (tests/peers/wm_session.py).
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>

class QWidget;

namespace xserver {

// The window's inside (without the frame) on the screen, as the X server has it.
QRect InsideOnServer(const QWidget* window);

// The window with the frame the window manager put around it
// (_NET_FRAME_EXTENTS), as the X server has it; the inside alone while the
// window manager has not framed it.
QRect FrameOnServer(const QWidget* window);

// Where the program last asked the window manager to put the window as a
// user-specified position (WM_NORMAL_HINTS), if it asked: the corner of the
// frame (north-west gravity) or of the inside (static gravity).
struct AskedPosition {
    QPoint place;
    bool frameCorner = false;
};
std::optional<AskedPosition> UserSpecifiedPosition(const QWidget* window);

// Asks the window manager to move the window's frame to frameTopLeft, as a
// user dragging it or a pager would (_NET_MOVERESIZE_WINDOW).
void MoveAsUser(const QWidget* window, const QPoint& frameTopLeft);

// Lets the window system's answers come in until done() or 5 seconds.
bool Settle(const std::function<bool()>& done);

// Lets events run for ms milliseconds.
void Pause(int ms);

} // namespace xserver
