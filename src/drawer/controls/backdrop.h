#pragma once

#include "drawer/controls/imagefade.h"
#include "drawer/controls/layercache.h"

#include <QGraphicsObject>
#include <QImage>

class PlayerModel;

// The dark background tinted from the cover with the blurred cover over it. A new cover
// cross-fades over the old one: the picture with the new cover fades in over the picture shown
// before it, both cached.
class Backdrop : public QGraphicsObject {
    Q_OBJECT
public:
    static QColor base() { return QColor::fromRgbF(0.05, 0.05, 0.07); }

    Backdrop(PlayerModel& model, const QSizeF& size, QGraphicsItem* parent = nullptr);

    void setSize(const QSizeF& size);
    // Rounds the backdrop's corners inside its own picture: a card that clipped its children to
    // its rounded shape would clip every child on every paint.
    void setCorner(double corner);
    // A thin light rim along the edge, kept in the same picture: drawn as an item of its own, its
    // narrow strips cost a copy per row.
    void setRimmed(bool rimmed);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void coverChanged();
    void paintPicture(QPainter& painter, LayerCache& layer, const QImage& cover) const;
    void paintLayer(QPainter& painter, const QImage& cover) const;
    void paintCover(QPainter& painter, const QImage& image) const;
    void paintRim(QPainter& painter) const;

    PlayerModel& m_model;
    QSizeF m_size;
    double m_corner = 0;
    bool m_rimmed = false;
    ImageFade m_fade;
    LayerCache m_layer{LayerCache::Copy::plain}; // the picture at rest, or the one a new cover fades in over
    LayerCache m_incoming{LayerCache::Copy::plain}; // the new cover's while it fades in
};
