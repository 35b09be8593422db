#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QImage;

class QPainter;

// Soft drop shadows and glows of rounded shapes. Each blurred picture is made once per shape,
// size, opaque colour and resolution and kept, never per frame; the colour's alpha is applied
// when it is drawn. While a motion rescales pictures (Rescaling), a picture of the same shadow
// made at another resolution is drawn smoothly stretched instead of blurring a new one.
namespace Shadow {
// How many pictures are kept; when full, the least recently drawn one makes room.
constexpr int kept = 64;

// The one rule from a blur radius in points to the Gaussian's deviation.
constexpr double sigma(double radius) { return radius / 2; }
// How far a shadow of this blur radius reaches past its shape, in points.
double reach(double radius);
// Blurs an 8-bit alpha image in place (three box passes each way) with a deviation in pixels.
void blurAlpha(QImage& alpha, double sigmaPixels);

// radius is the blur radius of the shadow; corner is the shape's corner radius.
void draw(QPainter& painter, const QRectF& shape, double corner, const QColor& color, double radius,
          const QPointF& offset);
// How many pictures have been blurred (for tests and benchmarks).
int blurs();
}
