#pragma once

#include <functional>

class QGraphicsObject;

// The timeline of a turning part: while it turns, the item is repainted on the shared frame
// driver at most 60 times a second, and it paints the angle its spin state reaches at that
// moment. It holds no frame subscription while the part stands still.
class Turning {
public:
    static constexpr double interval = 1.0 / 60;

    explicit Turning(QGraphicsObject* item);

    void setTurning(bool turning);
    bool turning() const { return m_turning; }
    bool subscribed() const { return m_subscribed; }

private:
    bool step(double now);

    QGraphicsObject* m_item;
    bool m_turning = false;
    bool m_subscribed = false;
    double m_lastFrame = 0;
};
