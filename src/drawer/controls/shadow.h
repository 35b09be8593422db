#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

// Soft drop shadows and glows of rounded shapes. Each blurred picture is made once per shape,
// size, colour and resolution and kept, never per frame.
namespace Shadow {
// radius is the blur radius of the shadow; corner is the shape's corner radius.
void draw(QPainter& painter, const QRectF& shape, double corner, const QColor& color, double radius,
          const QPointF& offset);
}
