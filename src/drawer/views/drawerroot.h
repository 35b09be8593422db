#pragma once

#include "drawer/views/dragstart.h"
#include "player/skin.h"

#include <QGraphicsObject>

class CardItem;
class DrawerModel;
class PlayerModel;
class ResizeHandle;
class TabHandle;

// The whole content of the drawer panel: the card of the current skin, the resize grip at the
// card's inner lower corner and the pull tab beside the card. Drags that start on the card or
// the grip are handed to the drawer model's callbacks.
class DrawerRoot final : public QGraphicsObject {
    Q_OBJECT
public:
    DrawerRoot(PlayerModel& player, DrawerModel& drawer, QGraphicsItem* parent = nullptr);

    // The grip's anchor in card coordinates.
    static QPointF handleAnchor(Skin skin, bool right, const QSizeF& card, double scale);

    QSizeF contentSize() const;
    QRectF cardRect() const;
    CardItem& card() const { return *m_card; }
    ResizeHandle& handle() const { return *m_handle; }
    TabHandle& tab() const { return *m_tab; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void layout();

    PlayerModel& m_player;
    DrawerModel& m_drawer;
    CardItem* m_card;
    ResizeHandle* m_handle;
    TabHandle* m_tab;
    DragStart m_bodyDrag;
    QSizeF m_size;
};
