/*
 * Converts pixels and twips using the primary screen's logical DPI, or 96 (15 twips a pixel)
 * without a GUI or screen.
 */
#include "common/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

double TwipsPerPixel()
{
    double dpi = 96.0;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = app->primaryScreen()) {
            const double d = s->logicalDotsPerInch();
            if (d > 1.0) dpi = d;
        }
    }
    return 1440.0 / dpi;
}

int PixelsToTwips(int pixels)
{
    return static_cast<int>(std::lround(pixels * TwipsPerPixel()));
}

int TwipsToPixels(int twips)
{
    // At 15 twips a pixel, 100 twips gives 6.67, rounded to 7.
    return static_cast<int>(std::lround(twips / TwipsPerPixel()));
}
