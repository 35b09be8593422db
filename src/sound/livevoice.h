#pragma once

#include "sound/phasor.h"
#include "sound/voice.h"

#include <cstdint>

// The sample-by-sample synthesis of the live voices, shared by the audio
// callback and the offline renderer so both sound exactly alike.
class LiveVoice {
public:
    explicit LiveVoice(double rate);

    // The next sample for a speed magnitude in 0 … 1 and a direction of ±1.
    float next(Voice voice, double magnitude, double direction);

private:
    double noise();
    double scratch(double w, double direction);
    double tape(double w);

    double m_rate;
    double m_s = 0; // smoothed speed
    double m_g = 0; // gain
    std::int32_t m_n = 22222; // noise seed
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0; // band-pass history
    double m_p = 0; // tone phase
    double m_q = 0; // hum phase
    double m_m = 0; // noise smoother
    Synth::Phasor m_whine; // at 2π m_p
    Synth::Phasor m_hum;   // at 2π m_q
    double m_humSin, m_humCos; // the hum's step
    int m_resync = 0;          // samples until the phasors take their angles afresh
    static constexpr int resyncEvery = 1024;
};
