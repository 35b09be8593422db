#include "drawer/draweroutline.h"

#include "drawer/card/carditem.h"
#include "drawer/drawermodel.h"
#include "drawer/geometry/drawergeometry.h"
#include "drawer/views/cardplace.h"
#include "drawer/views/drawerroot.h"
#include "drawer/views/tabhandle.h"
#include "platform/windowshape.h"
#include "player/playermodel.h"

#include <QGraphicsScene>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {
// Room around the card for the parts of a body drawn past its rect and for the resize grip, kept
// short of the gap to the tab.
constexpr int cardReach = int(DrawerGeometry::gap) - 1;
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
    return cardRegion(devicePixelRatio) + tabRegion();
}

bool DrawerOutline::changing() const
{
    return cardChanging(m_root.card());
}

QRegion DrawerOutline::cardRegion(double devicePixelRatio)
{
    const QRectF card = m_root.cardRect();
    // What the card's look depends on, but for its size.
    const size_t look = qHashMulti(0, int(Skin::Kind(m_player.skin())), m_player.finishIndex(), m_drawer.open(),
                                   devicePixelRatio);
    if (m_resizing && look == m_cardLook && m_cardDraws > 0 && !changing()) {
        const double scale = card.width() / m_cardRect.width();
        QTransform placed;
        placed.translate(card.left(), card.top());
        placed.scale(scale, scale);
        placed.translate(-m_cardRect.left(), -m_cardRect.top());
        return placed.map(m_card);
    }
    const QRect area = card.toAlignedRect().adjusted(-cardReach, -cardReach, cardReach, cardReach);
    const size_t key = qHashMulti(look, m_drawer.scale(), area.x(), area.y(), area.width(), area.height());
    if (key == m_cardKey && !changing())
        return m_card;
    // Drawn at the window's density and on whole points, so the card's cached layers serve as they are.
    QImage picture((QSizeF(area.size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    painter.end();
    m_card = WindowShape::opaqueRegion(picture).translated(area.topLeft());
    m_cardKey = key;
    m_cardLook = look;
    m_cardRect = card;
    ++m_cardDraws;
    return m_card;
}

QRegion DrawerOutline::tabRegion() const
{
    const TabHandle& tab = m_root.tab();
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(0, 0, DrawerGeometry::tabW, DrawerGeometry::tabH), DrawerGeometry::tabW / 2,
                           DrawerGeometry::tabW / 2);
    return QRegion(capsule.toFillPolygon(tab.sceneTransform()).toPolygon());
}
