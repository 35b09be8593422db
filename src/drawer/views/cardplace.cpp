#include "drawer/views/cardplace.h"

#include "drawer/card/playercard.h"

CardItem* makeCard(PlayerModel& player)
{
    return new PlayerCard(player, false);
}

Skin shownSkin(Skin chosen)
{
    Q_UNUSED(chosen);
    return Skin::glass;
}
