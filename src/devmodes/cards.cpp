#include "devmodes/cards.h"

#include "drawer/views/cardplace.h"
#include "player/playermodel.h"

QGraphicsObject* deviceCard(PlayerModel& model, bool running)
{
    if (shownSkin(model.skin()) != model.skin())
        return nullptr;
    CardItem* card = makeCard(model);
    card->setRunning(running);
    return card;
}
