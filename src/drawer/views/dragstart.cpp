/*
 * Reports a drag once per left press, when the pointer is first 3 points or more away. Without
 * press() beforehand, a second drag would go unreported.
 */
#include "drawer/views/dragstart.h"

#include "drawer/geometry/screenspace.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>

void DragStart::press(const QGraphicsSceneMouseEvent& event)
{
    if (event.button() == Qt::LeftButton)
        m_started = false;
}

std::optional<QPointF> DragStart::moved(const QGraphicsSceneMouseEvent& event)
{
    if (m_started || QLineF(event.buttonDownPos(Qt::LeftButton), event.pos()).length() < minDistance)
        return std::nullopt;
    m_started = true;
    return ScreenSpace::fromQt(QPointF(event.buttonDownScreenPos(Qt::LeftButton)));
}
