#pragma once

#include "drawer/controls/layercache.h"
#include "drawer/views/dragstart.h"

#include <QGraphicsObject>
#include <functional>

// The round corner grip with a diagonal double arrow; dragging it resizes the card.
class ResizeHandle final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double side = 24;

    explicit ResizeHandle(bool mirrored = false, QGraphicsItem* parent = nullptr);

    // Called on every change of a drag with the screen point where it began.
    std::function<void(QPointF)> onDrag = [](QPointF) {};

    void setMirrored(bool mirrored);
    bool mirrored() const { return m_mirrored; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void paintStill(QPainter& painter) const;

    bool m_mirrored;
    DragStart m_drag;
    LayerCache m_still{LayerCache::Copy::plain};
};
