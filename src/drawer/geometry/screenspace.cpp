/*
 * Converts points and rectangles between Qt's y-down coordinates and y-up ones. One flip serves
 * both directions, as applying it twice restores the rectangle.
 */
#include "drawer/geometry/screenspace.h"

#include <QGuiApplication>
#include <QScreen>

namespace ScreenSpace {
namespace {
// Qt's y of the primary screen's bottom: screen y 0.
double base()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return 0;
    const QRect g = primary->geometry();
    // QRect::bottom() would be one less than this sum.
    return g.y() + g.height();
}
} // namespace

QRectF flip(const QRectF& rect, double height)
{
    // With height 1000, a rectangle at y 100 and 50 tall lands at 850.
    return {rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height()};
}

QPointF fromQt(const QPointF& point)
{
    return {point.x(), base() - point.y()};
}

QRectF fromQt(const QRectF& rect)
{
    return flip(rect, base());
}

QRectF toQt(const QRectF& rect)
{
    return flip(rect, base());
}

QRectF visibleFrame(const QScreen& screen)
{
    return fromQt(QRectF(screen.availableGeometry()));
}
} // namespace ScreenSpace
