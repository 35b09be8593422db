/*
 * Defaults for cards without still layers: over-clear has nothing to reach, and done runs at once.
 */
#include "drawer/card/carditem.h"

#include "drawer/controls/layercache.h"

void CardItem::setOverClear(bool overClear)
{
    if (LayerCache* layer = bottomLayer())
        layer->setOverClear(overClear);
}

void CardItem::keepLayersFor(const QTransform&, QPainter::RenderHints, std::function<void()> done)
{
    done();
}
