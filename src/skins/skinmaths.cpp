#include "skins/skinmaths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

QString twoDigits(double seconds)
{
    // Beyond the 64-bit range the count saturates instead of overflowing the conversion.
    constexpr double top = 9.2e18;
    const double v = std::isfinite(seconds) ? std::clamp(seconds, 0.0, top) : 0.0;
    const std::int64_t s = static_cast<std::int64_t>(v);
    const std::int64_t minutes = std::min<std::int64_t>(s / 60, 99);
    return QString::asprintf("%02d:%02d", int(minutes), int(s % 60));
}

double angleOf(const QPointF& p, const QPointF& center)
{
    return std::atan2(p.y() - center.y(), p.x() - center.x());
}

double angleDelta(double a, double b)
{
    constexpr double pi = std::numbers::pi;
    // A remainder instead of repeated steps: an infinite input must not spin for ever.
    double d = std::remainder(a - b, 2 * pi);
    if (d <= -pi)
        d += 2 * pi;
    return d;
}

double SpinState::advance(double t, double rate)
{
    if (last == 0)
        last = t;
    const double dt = std::clamp(t - last, 0.0, 0.1);
    angle += rate * dt;
    last = t;
    return angle;
}
