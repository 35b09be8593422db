#include "shared/noise.h"
#include "sound/sfx.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double twoPi = 2 * std::numbers::pi;

// The noise of the sample at time t, in -1 … 1.
double noiseAt(double t)
{
    return 2 * hash01(static_cast<long long>(44100 * t)) - 1;
}
} // namespace

double SFX::revolverTick(double t)
{
    const double noise = t < 0.0015 ? noiseAt(t) * (1 - t / 0.0015) * 0.8 : 0.0;
    const double u = t - 0.006;
    const double echo = t > 0.006 ? std::exp(-260 * u) * std::sin(twoPi * 2400 * u) * 0.35 : 0.0;
    const double ring = std::exp(-140 * t)
        * (0.5 * std::sin(twoPi * 3300 * t) + 0.3 * std::sin(twoPi * 5100 * t)
           + 0.25 * std::sin(twoPi * 1800 * t))
        * 0.55;
    return (ring + noise + echo) * 0.9;
}

double SFX::keyClunk(double t)
{
    // The falling pitch multiplies t directly rather than integrating a phase.
    const double tone = std::exp(-32 * t) * std::sin(twoPi * (95 + 60 * std::exp(-40 * t)) * t) * 0.75;
    const double u = t - 0.018;
    const double knock = t > 0.018
        ? std::exp(-160 * u) * (0.5 * std::sin(twoPi * 1500 * u) + 0.3 * noiseAt(t)) * 0.6
        : 0.0;
    return tone + knock;
}
