/*
 * Turns a symbol name into a filled outline and paints it. The name picks a drawing from one
 * table, which is given the size as the side of its box and a stroke width derived from size and
 * weight; x grows rightwards and y downwards. path() builds an outline afresh, while bounds() and
 * draw() share the outlines kept for their thread. draw() also keeps rendered pictures per colour
 * and device transform, and fills the outline directly when the painter's composition mode is not
 * the usual one.
 */
#include "drawer/controls/glyphs.h"

#include "drawer/controls/fonttable.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/recentcache.h"
#include "drawer/controls/rescaling.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>
#include <functional>
#include <numbers>

namespace Glyphs {
namespace {
// Each drawing works in a box of side s centred on (0, 0); w is the stroke width of the weight.
using Drawing = std::function<QPainterPath(double s, double w)>;

// Widths are a fraction of the size, so a symbol keeps its proportions when scaled: s = 20 gives
// 1.5 at regular and 2 at semibold.
double strokeWidth(double s, Weight weight)
{
    switch (weight) {
    case Weight::light: return s * 0.055;
    case Weight::regular: return s * 0.075;
    case Weight::medium: return s * 0.085;
    case Weight::semibold: return s * 0.1;
    case Weight::bold: return s * 0.12;
    }
    // Reached only by a value outside the enumerators, which is treated as regular.
    return s * 0.075;
}

QPainterPath stroked(const QPainterPath& line, double w)
{
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The result is the area the pen would cover, so drawings can unite, subtract and fill it
    // without a pen. Simplifying merges overlaps, which the odd-even fill rule would otherwise
    // turn into holes.
    return stroker.createStroke(line).simplified();
}

// A filled polygon with its corners softened by half a stroke.
QPainterPath rounded(const QPolygonF& polygon, double w)
{
    QPainterPath path;
    path.addPolygon(polygon);
    // Closing gives the first corner a round join like the others, in place of two line ends.
    path.closeSubpath();
    // The stroke is centred on the edge, so the shape grows by 0.3 w all round: 0.6 units for w =
    // 2.
    return path.united(stroked(path, w * 0.6));
}

// Needs at least one point, as the first is read before the loop. The line stays open; a caller
// that wants a closed shape closes it.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it)
        path.lineTo(*it);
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
    // Half the stroke lies outside the radius: at regular weight the ring reaches 0.46 s + 0.0375
    // s = 0.4975 s, at bold 0.52 s, just past the box.
    QPainterPath ring = stroked(circle(0.46 * s), w);
    QPainterPath needle;
    needle.addPolygon(QPolygonF({{0.22 * s, -0.22 * s}, {0.06 * s, 0.06 * s}, {-0.22 * s, 0.22 * s},
                                 {-0.06 * s, -0.06 * s}, {0.22 * s, -0.22 * s}}));
    return ring.united(needle);
}

QPainterPath magnifier(double s, double w)
{
    const QPointF c(-0.1 * s, -0.1 * s);
    // The handle starts 0.22 s right of and below the lens centre, about 0.311 s away, which is
    // inside the ring's stroke, so the two join without a gap.
    return stroked(circle(0.3 * s, c), w).united(stroked(polyline({{0.12 * s, 0.12 * s}, {0.42 * s, 0.42 * s}}), w * 1.4));
}

QPainterPath wifiAlert(double s, double w)
{
    QPainterPath arcs;
    const QPointF base(-0.12 * s, 0.34 * s);
    for (double r : {0.2, 0.42, 0.64}) {
        QPainterPath arc;
        const QRectF box(base.x() - r * s, base.y() - r * s, 2 * r * s, 2 * r * s);
        // Moving to the arc's start first keeps arcTo() from adding a straight line to it. Angles
        // run counter-clockwise from three o'clock, so 50 to 130 degrees is an arc centred on
        // straight up.
        arc.arcMoveTo(box, 50);
        arc.arcTo(box, 50, 80);
        arcs.addPath(stroked(arc, w));
    }
    QPainterPath p = arcs.united(circle(0.06 * s, base));
    p = p.united(stroked(polyline({{0.42 * s, -0.22 * s}, {0.42 * s, 0.16 * s}}), w * 1.2));
    return p.united(circle(w * 0.7, QPointF(0.42 * s, 0.34 * s)));
}

QPainterPath stack(double s, double w)
{
    QPainterPath front;
    front.addRoundedRect(QRectF(-0.42 * s, -0.14 * s, 0.84 * s, 0.58 * s), 0.08 * s, 0.08 * s);
    QPainterPath p = stroked(front, w);
    p = p.united(stroked(polyline({{-0.34 * s, -0.26 * s}, {0.34 * s, -0.26 * s}}), w));
    return p.united(stroked(polyline({{-0.26 * s, -0.38 * s}, {0.26 * s, -0.38 * s}}), w));
}

QPainterPath triangleAlert(double s, double w)
{
    QPainterPath outline = polyline({{0, -0.44 * s}, {0.48 * s, 0.38 * s}, {-0.48 * s, 0.38 * s}});
    outline.closeSubpath();
    QPainterPath p = stroked(outline, w);
    p = p.united(stroked(polyline({{0, -0.12 * s}, {0, 0.12 * s}}), w * 1.2));
    return p.united(circle(w * 0.7, QPointF(0, 0.25 * s)));
}

QPainterPath chevronLeft(double s, double w)
{
    return stroked(polyline({{0.12 * s, -0.4 * s}, {-0.16 * s, 0}, {0.12 * s, 0.4 * s}}), w * 1.3);
}

QPainterPath xmarkCircle(double s, double w)
{
    QPainterPath cross = stroked(polyline({{-0.16 * s, -0.16 * s}, {0.16 * s, 0.16 * s}}), w * 1.2)
                             .united(stroked(polyline({{0.16 * s, -0.16 * s}, {-0.16 * s, 0.16 * s}}), w * 1.2));
    // The cross is cut out of the disc, so whatever lies behind the symbol shows through it.
    return circle(0.46 * s).subtracted(cross);
}

QPainterPath heartOutline(double s)
{
    // Six curves run clockwise from the bottom tip, up the left side to the notch at (0, -0.28 s)
    // and down the right. The last three mirror the first three in reverse order, so a changed
    // control point needs the same change in its partner.
    QPainterPath heart;
    heart.moveTo(0, 0.42 * s);
    heart.cubicTo(-0.2 * s, 0.27 * s, -0.5 * s, 0.08 * s, -0.5 * s, -0.16 * s);
    heart.cubicTo(-0.5 * s, -0.34 * s, -0.37 * s, -0.44 * s, -0.24 * s, -0.44 * s);
    heart.cubicTo(-0.12 * s, -0.44 * s, -0.04 * s, -0.37 * s, 0, -0.28 * s);
    heart.cubicTo(0.04 * s, -0.37 * s, 0.12 * s, -0.44 * s, 0.24 * s, -0.44 * s);
    heart.cubicTo(0.37 * s, -0.44 * s, 0.5 * s, -0.34 * s, 0.5 * s, -0.16 * s);
    heart.cubicTo(0.5 * s, 0.08 * s, 0.2 * s, 0.27 * s, 0, 0.42 * s);
    heart.closeSubpath();
    return heart;
}

QPainterPath twinTriangles(double s, double w, double direction)
{
    const double h = 0.3 * s;
    QPainterPath path;
    // Only the sign of direction counts here. For +1 the triangles run from -0.46 s to 0 and from
    // 0 to 0.46 s; for -1 each swaps its tip and back within the same span. Rounding makes them
    // overlap at the middle, hence the union.
    for (double x0 : {-0.46 * s, 0.0}) {
        const double tip = direction > 0 ? x0 + 0.46 * s : x0;
        const double back = direction > 0 ? x0 : x0 + 0.46 * s;
        path = path.united(rounded(QPolygonF({{back, -h}, {tip, 0}, {back, h}}), w));
    }
    return path;
}

QPainterPath person(double s, double w, bool filled)
{
    QPainterPath head;
    head.addEllipse(QPointF(0, -0.1 * s), 0.17 * s, 0.17 * s);
    QPainterPath body;
    body.addEllipse(QPointF(0, 0.42 * s), 0.33 * s, 0.2 * s);
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 0.5 * s, 0.5 * s);
    // The body's ellipse reaches down to 0.62 s, so it is cropped to the circle of radius 0.5 s.
    // Head and body stay apart, ending at 0.07 s and starting at 0.22 s.
    QPainterPath figure = head.united(body.intersected(circle));
    return filled ? figure : stroked(head, w).united(stroked(body.intersected(circle), w));
}

