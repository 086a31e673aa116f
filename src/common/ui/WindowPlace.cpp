#include "common/ui/WindowPlace.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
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
    window->move(TwipsToPixels(left), TwipsToPixels(top));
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
    const QSize screen = ScreenTwips();
    window->move(TwipsToPixels((screen.width() - WidthTwips(window)) / 2),
                 TwipsToPixels((screen.height() - HeightTwips(window)) / 2));
}

void ShowInFront(QWidget* window)
{
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
