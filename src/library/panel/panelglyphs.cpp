/*
 * Draws a small set of symbols as filled vector shapes and hands any other name to Glyphs. A name
 * is looked up in drawings(), whose functions take a size s and a stroke width w and return a path
 * around the origin with y pointing down. path() returns that shape, and draw() keeps it in a
 * cache, then fills it at the wanted centre and colour.
 */
#include "library/panel/panelglyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <functional>

namespace {
using Glyphs::Weight;
using Drawing = std::function<QPainterPath(double s, double w)>;

// The same stroke weights as the shared symbols, so the two sets sit together.
double strokeWidth(double s, Weight weight)
{
    // The width grows with the symbol: regular at size 20 gives 1.5.
    switch (weight) {
    case Weight::light: return s * 0.055;
    case Weight::regular: return s * 0.075;
    case Weight::medium: return s * 0.085;
    case Weight::semibold: return s * 0.1;
    case Weight::bold: return s * 0.12;
    }
    return s * 0.075;
}

// Turns a line into the outline of its stroke, because draw() fills paths and uses no pen.
// simplified() merges the overlaps into one shape.
QPainterPath stroked(const QPainterPath& line, double w)
{
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

QPainterPath line(const QList<QPointF>& points)
{
    // Needs at least one point, since first() may not be called on an empty list.
    QPainterPath path(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

QPainterPath circle(double r, const QPointF& c = {})
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

QPainterPath safari(double s, double w)
{
    QPainterPath ring = stroked(circle(0.46 * s), w);
    QPainterPath needle;
    // A thin kite: at s = 100 its tips are (22, -22) and (-22, 22) and its waist (6, 6) and (-6,
    // -6). The first point is repeated to close it.
    needle.addPolygon(QPolygonF({{0.22 * s, -0.22 * s}, {0.06 * s, 0.06 * s}, {-0.22 * s, 0.22 * s},
                                 {-0.06 * s, -0.06 * s}, {0.22 * s, -0.22 * s}}));
    return ring.united(needle);
}

QPainterPath magnifier(double s, double w)
{
    const QPointF c(-0.1 * s, -0.1 * s);
    // The handle starts at the lens's rim: along the diagonal the circle reaches -0.1 + 0.3 *
    // 0.707, about 0.112 of s, and the line begins at 0.12.
    return stroked(circle(0.3 * s, c), w).united(stroked(line({{0.12 * s, 0.12 * s}, {0.42 * s, 0.42 * s}}), w * 1.4));
}

QPainterPath wifiAlert(double s, double w)
{
    QPainterPath arcs;
    const QPointF base(-0.12 * s, 0.34 * s);
    for (double r : {0.2, 0.42, 0.64}) {
        QPainterPath arc;
        const QRectF box(base.x() - r * s, base.y() - r * s, 2 * r * s, 2 * r * s);
        // Angles run counterclockwise from three o'clock, so 50 plus a sweep of 80 is centred on
        // 90, straight up. Without arcMoveTo the arc would be joined to the origin by a line.
        arc.arcMoveTo(box, 50);
        arc.arcTo(box, 50, 80);
        // addPath is enough here: the radii lie 0.22 of s apart and the boldest stroke is 0.12
        // wide, so the arcs do not overlap.
        arcs.addPath(stroked(arc, w));
    }
    QPainterPath p = arcs.united(circle(0.06 * s, base));
    p = p.united(stroked(line({{0.42 * s, -0.22 * s}, {0.42 * s, 0.16 * s}}), w * 1.2));
    return p.united(circle(w * 0.7, QPointF(0.42 * s, 0.34 * s)));
}

QPainterPath stack(double s, double w)
{
    QPainterPath front;
    front.addRoundedRect(QRectF(-0.42 * s, -0.14 * s, 0.84 * s, 0.58 * s), 0.08 * s, 0.08 * s);
    QPainterPath p = stroked(front, w);
    p = p.united(stroked(line({{-0.34 * s, -0.26 * s}, {0.34 * s, -0.26 * s}}), w));
    return p.united(stroked(line({{-0.26 * s, -0.38 * s}, {0.26 * s, -0.38 * s}}), w));
}

QPainterPath triangleAlert(double s, double w)
{
    QPainterPath outline = line({{0, -0.44 * s}, {0.48 * s, 0.38 * s}, {-0.48 * s, 0.38 * s}});
    // Adds the third side as a real join, so that all three corners are rounded alike.
    outline.closeSubpath();
    QPainterPath p = stroked(outline, w);
    p = p.united(stroked(line({{0, -0.12 * s}, {0, 0.12 * s}}), w * 1.2));
    return p.united(circle(w * 0.7, QPointF(0, 0.25 * s)));
}

QPainterPath chevronLeft(double s, double w)
{
    return stroked(line({{0.12 * s, -0.4 * s}, {-0.16 * s, 0}, {0.12 * s, 0.4 * s}}), w * 1.3);
}

QPainterPath xmarkCircle(double s, double w)
{
    QPainterPath cross = stroked(line({{-0.16 * s, -0.16 * s}, {0.16 * s, 0.16 * s}}), w * 1.2)
                             .united(stroked(line({{0.16 * s, -0.16 * s}, {-0.16 * s, 0.16 * s}}), w * 1.2));
    // The cross is cut out of the disc, so what lies behind the symbol shows through it. The
    // weight changes the cut and not the disc.
    return circle(0.46 * s).subtracted(cross);
}

// The table is built on first use. A new symbol needs its function and an entry here; path() and
// draw() then both find it.
const QHash<QString, Drawing>& drawings()
{
    static const QHash<QString, Drawing> table{
        {QStringLiteral("safari"), safari},
        {QStringLiteral("magnifyingglass"), magnifier},
        {QStringLiteral("wifi.exclamationmark"), wifiAlert},
        {QStringLiteral("square.stack"), stack},
        {QStringLiteral("exclamationmark.triangle"), triangleAlert},
        {QStringLiteral("chevron.left"), chevronLeft},
        {QStringLiteral("xmark.circle.fill"), xmarkCircle},
    };
    return table;
}
} // namespace

QPainterPath PanelGlyphs::path(const QString& symbol, double pointSize, Weight weight)
{
    const auto found = drawings().constFind(symbol);
    if (found == drawings().constEnd())
        return Glyphs::path(symbol, pointSize, weight);
    return (*found)(pointSize, strokeWidth(pointSize, weight));
}

void PanelGlyphs::draw(QPainter& painter, const QString& symbol, double pointSize, Weight weight, const QColor& color,
                       const QPointF& center)
{
    if (!drawings().contains(symbol)) {
        Glyphs::draw(painter, symbol, pointSize, weight, color, center);
        return;
    }
    // Uniting paths is costly, so each shape is built once per symbol, size and weight. Colour and
    // position are applied while painting and stay out of the key. Entries are not removed, so a
    // size that changes continuously would keep adding to the cache.
    static QHash<QString, QPainterPath> cache;
    const QString key = symbol + QLatin1Char(' ') + QString::number(pointSize) + QLatin1Char(' ')
                        + QString::number(static_cast<int>(weight));
    auto found = cache.constFind(key);
    if (found == cache.constEnd())
        found = cache.insert(key, PanelGlyphs::path(symbol, pointSize, weight));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The shapes are centred on the origin, so moving the origin places them.
    painter.translate(center);
    painter.drawPath(*found);
    painter.restore();
}