QPainterPath musicNote(double s, double w, const QPointF& at)
{
    QPainterPath note;
    QPainterPath headShape;
    headShape.addEllipse(QPointF(0, 0), 0.17 * s, 0.12 * s);
    // The head is tilted about its own centre first and then moved to at; the transform's last
    // operation applies first. The negative angle raises its right side, where the stem stands.
    note.addPath(QTransform().translate(at.x(), at.y()).rotate(-20).map(headShape));
    const double stemX = at.x() + 0.145 * s;
    note.addRect(QRectF(stemX - w / 2, at.y() - 0.78 * s, w, 0.78 * s));
    QPainterPath flag;
    flag.moveTo(stemX, at.y() - 0.78 * s);
    flag.cubicTo(stemX + 0.1 * s, at.y() - 0.66 * s, stemX + 0.32 * s, at.y() - 0.6 * s, stemX + 0.3 * s,
                 at.y() - 0.38 * s);
    note.addPath(stroked(flag, w * 1.2));
    // Head, stem and flag overlap, and simplifying merges them so that no overlap is left
    // unfilled.
    return note.simplified();
}

QPainterPath speaker(double s, double w, double left)
{
    // The shape is 0.34 s wide from left, so a left of -0.17 s centres it, while the variants with
    // waves start further left to make room.
    return rounded(QPolygonF({{left, -0.12 * s},
                              {left + 0.14 * s, -0.12 * s},
                              {left + 0.34 * s, -0.32 * s},
                              {left + 0.34 * s, 0.32 * s},
                              {left + 0.14 * s, 0.12 * s},
                              {left, 0.12 * s}}),
                   w);
}

