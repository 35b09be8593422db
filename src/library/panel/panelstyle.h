#pragma once

#include "drawer/controls/fonttable.h"
#include "drawer/controls/glyphs.h"

#include <QColor>
#include <QString>

class QPainter;

// The panel's colours.
namespace PanelStyle {
inline QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, alpha); }
inline QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, alpha); }
}

// A symbol and a caption in a row, as the panel's buttons show them. Either part may be absent.
struct GlyphLabel {
    QString symbol;
    double symbolSize = 12;
    Glyphs::Weight symbolWeight = Glyphs::Weight::regular;
    QString text;
    FontTable::Font font = FontTable::font(12);
    double spacing = 6;
    QColor color;

    double width() const;
    double height() const;
    // Drawn centred on center.
    void paint(QPainter& painter, const QPointF& center) const;
};
