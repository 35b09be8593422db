#pragma once

#include <QColor>
#include <QConicalGradient>
#include <QLinearGradient>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <utility>

// The colour words of the skins and the few gradient forms they use.
namespace Colours {
inline QColor white(double a) { return QColor::fromRgbF(1, 1, 1, float(a)); }
inline QColor black(double a) { return QColor::fromRgbF(0, 0, 0, float(a)); }
// An opaque sRGB grey of white level w.
inline QColor grey(double w) { return QColor::fromRgbF(float(w), float(w), float(w), 1); }
inline QColor srgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b), 1); }

// c moved fraction of the way towards target, every component including alpha.
QColor blended(const QColor& c, double fraction, const QColor& target);
inline QColor towardsBlack(const QColor& c, double fraction) { return blended(c, fraction, Qt::black); }
inline QColor towardsWhite(const QColor& c, double fraction) { return blended(c, fraction, Qt::white); }
QColor opaque(QColor c);

using Stops = QList<std::pair<double, QColor>>;
// Colours at even spacing.
Stops even(const QList<QColor>& colours);

// From the top edge of frame to its bottom edge.
QLinearGradient vertical(const QRectF& frame, const Stops& stops);
// From the leading edge to the trailing edge.
QLinearGradient horizontal(const QRectF& frame, const Stops& stops);
// From the top leading corner to the bottom trailing corner.
QLinearGradient diagonal(const QRectF& frame, const Stops& stops);

// An angular gradient that runs clockwise on screen from startRadians (0 points right, y down).
// Qt's conical gradient runs anticlockwise from a counter-clockwise angle in degrees: the stops
// are mirrored (1 − location) and the start angle negated.
QConicalGradient angular(const QPointF& center, double startRadians, const Stops& stops);
}
