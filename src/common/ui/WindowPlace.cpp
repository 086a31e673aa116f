#include "common/ui/WindowPlace.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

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
// Fits a window in once more when the window system has put its frame (title
// bar, borders) around it, which is only known after it is shown: a window
// placed as wide as the screen would otherwise stick out by the frame.
class FitWhenFramed : public QObject {
public:
    static constexpr const char* kName = "FitWhenFramed";

    explicit FitWhenFramed(QWidget* window) : QObject(window)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            // The frame comes with the window system's first answers; a
            // window that gets none by then keeps its place.
            QTimer::singleShot(2000, this, [this] { deleteLater(); });
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::Resize:
            if (window->isVisible() && window->frameGeometry().size() != window->size()) {
                window->removeEventFilter(this);
                deleteLater();
                // Only a frame that sticks out is moved; one that fits stays where the window system put it.
                const QRect frame = window->frameGeometry();
                if (FitFrameInArea(frame, AvailableAreaFor(frame)) != frame) PlaceWithinScreen(window, frame.topLeft());
            }
            break;
        default: break;
        }
        return false;
    }
};
} // namespace

void PlaceWithinScreen(QWidget* window, const QPoint& topLeft)
{
    // The window system's frame (title bar, borders) around the inside, once it has one.
    const QSize margins = window->frameGeometry().size() - window->size();
    const QRect frame(topLeft, window->size() + margins);
    const QRect area = AvailableAreaFor(frame);
    const QRect fitted = FitFrameInArea(frame, area);
    if (fitted.size() != frame.size()) window->resize((fitted.size() - margins).expandedTo(window->minimumSize()));
    // A window that cannot be made that small keeps its top left corner in the area.
    const QSize size = window->size() + margins;
    window->move(within(fitted.x(), size.width(), area.x(), area.width()),
                 within(fitted.y(), size.height(), area.y(), area.height()));
    const bool framed = window->frameGeometry().size() != window->size();
    if (!framed && !(window->windowFlags() & Qt::FramelessWindowHint) &&
        !window->findChild<QObject*>(QLatin1String(FitWhenFramed::kName), Qt::FindDirectChildrenOnly))
        new FitWhenFramed(window);
}

void MoveOnScreen(QWidget* window, int left, int top, int fallbackLeft, int fallbackTop)
{
    QRect frame(TwipsToPixels(left), TwipsToPixels(top), window->frameGeometry().width(),
                window->frameGeometry().height());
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
    const QSize frame = window->frameGeometry().size();
    PlaceWithinScreen(window, area.topLeft() + QPoint((area.width() - frame.width()) / 2,
                                                      (area.height() - frame.height()) / 2));
}

void ShowInFront(QWidget* window)
{
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
