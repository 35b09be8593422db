#include "drawer/controls/uifont.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

QFont uiFont(double size, QFont::Weight weight)
{
    QFont font;
    if (size == std::round(size)) {
        font.setPixelSize(static_cast<int>(size));
    } else {
        // Pixel sizes are whole numbers: a fractional one goes through points at the
        // logical resolution that screens and images are painted at.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
        font.setPointSizeF(size * 72.0 / dpi);
    }
    font.setWeight(weight);
    return font;
}
