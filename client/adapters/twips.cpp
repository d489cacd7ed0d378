/*
 * Converts lengths between twips and pixels by the horizontal logical DPI of the widget, else of
 * the primary screen, else 96.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace adapters {
namespace {
double logicalDpi(const QWidget* widget) {
    if (widget) return widget->logicalDpiX();
    if (auto* screen = QGuiApplication::primaryScreen()) return screen->logicalDotsPerInchX();
    return 96.0;
}
}  // namespace

int twipsToPixels(int twips, const QWidget* widget) {
    // At 96 DPI 100 twips are 6.67, so 7 pixels; those give back 105.
    return static_cast<int>(std::lround(twips * logicalDpi(widget) / 1440.0));
}

int pixelsToTwips(int pixels, const QWidget* widget) {
    return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi(widget)));
}

}  // namespace adapters