// The speaker with count sound waves about (x, 0), step apart.
QPainterPath speakerWaves(double s, double w, double left, double x, double step, int count)
{
    // A count of 0 leaves the bare speaker. With step 0.13 s and count 3 the radii are 0.13 s,
    // 0.26 s and 0.39 s; about x = -0.1 s the outermost wave's centre line reaches 0.29 s.
    QPainterPath p = speaker(s, w, left);
    for (int i = 1; i <= count; ++i) {
        const double r = step * i;
        const QRectF box(x - r, -r, 2 * r, 2 * r);
        QPainterPath arc;
        arc.arcMoveTo(box, -50);
        arc.arcTo(box, -50, 100);
        p = p.united(stroked(arc, w));
    }
    return p;
}

QPainterPath chevron(double s, double w, double direction)
{
    // A positive direction puts the tip on the left, the reverse of barredTriangle() and
    // twinTriangles(): +1 gives a tip at -0.13 s.
    const double x = 0.13 * s * direction;
    return stroked(polyline({{x, -0.42 * s}, {-x, 0}, {x, 0.42 * s}}), w);
}

// A solid triangle pointing along direction (+1 right, −1 left) with a bar at its tip.
QPainterPath barredTriangle(double s, double w, double direction)
{
    // Direction scales the triangle as well as turning it, so it must be exactly 1 or -1.
    const double d = direction;
    QPainterPath p = rounded(QPolygonF({{-0.3 * s * d, -0.36 * s}, {0.2 * s * d, 0}, {-0.3 * s * d, 0.36 * s}}), w);
    const double bar = 0.12 * s;
    // The rectangle is given by its left edge, so the mirrored bar also steps back by its own
    // width: it spans 0.24 s to 0.36 s, or -0.36 s to -0.24 s. The rounded tip stays clear of it
    // even at bold, reaching 0.2 s + 0.036 s.
    const double x = d > 0 ? 0.24 * s : -0.24 * s - bar;
    p.addRoundedRect(QRectF(x, -0.36 * s, bar, 0.72 * s), 0.03 * s, 0.03 * s);
    return p.simplified();
}

// A solid triangle pointing up, turned clockwise by degrees.
QPainterPath arrowTriangle(double s, double w, double degrees)
{
    const QPainterPath up = rounded(QPolygonF({{0, -0.36 * s}, {0.4 * s, 0.3 * s}, {-0.4 * s, 0.3 * s}}), w);
    // The turn is about (0, 0), not the triangle's middle, so its slight offset towards the tip
    // turns with it.
    return QTransform().rotate(degrees).map(up);
}

