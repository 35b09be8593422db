/*
 * Follows a left-button press through to its release. The press fixes an area in the scene, moves
 * and the release are tested against it, and a release inside it runs trigger(). m_down records
 * whether the button is held with the pointer on it, and showPressed() by default hands the look
 * to the spring in PressStyle, which scales the item.
 */
#include "drawer/controls/pressbutton.h"

#include <QGraphicsSceneMouseEvent>

PressStyle::PressStyle(QGraphicsObject* item)
    : m_scale(item, 1, Motion::spring(0.22, 0.6), [item](double s) { item->setScale(s); })
{
    m_scale.setRescaling(true);
}

void PressStyle::setPressed(bool pressed)
{
    m_pressed = pressed;
    m_scale.set(pressed ? pressedScale : 1);
}

PressButton::PressButton(const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_size(size)
    , m_press(this)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setTransformOriginPoint(boundingRect().center());
}

void PressButton::setSize(const QSizeF& size)
{
    // Comes before m_size changes, while boundingRect() still gives the old area.
    prepareGeometryChange();
    m_size = size;
    setTransformOriginPoint(boundingRect().center());
}

QRectF PressButton::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void PressButton::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressArea = mapToScene(shape());
    m_down = true;
    showPressed(true);
    event->accept();
}

void PressButton::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Like any push button: pressed only while the pointer stays on it.
    const bool inside = m_pressArea.contains(event->scenePos());
    if (inside != m_down) {
        m_down = inside;
        showPressed(inside);
    }
}

void PressButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const bool inside = m_pressArea.contains(event->scenePos());
    // Cleared ahead of trigger(), so an action that hides the button finds no press left to
    // cancel.
    m_down = false;
    showPressed(false);
    if (inside)
        trigger();
}

// Hiding the button ends its grab too. A normal release has cleared the press already.
bool PressButton::sceneEvent(QEvent* event)
{
    if (event->type() == QEvent::UngrabMouse && m_down) {
        m_down = false;
        showPressed(false);
    }
    return QGraphicsObject::sceneEvent(event);
}
