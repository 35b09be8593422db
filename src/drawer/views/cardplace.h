#pragma once

#include "drawer/card/carditem.h"
#include "player/skin.h"

class PlayerModel;

// The card host for the player's skin.
CardItem* makeCard(PlayerModel& player);
// The skin whose card makeCard() shows for the chosen one; the drawer lays out around it.
Skin shownSkin(Skin chosen);
// The card is still cross-fading between two skins: what it draws is not yet the new skin's.
bool cardChanging(const CardItem& card);
// The shapes of the views a changing card fades in and has not shown at rest, the current one
// first, in the card's coordinates at their places at rest: its outline without a picture.
QList<QPainterPath> cardIncomingShapes(const CardItem& card);
