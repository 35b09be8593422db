#include "shared/timeformat.h"

#include <cmath>

QString formatTime(double t)
{
    // 2^63 and beyond cannot be held in whole seconds; treat it like a bad value.
    if (!std::isfinite(t) || t < 0 || t >= 9.2e18)
        return QStringLiteral("0:00");
    const long long s = static_cast<long long>(std::floor(t));
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}
