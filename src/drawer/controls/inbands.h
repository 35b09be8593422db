#pragma once

#include <functional>

class QImage;
class QPainter;
class QRect;
class QRectF;
class QRegion;

// Qt hands a transformed copy, or a blend at an opacity or under a clip of several rectangles, of
// 96 spans or more (a span a row, more at antialiased edges) to its thread pool; waking the pool
// costs more than the copy. So such a copy goes in bands of at most this many device rows.
constexpr int bandRows = 64;

// Runs draw once per band of at most rows rows of each rectangle of area, top to bottom.
void forEachBand(const QRegion& area, int rows, const std::function<void(const QRect&)>& draw);

// Runs draw once per band of rows device rows of each rectangle of area (in the painter's
// coordinates without its world transform), clipped to that band, with the painter's state as it
// was at the call.
void drawInBands(QPainter& painter, const QRegion& area, const std::function<void()>& draw, int rows = bandRows);

// Draws image into target (in the painter's coordinates) in bands, as painter.drawImage would; a
// big one straight onto a raster image is shared out among the pool's threads.
void drawImageInBands(QPainter& painter, const QRectF& target, const QImage& image);
