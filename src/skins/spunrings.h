#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

class QImage;
class QPainter;
struct DevicePixels;

// The rings of the spun texture: circles about a centre from radius 2 out to a reach, 1.2 apart,
// each stroked 0.7 wide in a shade from hash01. Some two hundred antialiased circle strokes cost
// half a second on a card-sized body at density 2, so where the painter only scales and moves,
// each device pixel takes its share of every ring it touches directly: the same picture in a few
// milliseconds.
class SpunRings {
public:
    static constexpr double first = 2;
    static constexpr double pitch = 1.2;
    static constexpr double width = 0.7;

    struct Ring {
        double radius;
        QColor color;
    };

    // No rings when reach is 2 or less.
    SpunRings(const QPointF& center, double reach);

    const QList<Ring>& rings() const { return m_rings; }
    // Paints the rings over frame (in the painter's coordinates), within the painter's clip.
    void paint(QPainter& painter, const QRectF& frame) const;
    // The rings over device's pixels, computed pixel by pixel.
    QImage computed(const DevicePixels& device) const;
    // The rings stroked one by one: under a turn or a shear.
    void stroke(QPainter& painter) const;

private:
    QPointF m_center;
    QList<Ring> m_rings;
};
