/*
 * Reads and writes the drawer's edge, tab position, scale and auto-hide choice through Settings,
 * each under its own key. A getter supplies the default; setters store the value as given, so the
 * scale limits apply on reading.
 */
#include "drawer/drawersettings.h"

#include "drawer/geometry/drawergeometry.h"
#include "platform/settings.h"

#include <algorithm>
#include <cmath>

namespace DrawerSettings {
namespace {
const QString edgeKey = QStringLiteral("edge");
const QString tabFractionKey = QStringLiteral("tabFraction");
const QString scaleKey = QStringLiteral("scale");
const QString autoHideKey = QStringLiteral("autoHide");
} // namespace

Edge edge()
{
    // A stored text that is neither raw value also falls back to the right edge.
    return edgeFromRaw(Settings::text(edgeKey, QStringLiteral("right"))).value_or(Edge::right);
}

void setEdge(Edge edge)
{
    Settings::set(edgeKey, edgeRawValue(edge));
}

double tabFraction()
{
    return Settings::number(tabFractionKey, defaultTabFraction);
}

void setTabFraction(double fraction)
{
    Settings::set(tabFractionKey, fraction);
}

double clampScale(double scale)
{
    // NaN would pass through std::clamp, since its comparisons are false; an infinity gives the
    // default as well, not a limit.
    if (!std::isfinite(scale))
        return defaultScale;
    return std::clamp(scale, DrawerGeometry::minScale, DrawerGeometry::maxScale);
}

double scale()
{
    return clampScale(Settings::number(scaleKey, defaultScale));
}

void setScale(double scale)
{
    Settings::set(scaleKey, scale);
}

bool autoHide()
{
    return Settings::flag(autoHideKey, true);
}

void setAutoHide(bool on)
{
    Settings::set(autoHideKey, on);
}
} // namespace DrawerSettings
