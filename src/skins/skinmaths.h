#pragma once

#include <QPointF>
#include <QString>

// Seconds as two-digit minutes and seconds ("%02d:%02d"); the minutes stop at 99 while the
// seconds keep counting. Negative and non-finite values count as 0.
QString twoDigits(double seconds);

// The angle of p about center in view coordinates (y down, so growing angles turn clockwise).
double angleOf(const QPointF& p, const QPointF& center);
// a − b brought into (−π, π].
double angleDelta(double a, double b);

// A rotation that keeps turning at a given rate across redraws. Steps are clamped to 0 … 0.1 s
// so a stalled or hidden view never makes the part jump; the first step only notes the time.
class SpinState final {
public:
    double angle = 0; // in the caller's unit (degrees, tape travel…)
    double last = 0; // time of the last advance in seconds; 0: never advanced

    double advance(double t, double rate);
};
