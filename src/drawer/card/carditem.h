#pragma once

#include <QGraphicsObject>

class LayerCache;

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

protected:
    // The still layer the card paints before anything else of its own, if it has one.
    virtual LayerCache* bottomLayer() { return nullptr; }
};
