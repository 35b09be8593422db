/*
 * Builds left-button events by hand and delivers them synchronously, so the handlers have run when
 * a call returns. A gesture starts with press, which sets the down point that later events carry.
 */
#include "scenemouse.h"

#include "drawer/controls/pressbutton.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

void SceneMouse::send(int type, const QPointF& at)
{
    QGraphicsSceneMouseEvent e(static_cast<QEvent::Type>(type));
    e.setScenePos(at);
    e.setScreenPos(at.toPoint());
    e.setLastScenePos(m_last);
    e.setLastScreenPos(m_last.toPoint());
    e.setButtonDownScenePos(Qt::LeftButton, m_down);
    e.setButtonDownScreenPos(Qt::LeftButton, m_down.toPoint());
    // A move is caused by no button; the held one shows in buttons() alone.
    if (type != QEvent::GraphicsSceneMouseMove)
        e.setButton(Qt::LeftButton);
    // The state after the event: a release leaves nothing held.
    e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    e.setAccepted(false);
    QCoreApplication::sendEvent(&m_scene, &e);
    // Updated after delivery, so a handler sees the previous position as the last one.
    m_last = at;
}

void SceneMouse::press(const QPointF& at)
{
    // Set before sending, so the press itself reports no travel.
    m_down = m_last = at;
    m_pressed = true;
    send(QEvent::GraphicsSceneMousePress, at);
}

void SceneMouse::move(const QPointF& at)
{
    send(QEvent::GraphicsSceneMouseMove, at);
}

void SceneMouse::release(const QPointF& at)
{
    send(QEvent::GraphicsSceneMouseRelease, at);
    m_pressed = false;
}

void SceneMouse::click(const QPointF& at)
{
    press(at);
    release(at);
}

void holdDown(QGraphicsScene& scene, PressButton& key)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setPos(key.shape().boundingRect().center());
    scene.sendEvent(&key, &press);
}
