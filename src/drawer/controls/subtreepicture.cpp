#include "drawer/controls/subtreepicture.h"

#include "drawer/controls/afterframe.h"
#include "drawer/controls/drawsahead.h"
#include "drawer/controls/inbands.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/picturememory.h"
#include "drawer/controls/rescaling.h"

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <atomic>
#include <cmath>
#include <optional>

namespace {
std::atomic<int> madeCount = 0;

// How long a frame may spend drawing ahead: what is left of a frame's budget once the rest of
// the scene is composited.
constexpr qint64 aheadBudgetNs = 4'000'000;

// No corner of rect lies half a device pixel or more apart under a and b.
bool withinHalfPixel(const QTransform& a, const QTransform& b, const QRectF& rect)
{
    for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
        const QPointF apart = a.map(corner) - b.map(corner);
        if (std::abs(apart.x()) >= 0.5 || std::abs(apart.y()) >= 0.5)
            return false;
    }
    return true;
}

bool stacksBehind(const QGraphicsItem& child)
{
    return child.flags() & QGraphicsItem::ItemStacksBehindParent
           || (child.zValue() < 0 && child.flags() & QGraphicsItem::ItemNegativeZStacksBehindParent);
}

// An item of the tree to paint: its transform to the tree's root and its opacity there.
struct Piece {
    QGraphicsItem* item;
    QTransform toRoot;
    double opacity;
};

// Item and what it shows of its children, in the scene's stacking order.
void collect(QGraphicsItem& item, const QTransform& toRoot, double opacity, QList<Piece>& pieces)
{
    const QList<QGraphicsItem*> children = item.childItems(); // in stacking order
    const auto addChildren = [&](bool behind) {
        for (QGraphicsItem* child : children) {
            if (stacksBehind(*child) != behind || !child->isVisible() || child->opacity() <= 0)
                continue;
            collect(*child, child->itemTransform(&item) * toRoot, opacity * child->opacity(), pieces);
        }
    };
    addChildren(true);
    if (!(item.flags() & QGraphicsItem::ItemHasNoContents))
        pieces.append({&item, toRoot, opacity});
    addChildren(false);
}
} // namespace

// A picture being drawn a few items at a time, under one device transform.
struct SubtreePicture::Parts {
    explicit Parts(const DevicePixels& pixels) : pixels(pixels) {}
    DevicePixels pixels;
    qsizetype next = 0; // the first item, in painting order, not drawn yet
};

SubtreePicture::SubtreePicture(QGraphicsItem& item, Drawn drawn)
    : m_item(item)
    , m_drawn(drawn)
    , m_shownAt(drawn == Drawn::asShown && item.parentItem() ? item.itemTransform(item.parentItem()) : QTransform())
{
}

SubtreePicture::~SubtreePicture() = default;

int SubtreePicture::made()
{
    return madeCount;
}

QTransform SubtreePicture::rest() const
{
    return m_drawn == Drawn::asShown ? m_shownAt : QTransform::fromTranslate(m_item.x(), m_item.y());
}

void SubtreePicture::drawAhead(const QTransform& parentDevice, QPainter::RenderHints hints)
{
    if (!drawn())
        drawOn(DevicePixels::cleaned(rest() * parentDevice), hints, aheadBudgetNs);
}

void SubtreePicture::drawWhole(const QTransform& parentDevice, QPainter::RenderHints hints)
{
    if (!drawn())
        drawOn(DevicePixels::cleaned(rest() * parentDevice), hints);
}

bool SubtreePicture::drawOn(const QTransform& device, QPainter::RenderHints hints, qint64 budgetNs)
{
    if (m_parts) {
        const DevicePixels now(device, m_bounds);
        if (!now.valid || now.pixels != m_parts->pixels.pixels || !DevicePixels::same(now.local, m_parts->pixels.local))
            m_parts.reset(); // it moved on the device since it was begun: begin again
    }
    if (!m_parts) {
        m_bounds = m_item.boundingRect() | m_item.childrenBoundingRect();
        const DevicePixels pixels(device, m_bounds);
        if (!pixels.valid)
            return false;
        m_parts = std::make_unique<Parts>(pixels);
        m_image = PictureMemory::image(pixels.pixels.size(), QImage::Format_ARGB32_Premultiplied);
    }
    std::optional<Rescaling::Sharp> kept;
    if (m_drawn == Drawn::sharp)
        kept.emplace();
    // Gathered afresh each time: the tree may have changed since the last part was drawn.
    QList<Piece> pieces;
    collect(m_item, QTransform(), 1, pieces);
    const DevicePixels& pixels = m_parts->pixels;
    const QTransform onImage = pixels.onPicture();
    QElapsedTimer clock;
    clock.start();
    QPainter p(&m_image);
    p.setRenderHints(hints);
    const AfterFrame::InPicture inPicture;
    while (m_parts->next < pieces.size()) {
        const Piece& piece = pieces[m_parts->next];
        const QTransform onDevice = piece.toRoot * onImage;
        // Only parts drawn within a budget take an item's pictures apart from its paint.
        auto* ahead = budgetNs >= 0 ? dynamic_cast<DrawsAhead*>(piece.item) : nullptr;
        if (!ahead || !ahead->drawNextAhead(onDevice)) {
            ++m_parts->next;
            QStyleOptionGraphicsItem option;
            option.exposedRect = piece.item->boundingRect();
            p.save();
            p.setOpacity(piece.opacity);
            p.setTransform(onDevice);
            piece.item->paint(&p, &option, nullptr);
            p.restore();
        }
        if (budgetNs >= 0 && clock.nsecsElapsed() >= budgetNs)
            break;
    }
    p.end();
    if (m_parts->next < pieces.size())
        return true;
    m_local = pixels.local;
    m_area = pixels.local.inverted().mapRect(QRectF(pixels.pixels));
    m_parts.reset();
    ++madeCount;
    return true;
}

void SubtreePicture::draw(QPainter* painter)
{
    // Fully opaque and still, the item looks as its picture would: no need to draw it yet.
    if (!drawn() && m_drawn == Drawn::asCached && m_item.effectiveOpacity() >= 1) {
        drawSource(painter);
        return;
    }
    const QTransform now = m_item.parentItem() ? m_item.itemTransform(m_item.parentItem()) : m_item.sceneTransform();
    const QTransform device = DevicePixels::cleaned(painter->deviceTransform());
    const QTransform resting = DevicePixels::cleaned(rest() * now.inverted() * painter->deviceTransform());
    // Drawn where the item rests (at scale 1, or as it showed), whatever its scale now.
    if (!drawn() && !drawOn(resting, painter->renderHints())) {
        drawSource(painter); // rotated or sheared: no picture to keep
        return;
    }
    // Shown where the item is now, scaled with it; within half a pixel of where it rests (a
    // spring's tail), pixel for pixel as drawn there.
    const DevicePixels at(withinHalfPixel(device, resting, m_bounds) ? resting : device, m_bounds);
    if (at.valid && DevicePixels::same(at.local, m_local) && at.pixels.size() == m_image.size()) {
        at.copy(*painter, m_image, true);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    drawImageInBands(*painter, m_area, m_image);
    painter->restore();
}
