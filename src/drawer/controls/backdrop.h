#pragma once

#include "drawer/controls/imagefade.h"
#include "drawer/controls/layercache.h"

#include <QGraphicsObject>
#include <QImage>
#include <array>
#include <functional>
#include <memory>

class AfterFrame;
class QPainterPath;
class PlayerModel;

// The dark background tinted from the cover with the blurred cover over it. A new cover
// cross-fades over the old one: the picture with the new cover fades in over the picture shown
// before it, kept as it was.
class Backdrop : public QGraphicsObject {
    Q_OBJECT
public:
    static QColor base() { return QColor::fromRgbF(0.05, 0.05, 0.07); }

    Backdrop(PlayerModel& model, const QSizeF& size, QGraphicsItem* parent = nullptr);
    ~Backdrop() override;

    void setSize(const QSizeF& size);
    // Rounds the backdrop's corners inside its own picture: a card that clipped its children to
    // its rounded shape would clip every child on every paint.
    void setCorner(double corner);
    // A thin light rim along the edge, kept in the same picture: drawn as an item of its own, its
    // narrow strips cost a copy per row.
    void setRimmed(bool rimmed);
    // What an opaque picture above hides of the backdrop as it shows now, in the backdrop's
    // coordinates, asked at each paint: there the backdrop is not copied.
    void setHidden(std::function<QRectF()> hidden);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // What a picture of the backdrop shows.
    struct Look {
        QImage cover;
        QColor tint;
    };
    Look current() const;
    void coverChanged();
    LayerCache::Key key(const Look& look) const;
    void paintPicture(QPainter& painter, LayerCache& layer, const Look& look) const;
    // Whether a layer is drawn onto a picture of its own or onto what lies under it.
    enum class Surface { ownPicture, shared };
    void paintLayer(QPainter& painter, const Look& look, Surface surface) const;
    QPainterPath outline() const;
    void cutCorners(QPainter& painter) const;
    void paintCover(QPainter& painter, const QImage& image) const;
    void paintRim(QPainter& painter) const;

    PlayerModel& m_model;
    QSizeF m_size;
    double m_corner = 0;
    bool m_rimmed = false;
    std::function<QRectF()> m_hidden;
    ImageFade m_fade;
    Look m_outgoing; // what showed when the cover changed, while it fades out
    // The picture of the current look, and the outgoing one's while a new cover fades in. They
    // trade places when a fade starts and stay when it ends: neither is drawn again for it.
    std::array<LayerCache, 2> m_pictures {LayerCache(LayerCache::Copy::plain, "backdrop", LayerCache::Kept::latestKey),
                                          LayerCache(LayerCache::Copy::plain, "backdrop", LayerCache::Kept::latestKey)};
    int m_front = 0;
    std::unique_ptr<AfterFrame> m_frontAhead; // draws the new look before the fade first shows it
};
