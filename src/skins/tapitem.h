#pragma once

#include "skins/dragtracker.h"

#include <QGraphicsObject>
#include <functional>

// An item that answers a click as a tap gesture does: a press let go over the item's shape, never
// having moved as far as a drag starts and let go nearer than that to where it began, runs onTap.
class TapItem : public QGraphicsObject {
    Q_OBJECT
public:
    explicit TapItem(QGraphicsItem* parent = nullptr);

    std::function<void()> onTap = [] {};

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    DragTracker m_press{DragTracker::clickSlop};
};
