#pragma once

#include "animrow.h"

#include <QObject>
#include <optional>
#include <functional>

class FrameClock;

// What one row measured: how its first run in the process started, and the frames and the run of
// its last, warm run. A start is the worst frame of the animation's first 50 ms: a fade's very
// first frame may show the new picture at opacity 0 and leave its first draw to the next. A gap
// is the longest wait for a picture on screen while the row moves: from a step, or from the
// picture before, to the next frame of the row's own motion.
struct RowResult {
    QString name;
    double coldStart = -1; // ms, -1 when it drew nothing
    double warmStart = -1;
    double coldGap = -1; // ms, -1 when it drew nothing
    double warmGap = -1;
    QList<double> warm; // ms of each frame
    double ran = -1; // seconds from its last measured step to the end of its last frame
    std::optional<MotionTiming::Span> due; // seconds the motion is given; none for a drag
    bool steady = false;
    double pace = 0; // seconds, see AnimRow
};

// Runs the rows one after another on the event loop, each as often as passes says; the first
// pass is cold, the last is the one measured.
class RowRunner final : public QObject {
public:
    RowRunner(FrameClock& clock, QList<AnimRow> rows, int passes, std::function<void()> done);
    void start();
    const QList<RowResult>& results() const { return m_results; }

private:
    void runRow();
    void runStep(int index, double giveUpAt);
    void endRow();
    void later(double seconds, std::function<void()> act);
    // The longest gap of the frames of the row's run that ended at end (ms), -1 if it drew none.
    double longestGap(const AnimRow& row, double end) const;

    FrameClock& m_clock;
    QList<AnimRow> m_rows;
    QList<RowResult> m_results;
    int m_passes;
    std::function<void()> m_done;
    int m_pass = 0;
    int m_index = 0;
    double m_windowStart = -1;
    double m_lastMeasured = -1;
    QList<double> m_steps; // when each measured step of the running row acted
    std::optional<MotionTiming::Span> m_due;
};
