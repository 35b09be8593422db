/*
 * Judges the frame times measured for each row against fixed limits and prints them as one table
 * per density. The limits come from the density. Each row's warm frames are then reduced to a
 * median, a 95th percentile and a maximum, and compared along with its start times, gaps and run
 * length. A missed limit marks its own figure, and the row ends in MISS. The count of such rows is
 * printed and returned.
 */
#include "animreport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Limits in milliseconds; a figure equal to its limit still passes, as the comparisons are strict.
struct Goals {
    double p95;
    double worst;
    double cold;
    double gap; // the longest wait for a picture on screen while a row moves, cold and warm
    double steady; // bench_drawer's frame goal, for the row with nothing else moving
};
constexpr double frameSeconds = 1.0 / 60; // one display frame

// The values follow the field order of Goals. Any density other than 1 gets limits twice as long.
Goals goalsFor(int density)
{
    return density == 1 ? Goals {2, 8, 25, 25, 1} : Goals {4, 16, 50, 50, 2};
}

// Interpolates between the two nearest sorted values: with 11 values and q 0.95 the position is
// 9.5, halfway between the last two. The list must not be empty. It is taken by value, so sorting
// leaves the caller's order alone.
double quantile(QList<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto below = qsizetype(std::floor(at));
    // Keeps the upper index inside the list when the position is the last value, as with a single
    // frame.
    const auto above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

// "12.3" with a mark when it misses.
QByteArray figure(double value, bool miss, int width = 7)
{
    // Padding counts bytes, and the mark takes three in UTF-8 but one column, so a miss gets two
    // more: 12.34 pads to 9 bytes, still 7 columns.
    return (QByteArray::number(value, 'f', value < 10 ? 2 : 1) + (miss ? "✗" : " ")).rightJustified(width + (miss ? 2 : 0));
}
} // namespace

int printReport(const QList<RowResult>& rows, int density)
{
    const Goals g = goalsFor(density);
    std::printf("\n== density %d (QT_SCALE_FACTOR=%d), card scale 1.4, a track playing ==\n", density, density);
    std::printf("goals, warm: p95 <= %g ms, worst <= %g ms; start cold (the worst of the "
                "first 50 ms of the row's first run in the process) <= %g ms; the longest gap between pictures on screen "
                "from a step of the row to the end of its motion, first run (cold) and last (warm), <= %g ms (steady playback: the "
                "equaliser's 1/24 s and a display frame); the run within %.0f ms (a display frame) of its motion's timing, a span for a spring's tail; "
                "steady playback median <= %g ms (bench_drawer's frame goal). ✗ marks a miss.\n",
                g.p95, g.worst, g.cold, g.gap, frameSeconds * 1000, g.steady);
    std::printf("%-42s %6s %8s %8s %8s %10s %10s %10s %10s %19s\n", "animation (warm run, ms)", "frames", "median", "p95",
                "worst", "start cold", "start warm", "gap cold", "gap warm", "ran / due (ms)");
    int missed = 0;
    for (const RowResult& r : rows) {
        // Leaves before the quantiles and the maximum, which need at least one frame, and counts
        // the row as a miss.
        if (r.warm.isEmpty()) {
            std::printf("%-42s %6s   drew nothing: what it acts on was not found ✗\n", qPrintable(r.name), "0");
            ++missed;
            continue;
        }
        const double median = quantile(r.warm, 0.5);
        const double p95 = quantile(r.warm, 0.95);
        const double worst = *std::max_element(r.warm.begin(), r.warm.end());
        const bool steadyMiss = r.steady && median > g.steady;
        const bool p95Miss = p95 > g.p95;
        const bool worstMiss = worst > g.worst;
        const bool coldMiss = r.coldStart > g.cold;
        // A motion slower than the display's is owed a gap of its own pace and a display frame.
        const double gapGoal = std::max(g.gap, (r.pace + frameSeconds) * 1000);
        const bool gapMiss = r.coldGap > gapGoal || r.warmGap > gapGoal;
        QByteArray ran = "-";
        bool ranMiss = false;
        if (r.due) {
            // A due time of exactly 700 ms accepts runs from about 683 to 717 ms.
            ranMiss = r.ran < r.due->from - frameSeconds || r.ran > r.due->to + frameSeconds;
            const auto ms = [](double s) { return QByteArray::number(std::lround(s * 1000)); };
            const QByteArray due = r.due->from == r.due->to ? ms(r.due->to) : ms(r.due->from) + "–" + ms(r.due->to);
            ran = ms(r.ran) + " / " + due + (ranMiss ? "✗" : " ");
        }
        // A negative time stands for no measurement: it prints as a dash, and can't exceed a goal
        // either.
        const auto start = [](double ms, bool miss) { return ms < 0 ? QByteArray("       -  ") : figure(ms, miss, 9); };
        std::printf("%-42s %6lld %s %s %s %s %s %s %s %19s%s\n", qPrintable(r.name), static_cast<long long>(r.warm.size()),
                    figure(median, steadyMiss).constData(), figure(p95, p95Miss).constData(),
                    figure(worst, worstMiss).constData(), start(r.coldStart, coldMiss).constData(), start(r.warmStart, false).constData(),
                    start(r.coldGap, r.coldGap > gapGoal).constData(), start(r.warmGap, r.warmGap > gapGoal).constData(),
                    ran.constData(),
                    (steadyMiss || p95Miss || worstMiss || coldMiss || gapMiss || ranMiss) ? "  MISS" : "");
        // Adds at most one per row, however many goals it misses.
        missed += steadyMiss || p95Miss || worstMiss || coldMiss || gapMiss || ranMiss;
    }
    std::printf("%d of %lld rows miss a goal at density %d\n", missed, static_cast<long long>(rows.size()), density);
    std::fflush(stdout);
    return missed;
}
