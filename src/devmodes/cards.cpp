/*
 * Builds a card host only if DeviceCard would show the model's own skin.
 */
#include "devmodes/cards.h"

#include "player/playermodel.h"
#include "skins/devicecard.h"

QGraphicsObject* deviceCard(PlayerModel& model, bool running)
{
    if (DeviceCard::shownSkin(model.skin()) != model.skin())
        return nullptr;
    return new DeviceCard(model, running);
}