const QHash<QString, Drawing>& drawings()
{
    // Built once, on the first call from any thread, and only read afterwards, so threads can
    // share it without a lock.
    static const QHash<QString, Drawing> table = {
        {"play.fill",
         [](double s, double w) { return rounded(QPolygonF({{-0.3 * s, -0.4 * s}, {0.4 * s, 0}, {-0.3 * s, 0.4 * s}}), w); }},
        {"pause.fill",
         [](double s, double) {
             QPainterPath p;
             p.addRoundedRect(QRectF(-0.3 * s, -0.38 * s, 0.2 * s, 0.76 * s), 0.04 * s, 0.04 * s);
             p.addRoundedRect(QRectF(0.1 * s, -0.38 * s, 0.2 * s, 0.76 * s), 0.04 * s, 0.04 * s);
             return p;
         }},
        {"stop.fill",
         [](double s, double) {
             QPainterPath p;
             p.addRoundedRect(QRectF(-0.34 * s, -0.34 * s, 0.68 * s, 0.68 * s), 0.06 * s, 0.06 * s);
             return p;
         }},
        // A triangle against a bar: to the start or the end of the track.
        {"backward.end.alt.fill", [](double s, double w) { return barredTriangle(s, w, -1); }},
        {"forward.end.alt.fill", [](double s, double w) { return barredTriangle(s, w, 1); }},
        {"backward.fill", [](double s, double w) { return twinTriangles(s, w, -1); }},
        {"forward.fill", [](double s, double w) { return twinTriangles(s, w, 1); }},
        {"heart.fill", [](double s, double) { return heartOutline(s); }},
        {"heart", [](double s, double w) { return stroked(heartOutline(s), w); }},
        {"person.crop.circle.fill",
         [](double s, double w) {
             QPainterPath circle;
             circle.addEllipse(QPointF(0, 0), 0.5 * s, 0.5 * s);
             return circle.subtracted(person(s, w, true));
         }},
        {"person.crop.circle.badge.questionmark",
         [](double s, double w) {
             QPainterPath ring;
             ring.addEllipse(QPointF(-0.06 * s, -0.06 * s), 0.44 * s, 0.44 * s);
             // Points are scaled first and then shifted. The person's circle of 0.5 s thereby
             // becomes 0.44 s, exactly the ring around it.
             const QTransform shift = QTransform().translate(-0.06 * s, -0.06 * s).scale(0.88, 0.88);
             QPainterPath figure = stroked(ring, w).united(shift.map(person(s, w, false)));
             QPainterPath badge;
             const QPointF c(0.3 * s, 0.3 * s);
             badge.addEllipse(c, 0.2 * s, 0.2 * s);
             QPainterPath cut;
             // The hole is wider than the badge by 1.5 w, which leaves a clear band between them:
             // for s = 20 and w = 1.5 the badge has radius 4 and the hole 6.25.
             cut.addEllipse(c, 0.2 * s + w * 1.5, 0.2 * s + w * 1.5);
             // A whole size, so the font as loaded is the size drawn.
             const FontTable::Font font = FontTable::font(std::max(1, static_cast<int>(0.3 * s)), QFont::Bold);
             QPainterPath mark;
             mark.addText(0, 0, font.loaded(), QStringLiteral("?"));
             // Text is placed by its baseline, so the mark is centred by its actual outline.
             mark.translate(c - mark.boundingRect().center());
             // The hole must be cut before the badge is added, or it would remove the badge too.
             return figure.subtracted(cut).united(badge.subtracted(mark));
         }},
        {"safari", safari},
        {"magnifyingglass", magnifier},
        {"wifi.exclamationmark", wifiAlert},
        {"square.stack", stack},
        {"exclamationmark.triangle", triangleAlert},
        {"chevron.left", chevronLeft},
        {"xmark.circle.fill", xmarkCircle},
        {"music.note", [](double s, double w) { return musicNote(s, w, QPointF(-0.1 * s, 0.32 * s)); }},
        {"music.note.list",
         [](double s, double w) {
             QPainterPath lines;
             for (double y : {-0.3, -0.08, 0.14})
                 lines.addPath(stroked(polyline({{-0.46 * s, y * s}, {0.0 * s, y * s}}), w));
             // The note is sized for a box of 0.7 s but given the full w, so its stem is as thick
             // as the lines.
             QPainterPath note = musicNote(s * 0.7, w, QPointF(0.2 * s, 0.32 * s));
             return lines.united(note);
         }},
        {"speaker.fill", [](double s, double w) { return speaker(s, w, -0.17 * s); }},
        {"speaker.wave.3.fill", [](double s, double w) { return speakerWaves(s, w, -0.5 * s, -0.1 * s, 0.13 * s, 3); }},
        {"backward.forward",
         [](double s, double w) {
             // A pair of opposed double arrows: seeking either way.
             const QTransform left = QTransform().translate(-0.27 * s, 0).scale(0.56, 0.9);
             // Each pair, 0.92 s wide, shrinks to about 0.52 s and moves 0.27 s sideways, so the
             // two sit back to back around the middle.
             const QTransform right = QTransform().translate(0.27 * s, 0).scale(0.56, 0.9);
             return left.map(twinTriangles(s, w, -1)).united(right.map(twinTriangles(s, w, 1)));
         }},
        {"speaker.wave.2.fill", [](double s, double w) { return speakerWaves(s, w, -0.46 * s, -0.08 * s, 0.16 * s, 2); }},
        {"battery.100",
         [](double s, double w) {
             // The shell with its stroke is wider than s, so a layout should take the width from
             // bounds() and not from the point size.
             QPainterPath shell;
             shell.addRoundedRect(QRectF(-0.62 * s, -0.26 * s, 1.12 * s, 0.52 * s), 0.12 * s, 0.12 * s);
             QPainterPath p = stroked(shell, w);
             p.addRoundedRect(QRectF(-0.53 * s, -0.17 * s, 0.94 * s, 0.34 * s), 0.06 * s, 0.06 * s);
             p.addRoundedRect(QRectF(0.55 * s, -0.1 * s, 0.08 * s, 0.2 * s), 0.03 * s, 0.03 * s);
             return p.simplified();
         }},
        {"arrowtriangle.up.fill", [](double s, double w) { return arrowTriangle(s, w, 0); }},
        {"arrowtriangle.right.fill", [](double s, double w) { return arrowTriangle(s, w, 90); }},
        {"arrowtriangle.down.fill", [](double s, double w) { return arrowTriangle(s, w, 180); }},
        {"arrowtriangle.left.fill", [](double s, double w) { return arrowTriangle(s, w, 270); }},
        {"list.bullet",
         [](double s, double w) {
             QPainterPath p;
             for (double y : {-0.3, 0.0, 0.3}) {
                 p.addPath(circle(0.07 * s, QPointF(-0.38 * s, y * s)));
                 p.addPath(stroked(polyline({{-0.18 * s, y * s}, {0.44 * s, y * s}}), w));
             }
             return p.simplified();
         }},
        {"chevron.compact.left", [](double s, double w) { return chevron(s, w, 1); }},
        {"chevron.compact.right", [](double s, double w) { return chevron(s, w, -1); }},
        {"arrow.up.left.and.arrow.down.right",
         [](double s, double w) {
             // Here a is the outer corner, b the shaft's inner end and head the length of an
             // arrowhead's arm. The shafts stop at -0.1 s and 0.1 s, leaving the middle open.
             const double a = 0.4 * s, b = 0.1 * s, head = 0.26 * s;
             QPainterPath p = stroked(polyline({{-a, -a}, {-b, -b}}), w);
             p = p.united(stroked(polyline({{-a, -a + head}, {-a, -a}, {-a + head, -a}}), w));
             p = p.united(stroked(polyline({{a, a}, {b, b}}), w));
             return p.united(stroked(polyline({{a, a - head}, {a, a}, {a - head, a}}), w));
         }},
    };
    return table;
}
} // namespace

