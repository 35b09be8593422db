#pragma once

#include "drawer/controls/layercache.h"
#include "skins/tapitem.h"

class PlayerModel;

// The rounded cover tile of the skins' screens and labels: the cover, or the tint with a note (a
// sign-in badge while sign-in is needed), with a soft shadow. A tap on it runs onTap.
class ArtTile final : public TapItem {
    Q_OBJECT
public:
    ArtTile(PlayerModel& m, double side, double radius = 8, QGraphicsItem* parent = nullptr);

    // The symbol of the placeholder shown without a cover.
    QString placeholderSymbol() const;
    // Paints the tile without its shadow into side × side at the origin.
    void paintTile(QPainter& painter) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    LayerCache::Key key() const;
    void refresh();

    PlayerModel& m_m;
    double m_side;
    double m_radius;
    LayerCache m_layer{LayerCache::Copy::plain, "art tile"};
    LayerCache::Key m_shown = 0;
};
