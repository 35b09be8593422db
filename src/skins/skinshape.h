#pragma once

#include <QPainterPath>
#include <QRectF>

class QBrush;
class QPainter;

// The outlines the skins are drawn from: rounded rectangles, circles (the largest that fits the
// frame, centred) and capsules. Insetting keeps the shape concentric.
struct SkinShape {
    enum class Kind { roundedRect, circle, capsule };
    Kind kind = Kind::roundedRect;
    double corner = 0;

    static SkinShape rounded(double corner) { return {Kind::roundedRect, corner}; }
    static SkinShape circle() { return {Kind::circle, 0}; }
    static SkinShape capsule() { return {Kind::capsule, 0}; }

    QPainterPath path(const QRectF& frame) const;
    QPainterPath inset(const QRectF& frame, double by) const;
    // Identifies the outline in a frame of the given size, for caches.
    QString key(const QSizeF& size) const;

    // The stroke that lies wholly inside the outline (of the shape inset by `by`, when given).
    void strokeInside(QPainter& painter, const QRectF& frame, double width, const QBrush& brush, double by = 0) const;
};
