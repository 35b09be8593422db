/*
 * Builds the drawer's content and keeps the card, the grip and the tab in place for the current
 * skin, scale, edge and open state. Changes in the player or the drawer model run layout(), which
 * recomputes every position from those values, so it can be repeated at will. Mouse presses that
 * reach the root itself may become a drag of the card's body, reported to the model once per
 * press.
 */
#include "drawer/views/drawerroot.h"

#include "drawer/drawermodel.h"
#include "drawer/geometry/drawergeometry.h"
#include "drawer/views/cardplace.h"
#include "drawer/views/resizehandle.h"
#include "drawer/views/tabhandle.h"
#include "player/playermodel.h"

#include <QGraphicsSceneMouseEvent>
#include <algorithm>

using G = DrawerGeometry;

DrawerRoot::DrawerRoot(PlayerModel& player, DrawerModel& drawer, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_player(player)
    , m_drawer(drawer)
    , m_card(makeCard(player))
    , m_handle(new ResizeHandle(false, this))
    , m_tab(new TabHandle(player, drawer, this))
{
    m_card->setParentItem(this);
    // Keeps the card beneath its siblings, the grip and the tab, which have the default z of 0.
    m_card->setZValue(-1);
    // Scaling about the top left keeps the position set in layout() the card's visible corner.
    m_card->setTransformOriginPoint(0, 0);
    setAcceptedMouseButtons(Qt::LeftButton);
    DrawerModel* model = &drawer;
    m_handle->onDrag = [model](QPointF p) { model->onResizeDrag(p); };
    for (auto signal : {&DrawerModel::edgeChanged, &DrawerModel::tabOffsetChanged, &DrawerModel::scaleChanged,
                        &DrawerModel::openChanged})
        connect(&drawer, signal, this, &DrawerRoot::layout);
    connect(&player, &PlayerModel::skinChanged, this, &DrawerRoot::layout);
    layout();
}

QPointF DrawerRoot::handleAnchor(Skin skin, bool right, const QSizeF& card, double scale)
{
    // The disc's grip sits at a point of its picture, so it moves with the scale; for other skins
    // it stays 4 points in from the corner, at (4, 526) for a 312 by 530 card on the right edge.
    if (skin == Skin::disc)
        return {right ? 46 * scale : card.width() - 46 * scale, 262 * scale};
    return {right ? 4 : card.width() - 4, card.height() - 4};
}

QSizeF DrawerRoot::contentSize() const
{
    const QSizeF card = scaled(shownSkin(m_player.skin()).baseSize(), m_drawer.scale());
    // The same sums as DrawerGeometry::fullW() and fullH(): a 312-wide card gives 366. Change them
    // together.
    return {card.width() + G::tabLead + G::tabW + G::gap + G::edgeMargin, 2 * G::padV + std::max(G::tabH, card.height())};
}

QRectF DrawerRoot::cardRect() const
{
    const QSizeF card = scaled(shownSkin(m_player.skin()).baseSize(), m_drawer.scale());
    const bool right = m_drawer.edge() == Edge::right;
    const double x = right ? G::tabLead + G::tabW + G::gap : G::edgeMargin;
    return {QPointF(x, (contentSize().height() - card.height()) / 2), card};
}

void DrawerRoot::layout()
{
    const bool right = m_drawer.edge() == Edge::right;
    const QSizeF size = contentSize();
    // Only a new size is a geometry change: one repaints the whole content, and opening is not one.
    if (size != m_size) {
        // Must come before m_size changes, because boundingRect() returns it and the scene needs
        // the old bounds.
        prepareGeometryChange();
        m_size = size;
    }
    const QRectF card = cardRect();

    m_card->setScale(m_drawer.scale());
    m_card->setPos(card.topLeft());
    m_card->setRunning(m_drawer.open());

    const QPointF anchor = handleAnchor(shownSkin(m_player.skin()), right, card.size(), m_drawer.scale());
    m_handle->setMirrored(!right);
    // An item's position is its top left; subtracting half the side centres the grip on the
    // anchor.
    m_handle->setPos(card.topLeft() + anchor - QPointF(ResizeHandle::side / 2, ResizeHandle::side / 2));
    m_handle->setVisible(m_drawer.open());

    const double tabX = right ? G::tabLead : size.width() - G::tabLead - G::tabW;
    // Added, since y grows downwards here; DrawerGeometry, with y up, subtracts its offset.
    m_tab->setPos(tabX, size.height() / 2 + m_drawer.tabOffset() - G::tabH / 2);
}

QRectF DrawerRoot::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void DrawerRoot::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
}

// A press that no control of the card took starts a possible body drag.
void DrawerRoot::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The test uses the card's own unscaled coordinates. An ignored press leaves the root without
    // the mouse, so no moves follow it.
    if (!m_card->shape().contains(m_card->mapFromParent(event->pos()))) {
        event->ignore();
        return;
    }
    m_bodyDrag.press(*event);
}

void DrawerRoot::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (const auto start = m_bodyDrag.moved(*event))
        m_drawer.onBodyDrag(*start);
}
