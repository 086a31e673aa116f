#include "common/ui/WindowPlace.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "common/NumText.h"
#include "common/ui/Twips.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

namespace {
QString key(const QString& prefix, const char* what)
{
    return prefix + QLatin1String(what);
}

// Does the span [start, start + length) meet [from, from + size)?
bool overlaps(int start, int length, int from, int size)
{
    return start < from + size && start + qMax(length, 1) > from;
}

// One edge of a span of length put within [from, from + size): moved in, the
// start edge winning when the span is longer than the room.
int within(int start, int length, int from, int size)
{
    return qMax(from, qMin(start, from + size - length));
}

// The available part of the primary screen (a stand-in without any screen).
QRect primaryArea()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}
} // namespace

QSize ScreenTwips()
{
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect px = s ? s->geometry() : QRect(0, 0, 800, 600);
    return {PixelsToTwips(px.width()), PixelsToTwips(px.height())};
}

int LeftTwips(const QWidget* window) { return PixelsToTwips(window->x()); }
int TopTwips(const QWidget* window) { return PixelsToTwips(window->y()); }
int WidthTwips(const QWidget* window) { return PixelsToTwips(window->width()); }
int HeightTwips(const QWidget* window) { return PixelsToTwips(window->height()); }

int StoredPlace(const QString& prefix, const char* what, int defaultTwips)
{
    const QString text = GetSetting(AppTitle(), QStringLiteral("Settings"), key(prefix, what));
    double value = 0.0;
    qint32 twips = 0;
    // Absent, not a number, or beyond any screen's reach: the default.
    if (!num::ParseNumber(text, value) || !num::ToInt32(value, twips) || twips > 10000000 || twips < -10000000)
        return defaultTwips;
    return twips;
}

QRect FrameOnScreen(const QWidget* window)
{
    // The window system's own window has the frame as it last reported it.
    const QWindow* handle = window->windowHandle();
    if (window->isVisible() && handle && handle->handle()) return handle->frameGeometry();
    return window->frameGeometry();
}

QRect AvailableAreaFor(const QRect& frame)
{
    QScreen* best = nullptr;
    qint64 bestShare = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->geometry().intersected(frame);
        const qint64 share = static_cast<qint64>(common.width()) * common.height();
        if (!common.isEmpty() && share > bestShare) {
            best = s;
            bestShare = share;
        }
    }
    return best ? best->availableGeometry() : primaryArea();
}

QRect FitFrameInArea(const QRect& frame, const QRect& area)
{
    const int width = qMin(frame.width(), area.width());
    const int height = qMin(frame.height(), area.height());
    return {within(frame.x(), width, area.x(), area.width()), within(frame.y(), height, area.y(), area.height()), width,
            height};
}

namespace {
// How long the frame the window system reports must have stayed the same
// before it is taken as its framing of the window. It frames a window in a
// burst of answers, the first of which can still show a passing place (its
// own frame at the screen's corner while it takes the window in); a user
// cannot grab a window that soon after it appears.
constexpr int kFramingQuietMs = 200;
// A window the window system has not framed by then keeps its place.
constexpr int kFramingWaitMs = 2000;
// How often a window that waits for its frame looks at it: the frame can be
// known without the window moving (a window that stays where it was put).
constexpr int kFramingLookMs = 20;

bool isFramed(const QWidget* window)
{
    return FrameOnScreen(window).size() != window->size();
}

// Watches a window from when it is shown until the window system has framed
// it, then calls framed once and goes. Only that first framing is reported:
// the window's later moves (the user's) are not watched any more.
class FramingWatch : public QObject {
public:
    FramingWatch(QWidget* window, std::function<void()> framed)
        : QObject(window), m_window(window), m_framed(std::move(framed))
    {
        m_look.setInterval(kFramingLookMs);
        connect(&m_look, &QTimer::timeout, this, [this] { look(); });
        window->installEventFilter(this);
        if (window->isVisible()) arm();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) arm();
        return false;
    }

private:
    void arm()
    {
        if (m_look.isActive() || m_finished) return;
        m_shown.start();
        m_look.start();
        look();
    }
    void look()
    {
        const qint64 sinceShown = m_shown.elapsed();
        if (!m_window->isVisible() || !isFramed(m_window)) {
            if (sinceShown > kFramingWaitMs) finish(false);
            return;
        }
        const QRect frame = FrameOnScreen(m_window);
        if (!m_frameSeen || frame != m_frame) {
            // A new frame or place: the window system is still at it.
            m_frameSeen = true;
            m_frame = frame;
            m_steady.start();
        } else if (m_steady.elapsed() >= kFramingQuietMs) {
            finish(true);
        } else if (sinceShown > kFramingWaitMs + kFramingQuietMs) {
            finish(false);
        }
    }
    void finish(bool framed)
    {
        if (m_finished) return;
        m_finished = true;
        setObjectName(QString());
        m_look.stop();
        m_window->removeEventFilter(this);
        deleteLater();
        if (framed) m_framed();
    }

    QWidget* m_window;
    std::function<void()> m_framed;
    QTimer m_look;
    QElapsedTimer m_shown;
    QElapsedTimer m_steady;
    QRect m_frame;
    bool m_frameSeen = false;
    bool m_finished = false;
};

// Fits a window in once more when the window system has framed it (title
// bar, borders), which is only known after it is shown: a window placed as
// wide as the screen would otherwise stick out by the frame, and a centred one
// would be centred without its frame.
class FitWhenFramed : public FramingWatch {
public:
    static constexpr const char* kName = "FitWhenFramed";

