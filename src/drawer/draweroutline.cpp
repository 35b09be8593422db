#include "drawer/draweroutline.h"

#include "drawer/card/carditem.h"
#include "drawer/drawermodel.h"
#include "drawer/geometry/drawergeometry.h"
#include "drawer/views/cardplace.h"
#include "drawer/views/drawerroot.h"
#include "drawer/views/resizehandle.h"
#include "drawer/views/tabhandle.h"
#include "platform/windowshape.h"
#include "player/playermodel.h"

#include <QGraphicsScene>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
// Room around the card for the parts of a body drawn past its rect and for the resize grip, kept
// short of the gap to the tab.
constexpr int cardReach = int(DrawerGeometry::gap) - 1;
// Outlines kept for looks seen before: a few skins, sizes and edges.
constexpr qsizetype keptOutlines = 8;
} // namespace

DrawerOutline::DrawerOutline(PlayerModel& player, DrawerModel& drawer, QGraphicsScene& scene, DrawerRoot& root)
    : m_player(player)
    , m_drawer(drawer)
    , m_scene(scene)
    , m_root(root)
{
}

QRegion DrawerOutline::region(double devicePixelRatio)
{
    return cardRegion(devicePixelRatio) + tabRegion() + gripRegion();
}

bool DrawerOutline::changing() const
{
    return cardChanging(m_root.card());
}

size_t DrawerOutline::look(double devicePixelRatio) const
{
    // What the card's look depends on, but for its size and place. Not whether the drawer is
    // open: what opening adds, the grip, is added from its shape, so the first opening draws no
    // card for its outline.
    return qHashMulti(0, int(Skin::Kind(m_player.skin())), m_player.finishIndex(), int(m_drawer.edge()),
                      devicePixelRatio);
}

DrawerOutline::Placed DrawerOutline::placed(const QRectF& card, double devicePixelRatio) const
{
    const QRect area = card.toAlignedRect().adjusted(-cardReach, -cardReach, cardReach, cardReach);
    // The card's place within its area, to the fraction of a point, draws its edges as they are.
    const QPointF within = card.topLeft() - area.topLeft();
    return {area, qHashMulti(look(devicePixelRatio), m_drawer.scale(), within.x(), within.y(), area.width(),
                             area.height())};
}

const QRegion* DrawerOutline::known(size_t key)
{
    const auto found = std::find_if(m_known.begin(), m_known.end(), [key](const Known& k) { return k.key == key; });
    if (found == m_known.end())
        return nullptr;
    m_known.move(found - m_known.begin(), 0);
    return &m_known.first().region;
}

QRegion DrawerOutline::cardRegion(double devicePixelRatio)
{
    if (changing())
        return fadingCardRegion(devicePixelRatio);
    const QRectF card = m_root.cardRect();
    const size_t cardLook = look(devicePixelRatio);
    if (m_resizing && cardLook == m_cardLook && m_cardKey != 0) {
        const double scale = card.width() / m_cardRect.width();
        QTransform placed;
        placed.translate(card.left(), card.top());
        placed.scale(scale, scale);
        placed.translate(-m_cardRect.left(), -m_cardRect.top());
        return placed.map(m_card);
    }
    const Placed at = placed(card, devicePixelRatio);
    const size_t key = qHashMulti(at.key, at.area.x(), at.area.y());
    if (key == m_cardKey)
        return m_card;
    if (const QRegion* seen = known(at.key)) {
        m_card = seen->translated(at.area.topLeft());
    } else {
        // Drawn at the window's density and on whole points, so the card's cached layers serve as they are.
        const QRect& area = at.area;
        QImage picture((QSizeF(area.size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(devicePixelRatio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        m_scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        painter.end();
        const QRegion found = WindowShape::opaqueRegion(picture);
        m_known.prepend({at.key, found});
        if (m_known.size() > keptOutlines)
            m_known.removeLast();
        m_card = found.translated(area.topLeft());
        ++m_cardDraws;
    }
    m_cardKey = key;
    m_cardLook = cardLook;
    m_cardRect = card;
    m_cardCentre = m_root.card().sceneBoundingRect().center();
    m_cardScale = m_drawer.scale();
    return m_card;
}

// The views leaving stay centred on the card, so the outline found before the change still holds
// for the one that rested then, moved with the card's middle.
QRegion DrawerOutline::fadingCardRegion(double devicePixelRatio)
{
    const CardItem& card = m_root.card();
    const QRectF now = card.sceneBoundingRect();
    const double scale = m_drawer.scale() / m_cardScale;
    QTransform held;
    held.translate(now.center().x(), now.center().y());
    held.scale(scale, scale);
    held.translate(-m_cardCentre.x(), -m_cardCentre.y());
    QRegion region = held.map(m_card);
    const auto add = [&region](const QPainterPath& shape, const QTransform& toScene) {
        for (const QPolygonF& part : shape.toSubpathPolygons(toScene))
            region += QRegion(part.toPolygon(), Qt::WindingFill);
    };
    QList<QPainterPath> incoming = cardIncomingShapes(card);
    const Placed at = placed(now, devicePixelRatio);
    if (const QRegion* seen = known(at.key)) {
        region += seen->translated(at.area.topLeft());
        incoming.removeFirst();
    }
    for (const QPainterPath& shape : std::as_const(incoming))
        add(shape, card.sceneTransform());
    return region;
}

namespace {
// A shape's inside as a region, a point short of its edge: the polygon's corners fall on whole
// pixels, and a pixel it took in past the antialiased rim would show a shadow unblended, as black.
QRegion inside(const QRectF& bounds, double radius, const QTransform& toScene)
{
    constexpr double inset = 1;
    QPainterPath path;
    path.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    return QRegion(path.toFillPolygon(toScene).toPolygon());
}
} // namespace

QRegion DrawerOutline::tabRegion() const
{
    const TabHandle& tab = m_root.tab();
    return inside(QRectF(0, 0, DrawerGeometry::tabW, DrawerGeometry::tabH), DrawerGeometry::tabW / 2,
                  tab.sceneTransform());
}

// The grip's disc is clear enough to be left out of the card's picture, yet it must show and
// take the drag: it is drawn whole.
QRegion DrawerOutline::gripRegion() const
{
    const ResizeHandle& grip = m_root.handle();
    if (!grip.isVisible())
        return {};
    const QRectF disc = grip.shape().boundingRect();
    return inside(disc, disc.width() / 2, grip.sceneTransform());
}
