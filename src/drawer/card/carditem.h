#pragma once

#include <QGraphicsObject>
#include <QPainter>
#include <functional>

class LayerCache;
class QTransform;

// A player card the drawer shows, laid out at its skin's base size from (0, 0).
class CardItem : public QGraphicsObject {
    Q_OBJECT
public:
    using QGraphicsObject::QGraphicsObject;
    // Animations may run (the drawer is open).
    virtual void setRunning(bool running) = 0;
    // The card is the first thing painted on a surface cleared to transparent, as in the drawer's
    // own window: its bottom layer may then replace the pixels under it instead of blending.
    virtual void setOverClear(bool overClear);
    // Has the pictures its still layers keep for a paint under device (the card's own device
    // transform) drawn where no frame waits for them, and calls done on the main thread once they
    // are kept; a card that cannot calls it at once. A later call replaces one not done yet.
    virtual void keepLayersFor(const QTransform& device, QPainter::RenderHints hints, std::function<void()> done);

protected:
    // The still layer the card paints before anything else of its own, if it has one.
    virtual LayerCache* bottomLayer() { return nullptr; }
};
