#pragma once

#include "player/skin.h"

#include <QGraphicsObject>

class PlayerModel;

// The player card the drawer shows, laid out at its skin's base size.
class CardItem : public QGraphicsObject {
    Q_OBJECT
public:
    using QGraphicsObject::QGraphicsObject;
    // Animations may run (the drawer is open).
    virtual void setRunning(bool running) = 0;
};

// The card for the player's skin. The glass card stands in for every skin until the skins'
// card host takes this place.
CardItem* makeCard(PlayerModel& player);
// The skin whose card makeCard() shows for the chosen one; the drawer lays out around it.
Skin shownSkin(Skin chosen);
