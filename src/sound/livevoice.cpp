#include "sound/livevoice.h"

#include "sound/phasor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double twoPi = 2 * std::numbers::pi;
}

LiveVoice::LiveVoice(double rate)
    : m_rate(rate)
    , m_humSin(std::sin(twoPi * 118 / rate))
    , m_humCos(std::cos(twoPi * 118 / rate))
{
}

float LiveVoice::next(Voice voice, double magnitude, double direction)
{
    const double target = magnitude > 0.02 ? std::min(magnitude + 0.25, 1.0) : 0.0;
    m_s += (magnitude - m_s) * 0.004;
    m_g += (target - m_g) * 0.003;
    const double w = noise();
    double o = 0;
    switch (voice) {
    case Voice::none: break;
    case Voice::scratch: o = scratch(w, direction); break;
    case Voice::tape: o = tape(w); break;
    }
    return static_cast<float>(std::clamp(o * m_g * 0.6, -1.0, 1.0));
}

double LiveVoice::noise()
{
    // A 32-bit linear congruential step that wraps like the original's integer.
    const auto seed = static_cast<std::uint32_t>(m_n) * 1664525u + 1013904223u;
    m_n = static_cast<std::int32_t>(seed);
    return m_n / 2147483647.0;
}

double LiveVoice::scratch(double w, double direction)
{
    // Band-passed noise (Q 3.2, 0 dB peak) over a low sawtooth.
    const double omega = twoPi * (260 + 2600 * m_s) / m_rate;
    double sinOmega, cosOmega;
    Synth::sinCos(omega, sinOmega, cosOmega);
    const double alpha = sinOmega / 6.4;
    const double a0 = 1 + alpha;
    const double y = (alpha * w - alpha * m_x2 + 2 * cosOmega * m_y1 - (1 - alpha) * m_y2) / a0;
    m_x2 = m_x1;
    m_x1 = w;
    m_y2 = m_y1;
    m_y1 = y;
    m_p += direction * (70 + 520 * m_s) / m_rate;
    m_resync = 0; // the tape's phasors no longer follow m_p
    const double saw = 2 * (m_p - std::floor(m_p)) - 1;
    return 0.22 * saw + 2.4 * y;
}

double LiveVoice::tape(double w)
{
    // A whine with its octave, a mains hum and hiss. The phases keep their running sums; the
    // phasors turn with them and take their angles afresh now and then, so they never drift.
    const double step = (380 + 2200 * m_s) / m_rate;
    m_p += step;
    m_q += 118 / m_rate;
    m_m += (w - m_m) * 0.6;
    if (m_resync == 0) {
        m_whine.set(twoPi * m_p);
        m_hum.set(twoPi * m_q);
        m_resync = resyncEvery;
    } else {
        double s, c;
        Synth::sinCos(twoPi * step, s, c);
        m_whine.turn(s, c);
        m_hum.turn(m_humSin, m_humCos);
    }
    --m_resync;
    const double whine = m_whine.sin();
    return 0.35 * whine + 0.12 * 2 * whine * m_whine.cos() + 0.25 * (w - m_m) + 0.12 * m_hum.sin();
}
