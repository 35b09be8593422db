#pragma once

#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/imagefade.h"
#include "drawer/controls/layercache.h"

#include <QGraphicsObject>

class PlayerModel;

// The cover square with its placeholder, the advertisement badge and the paused look: a paused
// track's cover shrinks to 90 % and its shadow softens. At rest it is one cached picture; its
// animations move cached pictures: the pause spring scales the cover's face and cross-fades the two
// kept shadows, and a new cover fades in as a picture of its own over the picture from before.
class Cover final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double pausedScale = 0.9;

    Cover(PlayerModel& model, double side = 272, QGraphicsItem* parent = nullptr);

    // The owner's outline, in the owner's coordinates: the cover and its shadow stay inside it.
    void setBound(const QPainterPath& inParent);

    bool paused() const;
    QString placeholderSymbol() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void refresh(bool animated);
    QRectF square() const { return {0, 0, m_side, m_side}; }
    LayerCache::Key faceKey(const QImage& art) const;
    void paintFace(QPainter& painter, LayerCache& layer, const QImage& art) const;
    void clipToBound(QPainter& painter) const;
    void paintShadows(QPainter& painter) const;
    void paintLayer(QPainter& painter, const QImage& art) const;
    void paintFaceLayer(QPainter& painter, const QImage& art) const;
    void paintPicture(QPainter& painter, const QImage& image) const;
    void paintPlaceholder(QPainter& painter) const;
    void paintBadge(QPainter& painter) const;

    PlayerModel& m_model;
    double m_side;
    ImageFade m_fade;
    AnimatedValue m_pause; // 0 playing or empty, 1 paused
    struct Look {
        QString symbol;
        bool ad = false;
        bool operator==(const Look&) const = default;
    };
    Look m_look;
    QPainterPath m_bound;
    LayerCache m_layer{LayerCache::Copy::plain}; // at rest: the shadow and the face
    LayerCache m_face{LayerCache::Copy::plain}; // while the spring runs: the face under any new cover
    LayerCache m_incoming{LayerCache::Copy::plain}; // while a new cover fades in: its face
};
