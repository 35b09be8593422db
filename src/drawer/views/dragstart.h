#pragma once

#include <QPointF>
#include <optional>

class QGraphicsSceneMouseEvent;

// A drag with a minimum distance of 3 points in the item's own coordinates. The first move past
// it tells the screen point (y up) where the drag began, once per press: the view replays the
// last move when it is resized at the drag's end, before the release reaches the item, and that
// must not begin the drag again.
class DragStart {
public:
    static constexpr double minDistance = 3;

    // A press of another button while the item holds the mouse (a drag under way) is no new press.
    void press(const QGraphicsSceneMouseEvent& event);
    std::optional<QPointF> moved(const QGraphicsSceneMouseEvent& event);

private:
    bool m_started = false;
};
