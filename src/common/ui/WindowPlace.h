#pragma once
// Windows that remember their place keep it in the per-user section
// "Settings": left edge, top edge and (for resizable windows) width and
// height, in twips as decimal text, one key each with the window's prefix
// ("StatusLeft", "ViewerWidth", ...). They are written when the window closes,
// unless it is minimised.
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

// The primary screen's size in twips.
QSize ScreenTwips();

// A window's position and size in twips: the frame's top left corner and the
// size of its inside.
int LeftTwips(const QWidget* window);
int TopTwips(const QWidget* window);
int WidthTwips(const QWidget* window);
int HeightTwips(const QWidget* window);

// The stored value of <prefix><what> ("Viewer" + "Left") in twips, or the
// default when it is absent or not a number.
int StoredPlace(const QString& prefix, const char* what, int defaultTwips);

// The window's frame (title bar, borders) on the screen as the window system
// last reported it; a window not yet framed is its own size.
QRect FrameOnScreen(const QWidget* window);

// The area a window may open in: the available part (without panels and task
// bars) of the screen that holds most of the frame, else of the primary screen.
QRect AvailableAreaFor(const QRect& frame);

// Where a frame goes so that it lies within area: moved in first, and made
// smaller only where it is larger than the area itself.
QRect FitFrameInArea(const QRect& frame, const QRect& area);

// Puts the window's frame at topLeft (pixels), moved and if need be shrunk
// (never below its minimum size) so that the whole frame lies within the
// available area of its screen: no window opens partly off the screen. A
// window not yet framed is fitted again once the window system has framed it
// (WhenFramed); a frame that sticks out is then moved in.
void PlaceWithinScreen(QWidget* window, const QPoint& topLeft);

// Calls framed once, when the window system has framed the shown window
// (title bar and borders known, FrameOnScreen() where it put the window),
// after its answers have settled; not at all when no frame comes within 2
// seconds of showing. The window's later moves (the user's) do not call it.
void WhenFramed(QWidget* window, std::function<void()> framed);

// Moves the window to left, top (twips). A window that would then lie outside
// every screen (a screen since removed, or a smaller one than last time) is
// put back on the primary screen instead: each edge that falls outside it
// takes its fallback. Either way it is then kept within the screen's
// available area (PlaceWithinScreen).
void MoveOnScreen(QWidget* window, int left, int top, int fallbackLeft, int fallbackTop);

// Reads <prefix>Left and <prefix>Top, falling back to the given defaults, and
// moves the window there (kept on a screen as above).
void RestoreWindowPosition(QWidget* window, const QString& prefix, int defaultLeft, int defaultTop);

// Reads <prefix>Left, <prefix>Top, <prefix>Width and <prefix>Height in that
// order, each with its default, sizes the window and moves it (kept on a
// screen as above, the default edges being the fallback).
void RestoreWindowPlace(QWidget* window, const QString& prefix, int defaultLeft, int defaultTop, int defaultWidth,
                        int defaultHeight);

// Writes <prefix>Left and <prefix>Top, and <prefix>Width and <prefix>Height
// when withSize; a minimised window writes nothing.
void SaveWindowPlace(const QWidget* window, const QString& prefix, bool withSize);

// Puts the window in the middle of the primary screen's available area (kept
// within it, as PlaceWithinScreen). A window not yet framed by the window
// system is centred again for its framed size once the frame is known.
void CentreOnScreen(QWidget* window);

// Shows a modeless window in its normal state (not minimised), in front.
void ShowInFront(QWidget* window);

// The window kept in slot, created and loaded (its Load run) when none is loaded.
template <class Form>
Form* LoadOnce(QPointer<Form>& slot)
{
    if (!slot) {
        slot = new Form;
        slot->Load();
    }
    return slot.data();
}

// The one loaded window of a kind (null when none is loaded).
template <class Form>
QPointer<Form>& LoadedWindow()
{
    static QPointer<Form> slot;
    return slot;
}

// The loaded window of that kind (loaded when none is), shown modeless in its
// normal state and in front.
template <class Form>
Form* ShowLoadedWindow()
{
    Form* form = LoadOnce(LoadedWindow<Form>());
    ShowInFront(form);
    return form;
}

// Called by a window's destructor: from then on it is not the loaded one.
template <class Form>
void ForgetLoadedWindow(const Form* form)
{
    if (LoadedWindow<Form>() == form) LoadedWindow<Form>() = nullptr;
}
