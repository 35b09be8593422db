/*
 * Paints the application icon with plain QPainter calls, back to front, in a square of 1024 units
 * whose origin is the top left corner. Shapes are placed by their offset from the centre, and the
 * helpers turn those offsets into rectangles, paths and colours. Later shapes cover earlier ones,
 * so the order of the calls in paint() is part of the picture.
 */
#include "devmodes/appiconview.h"

#include "drawer/controls/shadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double mid = AppIconView::side / 2;

// A rectangle of the given size centred on the icon, moved by (dx, dy).
QRectF centred(double w, double h, double dx = 0, double dy = 0)
{
    // Turns a centre offset into a top left corner: an 824 square with no offset starts at 512 -
    // 412 = 100 and ends at 924.
    return {mid + dx - w / 2, mid + dy - h / 2, w, h};
}

QColor srgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

QColor grey(double w)
{
    return srgb(w, w, w);
}

void fillRounded(QPainter& p, const QRectF& rect, double radius, const QBrush& brush)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, brush);
}

void fillCircle(QPainter& p, QPointF centre, double diameter, const QColor& colour)
{
    QPainterPath path;
    // addEllipse takes radii, hence the halves.
    path.addEllipse(centre, diameter / 2, diameter / 2);
    p.fillPath(path, colour);
}
} // namespace

AppIconView::AppIconView(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
}

QRectF AppIconView::boundingRect() const
{
    return {0, 0, side, side};
}

void AppIconView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF base = centred(824, 824);
    // The shadow has to come before the body, which covers its inner part.
    Shadow::draw(p, base, 230, srgb(0, 0, 0, 0.3), 20, QPointF(0, 12));
    QLinearGradient amber(base.topLeft(), base.bottomLeft());
    amber.setColorAt(0, srgb(1.0, 0.84, 0.24));
    amber.setColorAt(1, srgb(0.93, 0.55, 0.08));
    fillRounded(p, base, 230, amber);

    fillRounded(p, centred(600, 380), 60, grey(0.1));
    fillRounded(p, centred(520, 300), 30, srgb(1.0, 0.97, 0.9));
    // Its top edge is 512 - 118 - 32 = 362, the same as the cream label's, 512 - 150.
    p.fillRect(centred(520, 64, 0, -118), srgb(0.16, 0.36, 0.72));

    const QRectF window = centred(340, 120, 0, 40);
    fillRounded(p, window, 26, grey(0.12));
    // The reels show only through the window: the big tape pack is taller than it.
    QPainterPath windowShape;
    windowShape.addRoundedRect(window, 26, 26);
    // The clip must not outlast the reels: the tab drawn last lies outside the window and would
    // vanish.
    p.save();
    p.setClipPath(windowShape);
    for (double x : {-100.0, 100.0}) {
        const QPointF centre(mid + x, mid + 40);
        fillCircle(p, centre, x < 0 ? 150 : 96, srgb(0.36, 0.22, 0.12));
        fillCircle(p, centre, 54, Qt::white);
        fillCircle(p, centre, 22, grey(0.12));
    }
    p.restore();

    // Spans x from 907 to 941, so it straddles the body's right edge at 924.
    fillRounded(p, centred(34, 190, 412, 0), 17, srgb(1, 1, 1, 0.95));
}
