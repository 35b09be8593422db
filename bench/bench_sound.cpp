// Synthesis speed as a multiple of real time ("realtime" = seconds of audio
// produced per second of computing).
#include "sound/drive.h"
#include "sound/livesource.h"
#include "sound/mixdevice.h"
#include "sound/oneshots.h"
#include "sound/sfx.h"

#include <benchmark/benchmark.h>

namespace {
// Call it after the timed loop, when iterations() holds the passes done; audioSeconds is the audio
// made by one pass.
void reportRealTime(benchmark::State& state, double audioSeconds)
{
    // kIsRate divides the total by the time the loop took: 1 s of audio per pass at 1 ms a pass
    // shows as 1000.
    state.counters["realtime"] =
        benchmark::Counter(audioSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("goal >= 500x realtime");
}

// The one-shot buffers as the player renders them.
void oneShot(benchmark::State& state, std::size_t frames, double gain, bool clunk)
{
    for (auto _ : state) {
        auto samples = clunk ? SFX::clunkSamples(frames, gain) : SFX::tickSamples(frames, gain);
        benchmark::DoNotOptimize(samples.data());
    }
    reportRealTime(state, double(frames) / SFX::rate);
}

void BM_Tick(benchmark::State& state) { oneShot(state, 2646, 1.0, false); }
void BM_SoftTick(benchmark::State& state) { oneShot(state, 1323, 0.35, false); }
void BM_Clunk(benchmark::State& state) { oneShot(state, 6174, 1.0, true); }

void BM_AllOneShots(benchmark::State& state)
{
    for (auto _ : state) {
        OneShots sounds = OneShots::render();
        benchmark::DoNotOptimize(sounds.tick.data());
    }
    // The same three lengths as the single benchmarks above, 10143 frames a pass. They are written
    // out, not read from the buffers, so the figure holds only while render() makes these lengths.
    reportRealTime(state, (2646 + 1323 + 6174) / SFX::rate);
}

// One second of a live voice as the output renders it, block by block.
void liveSecond(benchmark::State& state, Voice voice)
{
    // Built once, so each pass carries the same voice on instead of starting a new one.
    Drive drive;
    LiveSource source(drive, SFX::rate);
    float block[MixDevice::blockFrames];
    const auto frames = static_cast<std::size_t>(SFX::rate);
    for (auto _ : state) {
        // The voice is steered again before each block; when blockFrames doesn't divide the second
        // evenly, min() shortens the last block so that exactly one second is made.
        for (std::size_t done = 0; done < frames; done += MixDevice::blockFrames) {
            drive.steer(voice, 0.7);
            source.render(block, std::min(MixDevice::blockFrames, frames - done));
        }
        benchmark::DoNotOptimize(block);
    }
    reportRealTime(state, 1.0);
}
void BM_ScratchLive(benchmark::State& state) { liveSecond(state, Voice::scratch); }
void BM_TapeLive(benchmark::State& state) { liveSecond(state, Voice::tape); }

// One second of a recorded gesture plus the quarter-second tail, offline.
void offlineSecond(benchmark::State& state, Voice voice)
{
    std::vector<double> speeds(30);
    // The direction flips every five entries while the speed grows: entry 4 is 0.13, entry 5 is
    // -0.17 and the last, 29, is -0.97.
    for (std::size_t i = 0; i < speeds.size(); ++i)
        speeds[i] = (i % 10 < 5 ? 1.0 : -1.0) * double(i) / 30;
    for (auto _ : state) {
        auto samples = SFX::offline(voice, speeds);
        benchmark::DoNotOptimize(samples.data());
    }
    reportRealTime(state, 1.25);
}
void BM_ScratchOffline(benchmark::State& state) { offlineSecond(state, Voice::scratch); }
void BM_TapeOffline(benchmark::State& state) { offlineSecond(state, Voice::tape); }
} // namespace

BENCHMARK(BM_Tick);
BENCHMARK(BM_SoftTick);
BENCHMARK(BM_Clunk);
BENCHMARK(BM_AllOneShots);
BENCHMARK(BM_ScratchLive);
BENCHMARK(BM_TapeLive);
BENCHMARK(BM_ScratchOffline);
BENCHMARK(BM_TapeOffline);
