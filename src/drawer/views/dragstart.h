#pragma once

#include <QPointF>
#include <optional>

class QGraphicsSceneMouseEvent;

// A drag with a minimum distance of 3 points in the item's own coordinates. Once past it, every
// move tells the screen point (y up) where the drag began.
class DragStart {
public:
    static constexpr double minDistance = 3;

    void press() { m_started = false; }
    std::optional<QPointF> moved(const QGraphicsSceneMouseEvent& event);

private:
    bool m_started = false;
};
