#pragma once

#include "drawer/controls/rescaling.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

// How a value travels to a new target: a spring (response in seconds, damping fraction) or an
// eased curve over a duration.
struct Motion {
    enum class Curve { spring, easeOut, easeInOut };
    Curve curve = Curve::spring;
    double time = 0.3; // spring response or curve duration
    double damping = 1;

    static Motion spring(double response, double dampingFraction) { return {Curve::spring, response, dampingFraction}; }
    static Motion easeOut(double duration) { return {Curve::easeOut, duration, 1}; }
    static Motion easeInOut(double duration) { return {Curve::easeInOut, duration, 1}; }
};

// A number a view draws from, animated on the shared frame driver. apply is called with every
// new value (usually to repaint); the owner's death stops the animation.
class AnimatedValue {
public:
    AnimatedValue(QObject* owner, double initial, Motion motion, std::function<void(double)> apply);

    double value() const { return m_value; }
    double target() const { return m_target; }
    bool animating() const { return m_running; }

    // Heads for target; without animation it jumps there.
    void set(double target, bool animated = true);
    // The value scales or moves pictures (an item's scale, a fractional position): while it runs,
    // the process counts as rescaling, and caches copy their pictures transformed (see Rescaling).
    void setRescaling(bool rescaling) { m_rescales = rescaling; }

private:
    bool step(double now);
    void show(double value);
    void setRunning(bool running);

    QPointer<QObject> m_owner;
    Motion m_motion;
    std::function<void(double)> m_apply;
    double m_value;
    double m_target;
    double m_velocity = 0;
    double m_from = 0;
    double m_move = 0; // the size of the move a spring makes, which sets when it is at rest
    double m_startTime = -1;
    double m_lastTime = -1;
    bool m_running = false;
    bool m_rescales = false;
    std::optional<Rescaling::Token> m_rescaling;
};