bool known(const QString& symbol)
{
    return drawings().contains(symbol);
}

QPainterPath path(const QString& symbol, double pointSize, Weight weight)
{
    const auto found = drawings().constFind(symbol);
    if (found == drawings().constEnd())
        return {};
    // Nothing is kept here: each call runs the drawing again, unlike bounds() and draw().
    return (*found)(pointSize, strokeWidth(pointSize, weight));
}

namespace {
// Drawing the same symbols every frame: keep each outline once.
const QPainterPath& cached(const QString& symbol, double pointSize, Weight weight)
{
    // The returned reference points into this table. Another call on the same thread may insert
    // and move the entries, so use it before calling again.
    thread_local QHash<QString, QPainterPath> cache; // per thread: small, and no lock mid-frame
    // The key for a regular heart at 20 is "heart 20 1". Numbers are written with six significant
    // digits, so sizes that differ only beyond those share an outline.
    const QString key = symbol + QLatin1Char(' ') + QString::number(pointSize) + QLatin1Char(' ')
                        + QString::number(static_cast<int>(weight));
    auto found = cache.constFind(key);
    if (found == cache.constEnd())
        found = cache.insert(key, path(symbol, pointSize, weight));
    return *found;
}

// A symbol's picture: what it shows and where it falls on the device, less whole pixels.
struct Sprite {
    // Only the fraction of the position is kept, so a symbol moved by whole pixels finds the same
    // picture: 12.25 gives 0.25, and -3.25 gives 0.75.
    Sprite(const QString& symbol, double pointSize, Weight weight, const QColor& color, const QTransform& device)
        : symbol(symbol), pointSize(pointSize), weight(int(weight)), color(color.rgba()), m11(device.m11()),
          m12(device.m12()), m21(device.m21()), m22(device.m22()), dx(device.dx() - std::floor(device.dx())),
          dy(device.dy() - std::floor(device.dy()))
    {
    }
    bool operator==(const Sprite&) const = default;

