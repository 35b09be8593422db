/*
 * Feeds press, move and release positions to a DragTracker, whose verdict at release decides
 * whether onTap runs.
 */
#include "skins/tapitem.h"

#include <QGraphicsSceneMouseEvent>

TapItem::TapItem(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void TapItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_press.press(event->pos());
    event->accept();
}

void TapItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    m_press.move(event->pos());
}

void TapItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A click can still end just outside the shape, hence the second test.
    if (m_press.release(event->pos()) == DragTracker::End::click && shape().contains(event->pos()))
        onTap();
}
