#pragma once

#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/imagefade.h"
#include "drawer/controls/layercache.h"

#include <QGraphicsObject>
#include <array>
#include <memory>
#include <utility>

class AfterFrame;
class PlayerModel;

// The cover square with its placeholder, the advertisement badge and the paused look: a paused
// track's cover shrinks to 90 % and its shadow softens. At rest it is one cached picture; its
// animations move cached pictures: the pause spring blends the playing and the paused look, each
// drawn once, and scales the blend; a new cover fades in as a picture of its own over the picture
// from before.
class Cover final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double pausedScale = 0.9;

    Cover(PlayerModel& model, double side = 272, QGraphicsItem* parent = nullptr);
    ~Cover() override;

    // The owner's outline, in the owner's coordinates: the cover and its shadow stay inside it.
    void setBound(const QPainterPath& inParent);

    bool paused() const;
    QString placeholderSymbol() const;
    // The part of the owner that the cover's face hides under opaque art as it shows now, in the
    // owner's coordinates: what lies beneath it there need not be drawn. Empty when nothing is hidden.
    QRectF hiddenInParent() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // What a picture of the cover's face shows.
    struct Look {
        QString symbol;
        bool ad = false;
        bool operator==(const Look&) const = default;
    };
    struct Face {
        QImage art;
        QColor tint;
        Look look;
    };

    void refresh(bool animated);
    Face current() const;
    // The face under a new one fading in, or the current one.
    Face under() const;
    QRectF square() const { return {0, 0, m_side, m_side}; }
    QTransform ownScale() const;
    QTransform scaledAbout(double scale) const;
    LayerCache::Key faceKey(const Face& face) const;
    LayerCache::Key restingKey(const Face& face, double paused) const;
    void paintResting(QPainter& painter, const Face& face);
    void paintMoving(QPainter& painter, const Face& face);
    LayerCache::Key lookKey(const Face& face, bool paused) const;
    // A look's picture where the cover lies unscaled under place.
    const QImage& lookPicture(QPainter::RenderHints hints, const QTransform& place, const Face& face, bool paused);
    void paintLook(QPainter& painter, const Face& face, bool paused);
    void drawLook(QPainter& painter, const Face& face, bool paused);
    // False where the looks cannot be mixed as pictures.
    bool blendLooks(const DevicePixels& unscaled, const Face& face, double paused, const QPainter& painter);
    void showMoving(QPainter& painter, const DevicePixels& unscaled) const;
    QRectF faceInterior() const;
    bool artOpaque(const QImage& art) const;
    void clipToBound(QPainter& painter) const;
    void paintShadows(QPainter& painter, double paused) const;
    // The shadows and the face, within the owner's outline.
    void paintLayer(QPainter& painter, const Face& face, double paused);
    void paintFace(QPainter& painter, const Face& face);
    void paintIncoming(QPainter& painter);
    void paintIncomingFace(QPainter& painter, const Face& face) const;
    void paintFaceLayer(QPainter& painter, const Face& face) const;
    void paintPicture(QPainter& painter, const QImage& image) const;
    void paintPlaceholder(QPainter& painter, const Face& face) const;
    void paintBadge(QPainter& painter) const;

    PlayerModel& m_model;
    double m_side;
    ImageFade m_fade;
    AnimatedValue m_pause; // 0 playing or empty, 1 paused
    Look m_look;
    Face m_outgoing; // what showed when the cover changed, while it fades out
    QPainterPath m_bound;
    QRectF m_extent; // the square and the farther reach of its two shadows
    // Unscaled: the playing look (also the cover at rest while playing), and of the paused look what
    // the spring blends in; the blend while the spring runs.
    std::array<LayerCache, 2> m_looks{LayerCache(LayerCache::Copy::plain, "cover playing", LayerCache::Kept::latestKey),
                                      LayerCache(LayerCache::Copy::plain, "cover paused", LayerCache::Kept::latestKey)};
    LayerCache m_layer{LayerCache::Copy::plain}; // at rest at any other scale: the shadows and the face
    QImage m_moving; // kept at rest: every pause and play blends into the same memory
    LayerCache::Key m_movingFace = 0; // the face and placing whose opaque interior m_moving holds
    // The last two arts looked at (the outgoing and the current cover) and whether each is opaque.
    mutable std::array<std::pair<qint64, bool>, 2> m_checkedArt {};
    LayerCache m_incoming{LayerCache::Copy::plain}; // while a new cover fades in: its face
    std::unique_ptr<AfterFrame> m_incomingAhead; // draws that face before the fade first shows it
    std::unique_ptr<AfterFrame> m_pausedAhead; // draws the paused cover at rest while the spring runs
    std::unique_ptr<AfterFrame> m_pausedLookAhead; // draws the paused look while it plays
};
