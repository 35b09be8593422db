/*
 * Keeps the concrete card class out of the callers' sight. The unchecked casts require a card that
 * really is a DeviceCard, as makeCard() creates.
 */
#include "drawer/views/cardplace.h"

#include "skins/devicecard.h"

CardItem* makeCard(PlayerModel& player)
{
    return new DeviceCard(player, false);
}

Skin shownSkin(Skin chosen)
{
    return DeviceCard::shownSkin(chosen);
}

bool cardChanging(const CardItem& card)
{
    return !static_cast<const DeviceCard&>(card).leaving().isEmpty();
}

QList<QPainterPath> cardIncomingShapes(const CardItem& card)
{
    return static_cast<const DeviceCard&>(card).incomingShapes();
}
