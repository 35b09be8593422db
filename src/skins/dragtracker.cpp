/*
 * Sorts a press, its moves and its release into drag or click by distance from the press; a
 * started drag stays one.
 */
#include "skins/dragtracker.h"

#include <cmath>

bool DragTracker::press(const QPointF& p)
{
    m_pressed = true;
    m_start = m_location = p;
    m_dragging = m_minimum <= 0;
    return m_dragging;
}

bool DragTracker::move(const QPointF& p)
{
    if (!m_pressed)
        return false;
    m_location = p;
    if (!m_dragging)
        m_dragging = reaches(p);
    return m_dragging;
}

DragTracker::End DragTracker::release(const QPointF& p)
{
    if (!m_pressed)
        return End::none;
    m_location = p;
    // With a minimum of 3 and no drag started, letting go 2 away is a click, 3 away nothing.
    const End end = m_dragging ? End::drag : reaches(p) ? End::none : End::click;
    cancel();
    return end;
}

bool DragTracker::reaches(const QPointF& p) const
{
    const QPointF d = p - m_start;
    return std::hypot(d.x(), d.y()) >= m_minimum;
}

void DragTracker::cancel()
{
    m_pressed = false;
    m_dragging = false;
}
