#pragma once

#include "drawer/geometry/edge.h"

// The drawer's stored settings, each read with its default and its limits.
namespace DrawerSettings {
inline constexpr double defaultTabFraction = 0.62;
inline constexpr double defaultScale = 1.0;

Edge edge();
void setEdge(Edge edge);
double tabFraction();
void setTabFraction(double fraction);
// Kept within the drawer's scale limits on reading.
double scale();
void setScale(double scale);
bool autoHide();
void setAutoHide(bool on);
// Any scale brought within the limits.
double clampScale(double scale);
}
