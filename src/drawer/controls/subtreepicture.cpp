#include "drawer/controls/subtreepicture.h"

#include "drawer/controls/layercache.h"
#include "drawer/controls/rescaling.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>
#include <optional>

namespace {
int madeCount = 0;

bool stacksBehind(const QGraphicsItem& child)
{
    return child.flags() & QGraphicsItem::ItemStacksBehindParent
           || (child.zValue() < 0 && child.flags() & QGraphicsItem::ItemNegativeZStacksBehindParent);
}

// Paints item and what it shows of its children, in the scene's stacking order, under device.
void paintTree(QGraphicsItem& item, const QTransform& device, QPainter& painter)
{
    const QList<QGraphicsItem*> children = item.childItems(); // in stacking order
    const auto paintChildren = [&](bool behind) {
        for (QGraphicsItem* child : children) {
            if (stacksBehind(*child) != behind || !child->isVisible() || child->opacity() <= 0)
                continue;
            painter.save();
            painter.setOpacity(painter.opacity() * child->opacity());
            paintTree(*child, child->itemTransform(&item) * device, painter);
            painter.restore();
        }
    };
    paintChildren(true);
    if (!(item.flags() & QGraphicsItem::ItemHasNoContents)) {
        QStyleOptionGraphicsItem option;
        option.exposedRect = item.boundingRect();
        painter.save();
        painter.setTransform(device);
        item.paint(&painter, &option, nullptr);
        painter.restore();
    }
    paintChildren(false);
}
// Undoing the item's scale leaves rounding errors in the last bits, where caches keyed on the
// exact scale (shadows) would see another scale than the one the items rest at.
QTransform snapped(const QTransform& t)
{
    const auto snap = [](double v) { return std::round(v * 1e9) / 1e9; };
    return QTransform(snap(t.m11()), t.m12(), t.m21(), snap(t.m22()), snap(t.dx()), snap(t.dy()));
}
} // namespace

SubtreePicture::SubtreePicture(QGraphicsItem& item, Drawn drawn)
    : m_item(item)
    , m_drawn(drawn)
{
}

int SubtreePicture::made()
{
    return madeCount;
}

QTransform SubtreePicture::rest() const
{
    return QTransform::fromTranslate(m_item.x(), m_item.y());
}

void SubtreePicture::draw(QPainter* painter)
{
    const QTransform now = m_item.parentItem() ? m_item.itemTransform(m_item.parentItem()) : m_item.sceneTransform();
    const QTransform toNow = rest() * now.inverted(); // from the item at scale 1 to the item now
    const QTransform device = snapped(toNow * painter->deviceTransform());
    if (m_image.isNull()) {
        m_bounds = m_item.boundingRect() | m_item.childrenBoundingRect();
        const DevicePixels pixels(device, m_bounds);
        if (!pixels.valid) {
            drawSource(painter); // rotated or sheared: no picture to keep
            return;
        }
        std::optional<Rescaling::Sharp> kept;
        if (m_drawn == Drawn::sharp)
            kept.emplace();
        const QPainter::RenderHints hints = painter->renderHints();
        m_image = pixels.drawn([this, hints](QPainter& p) {
            p.setRenderHints(hints);
            paintTree(m_item, p.transform(), p);
        });
        m_local = pixels.local;
        m_area = pixels.local.inverted().mapRect(QRectF(pixels.pixels));
        ++madeCount;
    }
    const DevicePixels at(device, m_bounds);
    if (at.valid && DevicePixels::same(at.local, m_local) && at.pixels.size() == m_image.size()) {
        at.copy(*painter, m_image, true); // where it was drawn: pixel for pixel
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setWorldTransform(toNow, true);
    painter->drawImage(m_area, m_image);
    painter->restore();
}