    FitWhenFramed(QWidget* window, bool centred)
        : FramingWatch(window, [this, window] { fit(window); }), m_centred(centred)
    {
        setObjectName(QLatin1String(kName));
    }
    void setCentred(bool centred) { m_centred = centred; }

private:
    void fit(QWidget* window) const
    {
        const QRect frame = FrameOnScreen(window);
        QRect wanted;
        if (m_centred) {
            const QRect area = primaryArea();
            wanted = FitFrameInArea(QRect(area.topLeft() + QPoint((area.width() - frame.width()) / 2,
                                                                  (area.height() - frame.height()) / 2),
                                          frame.size()),
                                    area);
        } else {
            // A frame that fits stays where the window system put it.
            wanted = FitFrameInArea(frame, AvailableAreaFor(frame));
        }
        if (wanted != frame) PlaceWithinScreen(window, wanted.topLeft());
    }

    bool m_centred;
};

// PlaceWithinScreen; centred: the place is the middle of the primary area,
// which the window takes again once its frame is known.
void placeWithinScreen(QWidget* window, const QPoint& topLeft, bool centred)
{
    // The window system's frame (title bar, borders) around the inside, once it has one.
    const QSize margins = FrameOnScreen(window).size() - window->size();
    const QRect frame(topLeft, window->size() + margins);
    const QRect area = AvailableAreaFor(frame);
    const QRect fitted = FitFrameInArea(frame, area);
    if (fitted.size() != frame.size()) window->resize((fitted.size() - margins).expandedTo(window->minimumSize()));
    // A window that cannot be made that small keeps its top left corner in the area.
    const QSize size = window->size() + margins;
    const QPoint place(within(fitted.x(), size.width(), area.x(), area.width()),
                       within(fitted.y(), size.height(), area.y(), area.height()));
    // A shown window is moved by its frame's corner through the window system
    // itself: the widget can still hold the frame it had before it was framed.
    QWindow* handle = window->windowHandle();
    if (window->isVisible() && handle && handle->handle())
        handle->setFramePosition(place);
    else
        window->move(place);
    if (isFramed(window) || (window->windowFlags() & Qt::FramelessWindowHint)) return;
    if (auto* watch = window->findChild<QObject*>(QLatin1String(FitWhenFramed::kName), Qt::FindDirectChildrenOnly))
        static_cast<FitWhenFramed*>(watch)->setCentred(centred);
    else
        new FitWhenFramed(window, centred);
}
} // namespace

void WhenFramed(QWidget* window, std::function<void()> framed)
{
    new FramingWatch(window, std::move(framed));
}

void PlaceWithinScreen(QWidget* window, const QPoint& topLeft)
{
    placeWithinScreen(window, topLeft, false);
}

void MoveOnScreen(QWidget* window, int left, int top, int fallbackLeft, int fallbackTop)
{
    QRect frame(QPoint(TwipsToPixels(left), TwipsToPixels(top)), FrameOnScreen(window).size());
    bool onSomeScreen = false;
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().intersects(frame)) onSomeScreen = true;
    if (!onSomeScreen) {
        QScreen* primary = QGuiApplication::primaryScreen();
        const QRect p = primary ? primary->geometry() : QRect(0, 0, 800, 600);
        if (!overlaps(frame.x(), frame.width(), p.x(), p.width())) left = fallbackLeft;
        if (!overlaps(frame.y(), frame.height(), p.y(), p.height())) top = fallbackTop;
    }
    PlaceWithinScreen(window, QPoint(TwipsToPixels(left), TwipsToPixels(top)));
}

void RestoreWindowPosition(QWidget* window, const QString& prefix, int defaultLeft, int defaultTop)
{
    const int left = StoredPlace(prefix, "Left", defaultLeft);
    const int top = StoredPlace(prefix, "Top", defaultTop);
    MoveOnScreen(window, left, top, defaultLeft, defaultTop);
}

void RestoreWindowPlace(QWidget* window, const QString& prefix, int defaultLeft, int defaultTop, int defaultWidth,
                        int defaultHeight)
{
    const int left = StoredPlace(prefix, "Left", defaultLeft);
    const int top = StoredPlace(prefix, "Top", defaultTop);
    const int width = StoredPlace(prefix, "Width", defaultWidth);
    const int height = StoredPlace(prefix, "Height", defaultHeight);
    window->resize(TwipsToPixels(qMax(width, 0)), TwipsToPixels(qMax(height, 0)));
    MoveOnScreen(window, left, top, defaultLeft, defaultTop);
}

void SaveWindowPlace(const QWidget* window, const QString& prefix, bool withSize)
{
    if (window->isMinimized()) return;
    const QString section = QStringLiteral("Settings");
    auto save = [&](const char* what, int twips) {
        SaveSetting(AppTitle(), section, key(prefix, what), num::SingleToText(static_cast<float>(twips)));
    };
    save("Left", LeftTwips(window));
    save("Top", TopTwips(window));
    if (withSize) {
        save("Width", WidthTwips(window));
        save("Height", HeightTwips(window));
    }
}

void CentreOnScreen(QWidget* window)
{
    const QRect area = primaryArea();
    const QSize frame = FrameOnScreen(window).size();
    placeWithinScreen(window,
                      area.topLeft() + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2),
                      true);
}

void ShowInFront(QWidget* window)
{
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
