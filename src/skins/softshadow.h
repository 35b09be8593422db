#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <functional>

class QPainter;
class QTransform;
struct SkinShape;

// Blurred shadows of our own, made on the alpha of a picture at device resolution. Every blur
// goes through Shadow::sigma; big blurs run on a reduced copy.
namespace SoftShadow {
struct Drop {
    QColor color;
    double radius; // blur radius in points
    QPointF offset; // in points
};

// Device pixels per point of whatever the painter draws on (view scale and pixel density).
double deviceScale(const QPainter& painter);

// A picture drawn at scale pixels per point together with its drop shadows, the first drop
// nearest the picture (drawn last). origin receives where the picture's top left lies in the
// result, in points.
QImage withShadows(const QImage& picture, double scale, const QList<Drop>& drops, QPointF* origin);

void dropCaches();
// How many pictures (with shadows, inner shadows) have been made (for tests and benchmarks).
int made();

// A still picture over frame (in the painter's coordinates) with its drop shadows, drawn by draw
// once per key, frame size and device scale and copied afterwards. An item that scales itself
// while it animates passes that scale as animatedScale: the picture is kept at the resting scale
// and stretched, not redrawn, on every frame of the animation. While a motion rescales pictures
// (Rescaling), the picture last made at another scale is stretched instead of making a new one;
// the same holds for inner below.
void picture(QPainter& painter, const QString& key, const QRectF& frame, const QList<Drop>& drops,
             const std::function<void(QPainter&)>& draw, double animatedScale = 1);

// What picture would draw and keep under device (a painter's device transform, at rest), drawn
// ahead a step a call: the picture, then its shadows. False once it is kept.
bool pictureAhead(const QTransform& device, const QString& key, const QRectF& frame, const QList<Drop>& drops,
                  const std::function<void(QPainter&)>& draw);

// The shadow that the rim of shape casts inwards over its floor, clipped to the shape. Made
// once per shape, size, colour, blur, offset and device scale.
void inner(QPainter& painter, const SkinShape& shape, const QRectF& frame, const QColor& color, double radius,
           const QPointF& offset);
}
