#include "motiontiming.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MotionTiming {

namespace {
// A unit move of the spring, from rest, in fine steps for 5 s at most: after each, step is told
// where it is, its speed over the spring's angular frequency and the time, and says whether to stop.
template <class Step>
void unitMove(double response, double dampingFraction, Step step)
{
    const double omega = 2 * std::numbers::pi / response;
    const double stiffness = omega * omega;
    const double damping = 2 * dampingFraction * omega;
    constexpr double h = 1e-4;
    double x = 0;
    double v = 0;
    for (double t = h; t < 5 + h; t += h) {
        v += (-stiffness * (x - 1) - damping * v) * h;
        x += v * h;
        if (step(x, v / omega, t))
            return;
    }
}

// The time from which a unit move stays within `within` of its target, or, with `speedToo`, the
// first time what is left of the move counting the way its speed would carry it is within.
double settled(double response, double dampingFraction, double within, bool speedToo = false)
{
    double settledSince = -1;
    unitMove(response, dampingFraction, [&](double x, double speed, double t) {
        if (speedToo) {
            if (std::hypot(x - 1, speed) >= within)
                return false;
            settledSince = t;
            return true;
        }
        if (std::abs(x - 1) >= within)
            settledSince = -1;
        else if (settledSince < 0)
            settledSince = t;
        return false;
    });
    return settledSince;
}
} // namespace

Span spring(double response, double dampingFraction)
{
    // A spring at rest once what is left of its move would not show, 0.3 % of it counting its
    // speed, may stop a little after it stays within 0.1 %: a well damped one's last swing is slow.
    const double within = settled(response, dampingFraction, 1e-3);
    const double rests = settled(response, dampingFraction, 3e-3, true);
    return {settled(response, dampingFraction, 1e-2), std::max(within, rests)};
}

double firstReach(double response, double dampingFraction)
{
    double reached = 5;
    unitMove(response, dampingFraction, [&reached](double x, double, double t) {
        reached = t;
        return x >= 1;
    });
    return reached;
}

double drawerSpring(double reveal, double target, double travel)
{
    constexpr double stiffness = 380;
    constexpr double damping = 27;
    constexpr double overshoot = 44;
    constexpr double dt = 1.0 / 120;
    constexpr int subSteps = 4;
    double x = reveal;
    double v = 0;
    long shown = std::lround(reveal);
    int lastMove = 0;
    for (int ticks = 1; ticks <= 1200; ++ticks) {
        double free = x;
        for (int i = 0; i < subSteps; ++i) {
            v += (-stiffness * (free - target) - damping * v) * dt / subSteps;
            free += v * dt / subSteps;
        }
        x = std::clamp(free, 0.0, travel + overshoot);
        const bool settled = std::abs(v) < 6 && std::abs(free - target) < 0.4;
        if (settled)
            x = target;
        if (std::lround(x) != shown) {
            shown = std::lround(x);
            lastMove = ticks;
        }
        if (settled)
            break;
    }
    return lastMove * dt;
}
} // namespace MotionTiming
