#pragma once

#include "drawer/controls/glyphs.h"

// The symbols only the library panel uses, beside the shared ones: path and draw answer for
// both, so the panel's views ask here for every symbol.
namespace PanelGlyphs {
QPainterPath path(const QString& symbol, double pointSize, Glyphs::Weight weight = Glyphs::Weight::regular);
void draw(QPainter& painter, const QString& symbol, double pointSize, Glyphs::Weight weight, const QColor& color,
          const QPointF& center);
}
