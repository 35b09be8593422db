/*
 * Mixes colours in RGB and builds evenly spaced stops and the linear and conical gradients that
 * take them, the linear ones differing only in the corners they run between.
 */
#include "skins/colours.h"

#include <numbers>

namespace Colours {
QColor blended(const QColor& c, double fraction, const QColor& target)
{
    const QColor a = c.toRgb();
    const QColor b = target.toRgb();
    // fraction is not clamped: 0 gives c, 1 gives target, and anything beyond runs past them.
    const auto mix = [fraction](float x, float y) { return float(x + (y - x) * fraction); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

QColor opaque(QColor c)
{
    c.setAlphaF(1);
    return c;
}

Stops even(const QList<QColor>& colours)
{
    Stops stops;
    const qsizetype n = colours.size();
    // Three colours land at 0, 0.5 and 1; a single one sits at 0, which avoids dividing by zero.
    for (qsizetype i = 0; i < n; ++i)
        stops.append({n > 1 ? double(i) / double(n - 1) : 0.0, colours[i]});
    return stops;
}

namespace {
template <class G>
G withStops(G g, const Stops& stops)
{
    for (const auto& [at, colour] : stops)
        g.setColorAt(at, colour);
    return g;
}
} // namespace

QLinearGradient vertical(const QRectF& frame, const Stops& stops)
{
    return withStops(QLinearGradient(frame.topLeft(), frame.bottomLeft()), stops);
}

QLinearGradient horizontal(const QRectF& frame, const Stops& stops)
{
    return withStops(QLinearGradient(frame.topLeft(), frame.topRight()), stops);
}

QLinearGradient diagonal(const QRectF& frame, const Stops& stops)
{
    return withStops(QLinearGradient(frame.topLeft(), frame.bottomRight()), stops);
}

QConicalGradient angular(const QPointF& center, double startRadians, const Stops& stops)
{
    // A start of π/2, straight down on screen, becomes -90 degrees; a stop at 0.25 then goes in at
    // 0.75.
    QConicalGradient g(center, -startRadians * 180 / std::numbers::pi);
    for (const auto& [at, colour] : stops)
        g.setColorAt(1 - at, colour);
    return g;
}
} // namespace Colours
