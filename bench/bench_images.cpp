// Pictures from hostile servers: what a huge cover or an absurd thumbnail costs
// the main thread and the process's peak memory, from the reply to the model.
#include "benchimages.h"
#include "fakenetwork.h"
#include "library/panel/thumbnailcache.h"
#include "player/artwork.h"
#include "player/playermodel.h"
#include "testimages.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

// The process's resident memory, in MB, from /proc/self/status ("VmRSS", "VmHWM").
double memoryMB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Sets the peak back to the present, so the next reading is this case's own.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double mainThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Lets the decoding workers finish and their results reach the main thread.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Runs one case per iteration and reports the main thread's CPU time and the
// peak memory above what the process held before the case.
template <class Case>
void measure(benchmark::State& state, Case run)
{
    double mainMs = 0;
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        const double before = memoryMB("VmRSS:");
        const double start = mainThreadMs();
        run();
        mainMs += mainThreadMs() - start;
        peak = std::max(peak, memoryMB("VmHWM:") - before);
    }
    state.counters["main_thread_ms"] = benchmark::Counter(mainMs, benchmark::Counter::kAvgIterations);
    state.counters["peak_MB"] = peak;
}

void cover5000(benchmark::State& state)
{
    const QByteArray png = TestImages::blankPng({5000, 5000});
    state.counters["file_KB"] = png.size() / 1024.0;
    measure(state, [&] {
        PlayerModel model;
        FakeNetwork network;
        model.setNetwork(&network);
        model.showArt(QStringLiteral("https://covers.example/huge.png"));
        network.replies[0]->respond(png);
        settle();
        benchmark::DoNotOptimize(model.art().size());
    });
}
BENCHMARK(cover5000)->Unit(benchmark::kMillisecond)->Iterations(3);

void thumbnail60000x1(benchmark::State& state)
{
    const QByteArray png = TestImages::blankPng({60000, 1});
    state.counters["file_KB"] = png.size() / 1024.0;
    measure(state, [&] {
        FakeNetwork network;
        ThumbnailCache cache;
        cache.setNetwork(&network);
        cache.image(QStringLiteral("https://i.example/strip.png"));
        network.replies[0]->respond(png);
        settle();
        benchmark::DoNotOptimize(cache.image(QStringLiteral("https://i.example/strip.png")));
    });
}
BENCHMARK(thumbnail60000x1)->Unit(benchmark::kMillisecond)->Iterations(3);

void artworkLook640(benchmark::State& state)
{
    const QImage cover = benchCover().scaled(640, 640, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    measure(state, [&] { benchmark::DoNotOptimize(Artwork::look(cover)); });
}
BENCHMARK(artworkLook640)->Unit(benchmark::kMillisecond);

} // namespace
