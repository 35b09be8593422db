/*
 * Turns a shape into a path, a cache key or a stroke inside its outline, with path and
 * strokeInside both built on inset.
 */
#include "skins/skinshape.h"

#include <QPainter>
#include <algorithm>

QPainterPath SkinShape::path(const QRectF& frame) const
{
    return inset(frame, 0);
}

QPainterPath SkinShape::inset(const QRectF& frame, double by) const
{
    QPainterPath p;
    QRectF r = frame.adjusted(by, by, -by, -by);
    // An inset that uses up the frame gives an empty path.
    if (r.width() <= 0 || r.height() <= 0)
        return p;
    switch (kind) {
    case Kind::circle: {
        const double side = std::min(r.width(), r.height());
        p.addEllipse(QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side));
        break;
    }
    case Kind::capsule: {
        const double radius = std::min(r.width(), r.height()) / 2;
        p.addRoundedRect(r, radius, radius);
        break;
    }
    case Kind::roundedRect: {
        // A corner of 12 inset by 4 gets radius 8; an inset past the corner gives square corners.
        const double radius = std::clamp(corner - by, 0.0, std::min(r.width(), r.height()) / 2);
        p.addRoundedRect(r, radius, radius);
        break;
    }
    }
    return p;
}

QString SkinShape::key(const QSizeF& size) const
{
    return QStringLiteral("%1/%2/%3x%4").arg(int(kind)).arg(corner).arg(size.width()).arg(size.height());
}

void SkinShape::strokeInside(QPainter& painter, const QRectF& frame, double width, const QBrush& brush, double by) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(brush, width));
    // A pen straddles its path, so with width 2 and by 0 the path runs 1 in and the stroke's outer
    // edge meets the outline.
    painter.drawPath(inset(frame, by + width / 2));
    painter.restore();
}
