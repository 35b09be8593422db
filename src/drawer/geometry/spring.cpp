/*
 * Advances a damped spring by a time step and tells when it has all but stopped near its target.
 */
#include "drawer/geometry/spring.h"

#include <algorithm>
#include <cmath>

Spring::State Spring::step(double x, double v, double target, double dt) const
{
    // A dt of 0.01 takes 5 sub-steps; the minimum of one keeps h from dividing by zero.
    const int n = std::max(1, static_cast<int>(std::ceil(dt * 480)));
    const double h = dt / n;
    for (int i = 0; i < n; ++i) {
        v += (-stiffness * (x - target) - damping * v) * h;
        x += v * h;
    }
    return {x, v};
}

bool Spring::settled(double x, double v, double target)
{
    return std::abs(v) < 6 && std::abs(x - target) < 0.4;
}
