// The developer renderers: the snapshot gallery per shot, and the promo export per still and per
// sequence frame (render at 2.4 px/pt, pixel buffer, difference box, crop and PNG).
#include "devmodes/promo.h"
#include "devmodes/snapshot.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Status lines are the renderers' own business, not the figures'.
struct Quiet {
    Quiet()
    {
        // Text already buffered must leave while the descriptor still points at the real stdout,
        // or it would be lost to /dev/null.
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~Quiet()
    {
        // Flushed before the descriptor is put back: status lines still in the buffer would
        // otherwise appear among the figures.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    int saved;
};

int files(const QString& dir)
{
    return int(QDir(dir).entryList({QStringLiteral("*.png")}, QDir::Files).size());
}

void perItem(benchmark::State& state, int items, const char* name)
{
    // A rate inverted is time per item: 10 items over 2 iterations taking 4 s give 4 / 20 = 0.2 s.
    // So items must be the count of one iteration, not the total.
    state.counters[name] = benchmark::Counter(double(items) * double(state.iterations()),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["items"] = items;
}

void snapshotGallery(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        // Scoped to one iteration, so stdout is restored before the benchmark library reports.
        const Quiet quiet;
        Snapshot::render(dir.path());
    }
    perItem(state, files(dir.path()), "per_shot");
}

void promoStills(benchmark::State& state)
{
    QTemporaryDir dir;
    int stills = 0;
    for (auto _ : state) {
        const Quiet quiet;
        const Promo::Demo demo;
        Promo::Exporter out(dir.path());
        Promo::skinStills(out, demo);
        Promo::panelStills(out, demo);
        // Assigned, not added up: each iteration has a new exporter, and perItem multiplies by the
        // iterations itself.
        stills = int(out.manifest.size());
    }
    perItem(state, stills, "per_still");
}

void promoFrames(benchmark::State& state)
{
    QTemporaryDir dir;
    int frames = 0;
    for (auto _ : state) {
        const Quiet quiet;
        const Promo::Demo demo;
        Promo::Exporter out(dir.path());
        Promo::sequences(out, demo);
        // A manifest entry here stands for a whole sequence, so its frames are summed: counts of
        // 24 and 36 give 60. Starting from 0 keeps the sum to one iteration; an entry without a
        // count adds 0.
        frames = 0;
        for (const QJsonValue& entry : out.manifest)
            frames += entry.toObject().value(QStringLiteral("count")).toInt();
    }
    perItem(state, frames, "per_frame");
}
} // namespace

BENCHMARK(snapshotGallery)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(promoStills)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(promoFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
