/*
 * Converts between twips and pixels at the primary screen's logical DPI, which is read afresh on
 * each call, with 96 as the fallback.
 */
#include "platform/Twips.h"

#include <cmath>
#include <QGuiApplication>
#include <QScreen>

namespace {

double logicalDpi()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const double dpi = screen->logicalDotsPerInch();
            if (dpi > 0)
                return dpi;
        }
    }
    // Without a GUI application, a screen or a positive DPI, 96 applies, so 1440 twips make 96
    // pixels.
    return 96.0;
}

} // namespace

int twipsToPixels(int twips)
{
    return int(std::lround(twips * logicalDpi() / 1440.0));
}

int pixelsToTwips(int pixels)
{
    return int(std::lround(pixels * 1440.0 / logicalDpi()));
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
