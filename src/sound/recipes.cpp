#include "shared/noise.h"
#include "sound/phasor.h"
#include "sound/sfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double twoPi = 2 * std::numbers::pi;

// The noise of the sample at time t, in -1 … 1.
double noiseAt(double t)
{
    return 2 * hash01(static_cast<long long>(44100 * t)) - 1;
}

// The first sample index whose time is past the given one, as t > start decides it.
std::size_t firstAfter(double start, double rate)
{
    std::size_t i = static_cast<std::size_t>(std::max(0.0, std::floor(start * rate)));
    while (i > 0 && static_cast<double>(i - 1) / rate > start)
        --i;
    while (!(static_cast<double>(i) / rate > start))
        ++i;
    return i;
}

// An oscillator and its decay starting at the sample after `start` seconds.
struct Partial {
    Partial(double start, double frequency, double decayRate, double rate, std::size_t first)
        : tone(twoPi * frequency * (static_cast<double>(first) / rate - start), twoPi * frequency / rate)
        , decay(std::exp(-decayRate * (static_cast<double>(first) / rate - start)), std::exp(-decayRate / rate))
    {
    }
    Synth::Oscillator tone;
    Synth::Decay decay;
    void next()
    {
        tone.next();
        decay.next();
    }
};

float clamped(double v)
{
    return static_cast<float>(std::clamp(v, -1.0, 1.0));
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

// revolverTick() sample after sample.
std::vector<float> SFX::tickSamples(std::size_t frames, double gain)
{
    std::vector<float> out(frames);
    Synth::Oscillator a(0, twoPi * 3300 / rate), b(0, twoPi * 5100 / rate), c(0, twoPi * 1800 / rate);
    Synth::Decay ring(1, std::exp(-140 / rate));
    const std::size_t echoFrom = firstAfter(0.006, rate);
    Partial echo(0.006, 2400, 260, rate, echoFrom);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = ring.value() * (0.5 * a.sin() + 0.3 * b.sin() + 0.25 * c.sin()) * 0.55;
        if (t < 0.0015)
            v += noiseAt(t) * (1 - t / 0.0015) * 0.8;
        if (i >= echoFrom) {
            v += echo.decay.value() * echo.tone.sin() * 0.35;
            echo.next();
        }
        out[i] = clamped(v * 0.9 * gain);
        a.next();
        b.next();
        c.next();
        ring.next();
    }
    return out;
}

// keyClunk() sample after sample. The tone's phase 2π(95 t + 60 t e^(-40 t)) is split into a
// steady turn and a gliding part, turned by its small change from sample to sample.
std::vector<float> SFX::clunkSamples(std::size_t frames, double gain)
{
    std::vector<float> out(frames);
    Synth::Oscillator steady(0, twoPi * 95 / rate);
    Synth::Phasor glide;
    Synth::Decay body(1, std::exp(-32 / rate)), fall(1, std::exp(-40 / rate));
    double glideAngle = 0;
    const std::size_t knockFrom = firstAfter(0.018, rate);
    Partial knock(0.018, 1500, 160, rate, knockFrom);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double s = steady.sin() * glide.cos() + steady.cos() * glide.sin();
        double v = body.value() * s * 0.75;
        if (i >= knockFrom) {
            v += knock.decay.value() * (0.5 * knock.tone.sin() + 0.3 * noiseAt(t)) * 0.6;
            knock.next();
        }
        out[i] = clamped(v * gain);
        steady.next();
        body.next();
        fall.next();
        const double nextAngle = twoPi * 60 * (static_cast<double>(i + 1) / rate) * fall.value();
        double ds, dc;
        Synth::sinCos(nextAngle - glideAngle, ds, dc);
        glide.turn(ds, dc);
        glideAngle = nextAngle;
    }
    return out;
}
