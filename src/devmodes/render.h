#pragma once

#include <QBrush>
#include <QByteArray>
#include <QGraphicsObject>
#include <QPen>
#include <QLinearGradient>
#include <QSizeF>

#include <functional>
#include <initializer_list>

class QImage;

// What the three renderers share: boxes to lay views out in, the off-screen render of a scene and
// PNG data. Files and status lines are in report.h.
namespace Render {

// A box of a fixed size with an optional fill under its children; it may clip them.
class Box final : public QGraphicsObject {
public:
    explicit Box(const QSizeF& size, const QBrush& fill = Qt::NoBrush, QGraphicsItem* parent = nullptr);

    // Adds the view, centred on the box when its layout size is given.
    void centre(QGraphicsItem* view, const QSizeF& layoutSize);
    void setClipsChildren(bool clip);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSizeF m_size;
    QBrush m_fill;
};

// A rectangle stroked along the inside of its edge.
class Outline final : public QGraphicsObject {
public:
    Outline(const QSizeF& size, const QPen& pen, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSizeF m_size;
    QPen m_pen;
};

// Draws the picture rooted at `root` (a box of `size` points at the scene origin, owned from here
// on) with a transparent margin of `pad` points around it, at `scale` pixels per point, into a
// transparent image. Fractional pixel sizes round up.
QImage draw(QGraphicsItem* root, const QSizeF& size, double scale, double pad = 0);

// A square bitmap canvas drawn with the origin at its bottom-left corner and y growing upwards.
QImage canvas(int side, const std::function<void(QPainter&)>& draw);
// In canvas coordinates: the colours evenly spaced from the top of `rect` to its bottom.
QLinearGradient downward(const QRectF& rect, std::initializer_list<QColor> colours);

// Lossless PNG; empty when encoding failed.
QByteArray png(const QImage& image);

} // namespace Render
