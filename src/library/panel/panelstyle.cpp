/*
 * Measures and paints a symbol with a caption to its right, as one group centred on a point.
 * paint() relies on width() to find the left edge.
 */
#include "library/panel/panelstyle.h"

#include <QPainter>
#include <algorithm>

double GlyphLabel::width() const
{
    const double glyph = symbol.isEmpty() ? 0 : Glyphs::path(symbol, symbolSize, symbolWeight).boundingRect().width();
    const double caption = text.isEmpty() ? 0 : font.width(text);
    // Spacing counts when both parts have width: 12 + 6 + 40 = 58.
    const double gap = glyph > 0 && caption > 0 ? spacing : 0;
    return glyph + gap + caption;
}

double GlyphLabel::height() const
{
    const double glyph = symbol.isEmpty() ? 0 : Glyphs::path(symbol, symbolSize, symbolWeight).boundingRect().height();
    const double caption = text.isEmpty() ? 0 : font.height();
    return std::max(glyph, caption);
}

void GlyphLabel::paint(QPainter& painter, const QPointF& center) const
{
    // Centred on 100, a width of 58 starts at 71.
    double x = center.x() - width() / 2;
    if (!symbol.isEmpty()) {
        const double glyph = Glyphs::path(symbol, symbolSize, symbolWeight).boundingRect().width();
        Glyphs::draw(painter, symbol, symbolSize, symbolWeight, color, QPointF(x + glyph / 2, center.y()));
        x += glyph + (text.isEmpty() ? 0 : spacing);
    }
    if (!text.isEmpty()) {
        painter.setPen(color);
        // Sets the baseline so that the text's height is centred: ascent 10 and descent 3 put it
        // 3.5 below the centre.
        font.draw(painter, QPointF(x, center.y() + (font.ascent() - font.descent()) / 2), text);
    }
}
