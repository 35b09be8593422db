#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Our own vector drawings of the symbol images the views name ("play.fill", "heart"…).
namespace Glyphs {
enum class Weight { light, regular, medium, semibold, bold };

// The symbol as a filled outline centred on (0, 0), sized for a font of pointSize.
// An unknown name gives an empty path.
QPainterPath path(const QString& symbol, double pointSize, Weight weight = Weight::regular);
bool known(const QString& symbol);
// The outline's bounds about (0, 0), kept with the outline for repeated layout.
QRectF bounds(const QString& symbol, double pointSize, Weight weight = Weight::regular);
void draw(QPainter& painter, const QString& symbol, double pointSize, Weight weight, const QColor& color,
          const QPointF& center);
}
