#pragma once

#include "shared/written.h"
#include "sound/voice.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class Drive;
class QTimer;
struct OneShots;
class SoundEngine;

// Every player sound is synthesised: one-shot buffers (tick, soft tick,
// clunk) and two live voices steered by a gesture's speed, on one output
// that starts with the first sound and stops 4 s after the last one.
class SFX : public QObject {
    Q_OBJECT
public:
    using Voice = ::Voice;

    static SFX& shared();
    ~SFX() override;

    // The "sounds" setting; absent or not a Boolean reads as on.
    bool enabled() const;
    void setEnabled(bool on);

    void tick(bool soft = false);
    void clunk();
    void drive(Voice voice, double speed);
    void stopDrive();

    // Whether an output is open right now (stopped after 4 s of quiet).
    bool running() const;
    // How many times an output has been opened or tried (for tests).
    int opens() const { return m_opens; }

    // Recipes of the one-shot sounds, as functions of time in seconds.
    static double revolverTick(double t);
    static double keyClunk(double t);
    // The same recipes rendered sample after sample at `rate`, times gain, clamped to -1 … 1;
    // the one-shot buffers are made this way.
    static std::vector<float> tickSamples(std::size_t frames, double gain);
    static std::vector<float> clunkSamples(std::size_t frames, double gain);

    // Offline rendering for the promo exporter; no audio device needed.
    template <class F>
    static std::vector<float> sampled(double seconds, double rate, F f);
    template <class F>
    static std::vector<float> sampled(double seconds, F f) { return sampled(seconds, rate, f); }
    static std::vector<float> offline(Voice voice, const std::vector<double>& speeds,
                                      double fps = 30, double rate = 44100);
    // 16-bit mono PCM, written whole or not at all (see writeWhole); says why
    // when the file could not be written or the samples or rate do not fit the header.
    static Written writeWAV(const std::vector<float>& samples, const QString& path, int rate = 44100);

    static constexpr double rate = 44100;

private:
    SFX();
    bool start();
    void play(std::vector<float> OneShots::*sound);
    void keepAlive();
    void stopEngine();

    std::unique_ptr<Drive> m_drive;
    std::unique_ptr<SoundEngine> m_engine;
    std::unique_ptr<OneShots> m_oneShots;
    QTimer* m_idle;
    QElapsedTimer m_failed; // since the output last failed to open
    int m_opens = 0;
};

template <class F>
std::vector<float> SFX::sampled(double seconds, double rate, F f)
{
    std::vector<float> out;
    const double count = seconds * rate;
    // A negative, empty or undefined duration gives no samples.
    if (!(count >= 1))
        return out;
    out.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(f(static_cast<double>(i) / rate));
    return out;
}
