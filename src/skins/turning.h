#pragma once

#include <functional>
#include <optional>

class QGraphicsObject;

// The timeline of a turning part: while it turns, the item is repainted on the shared frame
// driver at most 60 times a second, and it paints the angle its spin state reaches at that
// moment. It holds no frame subscription while the part stands still. A repaint between its
// frames (a key pressed over the part) shows the angle of the last frame, as a timeline does.
class Turning {
public:
    static constexpr double interval = 1.0 / 60;

    explicit Turning(QGraphicsObject* item);

    void setTurning(bool turning);
    bool turning() const { return m_turning; }
    bool subscribed() const { return m_subscribed; }
    // The time a paint shows while turning: read from clock for the first paint since the last
    // frame, or a whole frame after the last reading (a render outside the frame driver); none
    // for a repaint in between, which shows what the last reading showed.
    std::optional<double> frameTime(const std::function<double()>& clock);

private:
    bool step(double now);

    QGraphicsObject* m_item;
    bool m_turning = false;
    bool m_subscribed = false;
    bool m_frameDue = false;
    double m_lastFrame = 0;
    std::optional<double> m_lastRead;
};
