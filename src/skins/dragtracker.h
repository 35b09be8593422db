#pragma once

#include <QPointF>

// A drag with a minimum distance, fed with the press, the moves and the release of a mouse
// button. The drag starts once the pointer has moved the minimum distance from the press (at the
// press itself for a minimum of 0); every later move is a change; a press that never started a
// drag ends as a click when let go within the minimum distance of where it began.
class DragTracker {
public:
    // Where the skins' drags start, so how far a press may move and still end as a click.
    static constexpr double clickSlop = 3;

    explicit DragTracker(double minimumDistance) : m_minimum(minimumDistance) {}

    enum class End { none, drag, click };

    // Each returns true when the point is a change of a started drag.
    bool press(const QPointF& p);
    bool move(const QPointF& p);
    // What the release ended: a drag, a click, or nothing (no press, or a press let go far off
    // with no move between, which started no drag and is no click either).
    End release(const QPointF& p);
    // Drops a press or a drag without ending it (the item lost the mouse).
    void cancel();

    bool pressed() const { return m_pressed; }
    bool dragging() const { return m_dragging; }
    QPointF start() const { return m_start; }
    QPointF location() const { return m_location; }
    QPointF translation() const { return m_location - m_start; }

private:
    // p is the minimum distance or more from the press.
    bool reaches(const QPointF& p) const;

    double m_minimum;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_start;
    QPointF m_location;
};
