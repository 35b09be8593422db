#pragma once

#include "player/skin.h"
#include "skins/colours.h"
#include "skins/skinshape.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>

class QImage;
class QPainter;
class QTransform;

// The stateless drawings every skeuomorphic skin is made of. Each paints into the frame its
// owner gives it, so an item's paint() and a test's QImage share one path.

// Identifies a finish's look, for caches.
QString cacheKey(const Finish& f);

// Draws into a layer of its own over frame, then keeps only what lies inside mask and lays the
// layer down at the given opacity: blend modes inside act on the layer's content alone.
void maskedLayer(QPainter& painter, const QRectF& frame, const QPainterPath& mask, double opacity,
                 const std::function<void(QPainter&)>& draw);

// Draws into a layer of its own over frame and lays it down with shift added to each colour
// component, clamped, as a brightness change does. A shift of 0 draws straight onto painter.
void brightnessLayer(QPainter& painter, const QRectF& frame, double shift, const std::function<void(QPainter&)>& draw);

// Copies from into into (in place when they are one image) with shift added to each colour
// component, clamped, as a brightness change does; into is allocated only when its size differs.
void shiftBrightness(const QImage& from, QImage& into, double shift);

// Forgets every cached body and shadow picture and every layer kept for the process (the next
// paint draws afresh).
void dropSkinCaches();

// The surface texture of a body material. Deterministic: its randomness is hash01 alone.
struct MaterialLayer {
    BodyMaterial material;
    QPointF spinCenter{0.5, 0.5}; // centre of the spun rings, as a fraction of the size

    void paint(QPainter& painter, const QRectF& frame) const;
};

// A device body with a visible thickness, a lit face, a rim, a bevel and two drop shadows. The
// whole is drawn once per shape, size, finish, depth and device scale and then copied.
struct Body3D {
    SkinShape shape;
    Finish f;
    double depth = 7;
    QPointF spinCenter{0.5, 0.5};

    void paint(QPainter& painter, const QRectF& frame) const;
    // Draws ahead, a step a call, the picture a paint under device would draw (SoftShadow::
    // pictureAhead); false once it is drawn.
    bool drawAhead(const QTransform& device, const QRectF& frame) const;
    // What a body of this depth with its slab and shadows may cover around frame; the finish
    // plays no part, so views ask it without building one.
    static QRectF reach(const QRectF& frame, double depth);
    // Where a body hides what lies behind it: the face and the slab below it, not the shadows.
    static QPainterPath solid(const SkinShape& shape, const QRectF& frame, double depth);
};

// A sunken well for screens, windows and key beds.
struct Recess {
    SkinShape shape;
    QColor fill = Colours::grey(0.05);

    void paint(QPainter& painter, const QRectF& frame) const;
};

// A milled well: a sunken outline that any shape can take. It takes no clicks.
struct MachinedCut {
    SkinShape shape;

    void paint(QPainter& painter, const QRectF& frame) const;
};

// A legend set letter by letter along a circle, over its top (clockwise) or along its bottom,
// reading left to right either way. It fills a square of 2 · radius about its centre.
struct CurvedText {
    QString text;
    double radius;
    double size = 8;
    double tracking = 1.6;
    QColor color = Qt::white;
    bool bottom = false;

    struct Letter {
        QString text;
        QPointF at; // the letter's centre, from the circle's centre
        double rotation; // radians about that centre
    };
    QList<Letter> letters() const;
    void paint(QPainter& painter, const QPointF& center) const;
};
