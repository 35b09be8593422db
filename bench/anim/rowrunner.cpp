#include "rowrunner.h"

#include "frameclock.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {
// Between rows: what a row started (a fade's tail, a menu closing) ends before the next begins.
constexpr double betweenRows = 0.8;
// A step whose target is not there yet is tried again this often, for this long.
constexpr double retry = 0.02;
constexpr double giveUp = 3;
constexpr double startSpan = 0.05;
} // namespace

RowRunner::RowRunner(FrameClock& clock, QList<AnimRow> rows, int passes, std::function<void()> done)
    : m_clock(clock)
    , m_rows(std::move(rows))
    , m_passes(passes)
    , m_done(std::move(done))
{
    for (const AnimRow& row : std::as_const(m_rows))
        m_results.append(RowResult {row.name, -1, -1, -1, -1, {}, -1, std::nullopt, row.steady, row.pace});
}

void RowRunner::start()
{
    runRow();
}

void RowRunner::later(double seconds, std::function<void()> act)
{
    QTimer::singleShot(int(std::lround(seconds * 1000)), Qt::PreciseTimer, this, std::move(act));
}

void RowRunner::runRow()
{
    m_windowStart = -1;
    m_lastMeasured = -1;
    m_steps.clear();
    m_due.reset();
    later(m_rows[m_index].steps.first().after, [this] { runStep(0, m_clock.now() + giveUp); });
}

void RowRunner::runStep(int index, double giveUpAt)
{
    const AnimRow& row = m_rows[m_index];
    const AnimRow::Step& step = row.steps[index];
    const auto due = step.measured && row.motionTiming ? std::optional(row.motionTiming()) : std::nullopt;
    const double before = m_clock.startHere();
    if (!step.act()) {
        if (before < giveUpAt) {
            later(retry, [this, index, giveUpAt] { runStep(index, giveUpAt); });
            return;
        }
        std::fprintf(stderr, "bench_anim: %s: step %d found nothing to act on\n", qPrintable(row.name), index + 1);
        later(0, [this] { endRow(); });
        return;
    }
    if (step.measured) {
        if (due)
            m_due = due;
        m_lastMeasured = before;
        m_steps.append(before);
        if (m_windowStart < 0)
            m_windowStart = before;
    }
    if (index + 1 == row.steps.size()) {
        // The row's last frame may still be under way when its time is up: the loop waits once
        // (and the clock records that frame) before the row is read.
        later(row.tail, [this] { later(0, [this] { endRow(); }); });
        return;
    }
    later(row.steps[index + 1].after, [this, index] { runStep(index + 1, m_clock.now() + giveUp); });
}

// Every presented frame ends a wait, the steady ones too; the waits counted end in a frame of
// the row's motion. A step starts a wait afresh: between steps a row may rest with nothing to draw.
double RowRunner::longestGap(const AnimRow& row, double end) const
{
    double longest = -1;
    double since = -1;
    auto step = m_steps.cbegin();
    for (const Frame& frame : m_clock.frames()) {
        if (m_windowStart < 0 || frame.start < m_windowStart || frame.start >= end || !frame.presented)
            continue;
        while (step != m_steps.cend() && *step <= frame.start)
            since = std::max(since, *step++);
        const double shown = frame.start + frame.ms / 1000;
        if (since >= 0 && (row.steady || !frame.background))
            longest = std::max(longest, (shown - since) * 1000);
        since = shown;
    }
    return longest;
}

void RowRunner::endRow()
{
    const AnimRow& row = m_rows[m_index];
    RowResult& result = m_results[m_index];
    const double end = m_clock.now();
    QList<double> frames;
    double lastEnd = -1;
    double start = -1;
    for (const Frame& frame : m_clock.frames())
        if (m_windowStart >= 0 && frame.start >= m_windowStart && frame.start < end && (row.steady || !frame.background)) {
            frames.append(frame.ms);
            lastEnd = frame.start + frame.ms / 1000;
            if (frame.start < m_windowStart + startSpan)
                start = std::max(start, frame.ms);
        }
    const double gap = longestGap(row, end);
    if (m_pass == 0) {
        result.coldStart = start;
        result.coldGap = gap;
    }
    if (m_pass == m_passes - 1) {
        result.warmStart = start;
        result.warmGap = gap;
        result.warm = frames;
        result.due = m_due;
        result.ran = lastEnd >= 0 && !row.steady ? lastEnd - m_lastMeasured : -1;
    }
    if (row.after)
        row.after();
    if (++m_index == m_rows.size()) {
        m_index = 0;
        if (++m_pass == m_passes) {
            later(betweenRows, m_done);
            return;
        }
    }
    later(betweenRows, [this] { runRow(); });
}
