// The live sound output against a private PulseAudio null sink (pulseaudio,
// pulseaudio-utils): how late a one-shot comes out after SFX::tick, and how
// often a 200 ms block of the main thread breaks a one-shot up.
#include "pulseserver.h"

#include "sound/mixdevice.h"
#include "sound/oneshots.h"
#include "sound/sfx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double rate = 44100;
constexpr float loud = 0.01f;

// The monitor delivers a steady stream of samples; the earliest arrival seen
// for any of them pins sample times to the clock.
class Monitor {
public:
    explicit Monitor(MonitorRecorder& recorder) : m_recorder(recorder) { m_clock.start(); }

    double now() const { return double(m_clock.nsecsElapsed()) / 1e9; }

    // Both pollFor() and onset() wait through this, so waiting also handles events and tightens
    // the clock estimate.
    std::size_t poll()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const std::size_t frames = m_recorder.frames();
        // A late delivery can only make this difference larger, so the smallest is nearest the
        // truth: 44100 frames seen at 1.03 s give 0.03, and 88200 seen at 2.01 s lower it to 0.01.
        m_origin = std::min(m_origin, now() - double(frames) / rate);
        return frames;
    }

    void pollFor(double seconds)
    {
        const double until = now() + seconds;
        while (now() < until) {
            poll();
            QThread::usleep(300);
        }
    }

    // The first loud sample from `from` on, waiting for it up to two seconds.
    std::optional<std::size_t> onset(std::size_t from)
    {
        const double until = now() + 2;
        while (now() < until) {
            const std::size_t frames = poll();
            const auto& samples = m_recorder.samples();
            for (std::size_t i = from; i < frames; ++i)
                if (std::abs(samples[i]) > loud)
                    return i;
            // Skips what was just searched, so a quiet recording is not scanned again at every
            // poll.
            from = std::max(from, frames);
            QThread::usleep(300);
        }
        return std::nullopt;
    }

    // Later polls can move the result earlier, so keep polling a while after the sound before
    // asking. Before the first poll it is infinite.
    double timeOf(std::size_t frame) const { return m_origin + double(frame) / rate; }
    const std::vector<float>& samples() { return m_recorder.samples(); }

private:
    MonitorRecorder& m_recorder;
    QElapsedTimer m_clock;
    double m_origin = std::numeric_limits<double>::infinity();
};

// ok stays false if either start returns an error text. The recorder is declared after the server,
// so it is destroyed first, while the server still exists.
struct Server {
    PulseServer pulse;
    MonitorRecorder recorder;
    bool ok = false;
    Server()
    {
        if (!pulse.start().isEmpty())
            return;
        // Set before the benchmarks first call SFX::shared(), so that a PulseAudio client opened
        // later in the process connects to this server.
        qputenv("PULSE_SERVER", pulse.address().toLocal8Bit());
        ok = recorder.start(pulse.address(), 2).isEmpty();
    }
};

Server& server()
{
    static Server s;
    return s;
}

void BM_OneShotLatency(benchmark::State& state)
{
    if (!server().ok) {
        state.SkipWithError("no PulseAudio null sink");
        return;
    }
    Monitor monitor(server().recorder);
    SFX& sfx = SFX::shared();
    sfx.setEnabled(true);
    sfx.tick(); // the output is running for every measured sound
    monitor.pollFor(0.5);
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            monitor.pollFor(0.25);
            // Taken before the tick, so onset() can't pick up an earlier sound; the call time is
            // read after it, to keep this poll out of the latency.
            const std::size_t from = monitor.poll();
            const double called = monitor.now();
            sfx.tick();
            const auto first = monitor.onset(from);
            monitor.pollFor(0.1); // more arrivals pin the clock closer
            if (first)
                latencies.push_back((monitor.timeOf(*first) - called) * 1000);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["heard"] = double(latencies.size());
    if (!latencies.empty()) {
        state.counters["median_ms"] = latencies[latencies.size() / 2];
        state.counters["max_ms"] = latencies.back();
    }
}

void BM_StalledMainThread(benchmark::State& state)
{
    if (!server().ok) {
        state.SkipWithError("no PulseAudio null sink");
        return;
    }
    Monitor monitor(server().recorder);
    SFX& sfx = SFX::shared();
    // The clunk as rendered is the reference: its energy and the distance between its first and
    // last loud samples, both after the master gain so they compare with the recording.
    const std::vector<float> clunk = OneShots::render().clunk;
    double energy = 0;
    std::size_t span = 0;
    {
        std::size_t first = clunk.size(), last = 0;
        for (std::size_t i = 0; i < clunk.size(); ++i) {
            const double s = clunk[i] * MixDevice::masterGain;
            energy += s * s;
            if (std::abs(s) > loud) {
                first = std::min(first, i);
                last = i;
            }
        }
        span = last - first;
    }
    int dropouts = 0, trials = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i, ++trials) {
            monitor.pollFor(0.25);
            const std::size_t from = monitor.poll();
            sfx.clunk();
            // No events run on this thread during the sleep. The checks below use sample
            // positions, not arrival times, so recorded data handled late doesn't count against
            // the sound.
            QThread::msleep(200);
            const auto first = monitor.onset(from);
            monitor.pollFor(0.6);
            if (!first) {
                ++dropouts;
                continue;
            }
            const auto& samples = monitor.samples();
            double heard = 0;
            std::size_t last = *first;
            for (std::size_t k = from; k < samples.size(); ++k) {
                heard += double(samples[k]) * samples[k];
                if (std::abs(samples[k]) > loud)
                    last = k;
            }
            // A gap pushes the last loud sample back and lost audio lowers the energy; either
            // fails the trial. The span may grow by 10 ms, 441 frames, and the energy may fall by
            // 5%.
            if (last - *first > span + std::size_t(rate / 100) || heard < 0.95 * energy)
                ++dropouts;
        }
    }
    state.counters["trials"] = trials;
    state.counters["dropouts"] = dropouts;
}
} // namespace

// One pass already holds 20 trials lasting seconds, mostly asleep; without a fixed count the
// library could repeat it to fill its minimum time.
BENCHMARK(BM_OneShotLatency)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StalledMainThread)->Iterations(1)->Unit(benchmark::kMillisecond);
