#pragma once

#include <QPointF>
#include <QRectF>

class QScreen;

// The one conversion between screen coordinates with y up from the bottom of the primary screen
// (the drawer's arithmetic) and Qt's coordinates with y down from the top.
namespace ScreenSpace {
// Mirrors a rectangle vertically about a line at height/2; turns y-up into y-down within a box of
// that height and back.
QRectF flip(const QRectF& rect, double height);

QPointF fromQt(const QPointF& point);
QRectF fromQt(const QRectF& rect);
QRectF toQt(const QRectF& rect);
// A screen's usable area, y up.
QRectF visibleFrame(const QScreen& screen);
}
