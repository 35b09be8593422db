#pragma once

#include <cmath>

// Cheap oscillators and envelopes for the recipes: a sample costs a few multiplies, not a call
// to sin or exp.
namespace Synth {

// sin and cos of an angle; small angles (the steps of audible tones at audio rates) by a
// short series, exact to double precision, others through the library.
inline void sinCos(double x, double& s, double& c)
{
    if (!(std::abs(x) <= 0.5)) {
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    const double x2 = x * x;
    // Taylor series in Horner form; the reciprocals are constants, so no division at run time.
    constexpr double s3 = 1.0 / 6, s5 = 1.0 / 20, s7 = 1.0 / 42, s9 = 1.0 / 72, s11 = 1.0 / 110, s13 = 1.0 / 156;
    constexpr double c2 = 1.0 / 2, c4 = 1.0 / 12, c6 = 1.0 / 30, c8 = 1.0 / 56, c10 = 1.0 / 90, c12 = 1.0 / 132,
                     c14 = 1.0 / 182;
    s = x * (1 - x2 * s3 * (1 - x2 * s5 * (1 - x2 * s7 * (1 - x2 * s9 * (1 - x2 * s11 * (1 - x2 * s13))))));
    c = 1 - x2 * c2 * (1 - x2 * c4 * (1 - x2 * c6 * (1 - x2 * c8 * (1 - x2 * c10 * (1 - x2 * c12 * (1 - x2 * c14))))));
}

// A point on the unit circle turned a step at a time: sin and cos of a running angle.
class Phasor {
public:
    Phasor() = default;
    explicit Phasor(double angle) { set(angle); }

    void set(double angle)
    {
        m_s = std::sin(angle);
        m_c = std::cos(angle);
    }
    double sin() const { return m_s; }
    double cos() const { return m_c; }
    // Turns by the angle whose sin and cos are given.
    void turn(double s, double c)
    {
        const double next = m_s * c + m_c * s;
        m_c = m_c * c - m_s * s;
        m_s = next;
    }

private:
    double m_s = 0;
    double m_c = 1;
};

// A phasor with a fixed step per sample.
class Oscillator {
public:
    Oscillator(double startAngle, double step) : m_phasor(startAngle), m_ds(std::sin(step)), m_dc(std::cos(step)) {}
    double sin() const { return m_phasor.sin(); }
    double cos() const { return m_phasor.cos(); }
    void next() { m_phasor.turn(m_ds, m_dc); }

private:
    Phasor m_phasor;
    double m_ds;
    double m_dc;
};

// exp(-rate * t) sampled at a fixed step: one multiply per sample.
class Decay {
public:
    Decay(double start, double factor) : m_value(start), m_factor(factor) {}
    double value() const { return m_value; }
    void next() { m_value *= m_factor; }

private:
    double m_value;
    double m_factor;
};

} // namespace Synth
