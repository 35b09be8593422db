#pragma once

#include <functional>

class QPainter;
class QRegion;

// Qt hands a transformed copy, or a blend at an opacity, of more rows than about a hundred to its
// thread pool; waking the pool costs more than the copy. So such a copy goes in bands: draw runs
// once per band of 64 device rows of each rectangle of area (in the painter's coordinates without
// its world transform), clipped to that band, with the painter's state as it was at the call.
void drawInBands(QPainter& painter, const QRegion& area, const std::function<void()>& draw);
