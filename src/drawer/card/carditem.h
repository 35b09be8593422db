#pragma once

#include <QGraphicsObject>

// A player card the drawer shows, laid out at its skin's base size from (0, 0).
class CardItem : public QGraphicsObject {
    Q_OBJECT
public:
    using QGraphicsObject::QGraphicsObject;
    // Animations may run (the drawer is open).
    virtual void setRunning(bool running) = 0;
};