    // How far apart two pictures of one symbol lie; negative for different symbols.
    double distance(const Sprite& o) const
    {
        // A picture can be stretched but not recoloured or given another weight, so these must
        // match exactly. A new field that changes the look belongs in this test too.
        if (symbol != o.symbol || pointSize != o.pointSize || weight != o.weight || color != o.color)
            return -1;
        // Scale and position differences simply add up: scales of 2 and 2.1 on both axes with dx
        // 0.25 and 0.75 lie 0.1 + 0.1 + 0.5 = 0.7 apart.
        return std::abs(m11 - o.m11) + std::abs(m12 - o.m12) + std::abs(m21 - o.m21) + std::abs(m22 - o.m22)
            + std::abs(dx - o.dx) + std::abs(dy - o.dy);
    }

    QString symbol;
    double pointSize;
    int weight;
    QRgb color;
    double m11, m12, m21, m22, dx, dy;
};

size_t qHash(const Sprite& k, size_t seed = 0)
{
    return qHashMulti(seed, k.symbol, k.pointSize, k.weight, k.color, k.m11, k.m12, k.m21, k.m22, k.dx, k.dy);
}
} // namespace

QRectF bounds(const QString& symbol, double pointSize, Weight weight)
{
    // An unknown symbol gives an empty rectangle. The outline stays cached for a later draw() with
    // the same arguments on this thread.
    return cached(symbol, pointSize, weight).boundingRect();
}

void draw(QPainter& painter, const QString& symbol, double pointSize, Weight weight, const QColor& color,
          const QPointF& center)
{
    const QPainterPath& found = cached(symbol, pointSize, weight);
    if (found.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Must precede reading the device transform below, so that the position within a pixel is that
    // of the symbol's centre.
    painter.translate(center);
    // A picture is copied as a rectangle, and in another mode its clear pixels could alter what
    // surrounds the outline; CompositionMode_Source, for one, would blank it.
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        painter.drawPath(found);
        painter.restore();
        return;
    }
    // Filling an outline at a high pixel density costs a rasterisation and thread hand-offs in
    // Qt's fills on every frame: each symbol is kept as a picture per colour and device
    // position within a pixel, and copied. While a motion rescales pictures, the symbol's picture
    // nearest in scale and position is stretched instead of drawing a new one.
    thread_local RecentCache<Sprite, LayerCache> sprites(512);
    const Sprite wanted(symbol, pointSize, weight, color, painter.deviceTransform());
    LayerCache* sprite = sprites.find(wanted);
    // The picture found shares symbol, size, weight and colour with the wanted one, so the key and
    // rectangle below match it too. LayerCache::paint() then sees a fresh picture at another scale
    // and stretches it.
    if (!sprite && Rescaling::shared().active())
        sprite = sprites.nearest([&wanted](const Sprite& other) { return wanted.distance(other); });
    // A new entry holds no picture yet; paint() below draws it.
    if (!sprite)
        sprite = &sprites.insert(wanted, LayerCache(LayerCache::Copy::plain));
    const LayerCache::Key key = LayerCache::key(symbol, pointSize, int(weight), color.rgba());
    // One unit of margin keeps the antialiased edge from being cut off.
    const QRectF around = found.boundingRect().adjusted(-1, -1, 1, 1);
    sprite->paint(painter, around, key, [&found, &color](QPainter& p) {
        // This usually runs on a painter of the picture's own, which has none of the state set
        // above, so it is set again.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(found);
    });
    painter.restore();
}
} // namespace Glyphs
