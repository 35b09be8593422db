#include "skins/shownpart.h"

#include <QGraphicsItem>
#include <QPainterPath>

namespace {
bool stacksBehindParent(const QGraphicsItem& item)
{
    return item.flags() & QGraphicsItem::ItemStacksBehindParent
           || (item.zValue() < 0 && item.flags() & QGraphicsItem::ItemNegativeZStacksBehindParent);
}
} // namespace

QPainterPath shownPart(const QGraphicsItem& item, const QPainterPath& outline)
{
    QPainterPath shown = outline;
    // Each link of the chain up decides on its own whether what hangs below it lies behind.
    const QGraphicsItem* link = &item;
    for (const QGraphicsItem* owner = item.parentItem(); owner; link = owner, owner = owner->parentItem()) {
        if (!stacksBehindParent(*link))
            continue;
        const QPainterPath solid = owner->opaqueArea();
        if (!solid.isEmpty())
            shown = shown.subtracted(item.mapFromItem(owner, solid));
    }
    return shown;
}
