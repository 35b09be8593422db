#include "drawer/controls/animatedvalue.h"

#include "platform/framedriver.h"
#include "platform/mediaclock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// A spring follows the clock however slow its frames come, so it runs for its own time; only a
// stall longer than any spring takes to settle (a suspended machine) counts as this long.
constexpr double maxStep = 2;
constexpr double subStep = 1.0 / 240;
constexpr double restFraction = 3e-3;
// A move of next to nothing still settles to a sensible precision.
constexpr double minMove = 1e-2;

double eased(Motion::Curve curve, double p)
{
    if (curve == Motion::Curve::easeOut)
        return 1 - std::pow(1 - p, 3);
    return p < 0.5 ? 4 * p * p * p : 1 - std::pow(-2 * p + 2, 3) / 2;
}
} // namespace

AnimatedValue::AnimatedValue(QObject* owner, double initial, Motion motion, std::function<void(double)> apply)
    : m_owner(owner)
    , m_motion(motion)
    , m_apply(std::move(apply))
    , m_value(initial)
    , m_target(initial)
{
}

void AnimatedValue::set(double target, bool animated)
{
    if (target == m_target && (m_running || m_value == target))
        return;
    m_target = target;
    if (!animated || !m_owner) {
        setRunning(false);
        m_velocity = 0;
        show(target);
        return;
    }
    const double now = mediaClock();
    m_from = m_value;
    m_startTime = now;
    // A spring turned back mid-way (a press let go) still moves on the scale of its first move.
    m_move = std::max(m_running ? m_move : 0.0, std::abs(target - m_value));
    if (m_running)
        return; // the running animation heads for the new target
    m_lastTime = now;
    setRunning(true);
    FrameDriver::shared().run(m_owner, [this](double t) { return step(t); });
}

bool AnimatedValue::step(double now)
{
    if (!m_running)
        return false;
    if (m_motion.curve == Motion::Curve::spring) {
        const double dt = std::min(now - m_lastTime, maxStep);
        const double omega = 2 * std::numbers::pi / std::max(m_motion.time, 0.01);
        const double stiffness = omega * omega;
        const double damping = 2 * m_motion.damping * omega;
        const int n = std::max(1, static_cast<int>(std::ceil(dt / subStep)));
        const double h = dt / n;
        double x = m_value;
        for (int i = 0; i < n; ++i) {
            m_velocity += (-stiffness * (x - m_target) - damping * m_velocity) * h;
            x += m_velocity * h;
        }
        // At rest once what is left of the move, the way to go and the way the speed would carry
        // it, is within 0.3 % of the move: the jump to the target is then out of sight, and the
        // spring ends with its visible motion rather than on a slow, invisible tail.
        const double left = std::hypot(x - m_target, m_velocity / omega);
        const bool running = left >= restFraction * std::max(m_move, minMove);
        m_lastTime = now;
        setRunning(running);
        show(running ? x : m_target);
    } else {
        const double p = std::clamp((now - m_startTime) / std::max(m_motion.time, 0.01), 0.0, 1.0);
        setRunning(p < 1);
        show(m_from + (m_target - m_from) * eased(m_motion.curve, p));
    }
    if (!m_running)
        m_velocity = 0;
    return m_running;
}

// The last step is shown after the motion stops counting as rescaling: it lands sharp.
void AnimatedValue::setRunning(bool running)
{
    m_running = running;
    if (running && m_rescales && !m_rescaling)
        m_rescaling.emplace();
    else if (!running)
        m_rescaling.reset();
}

void AnimatedValue::show(double value)
{
    m_value = value;
    m_apply(value);
}
