#pragma once

#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/layercache.h"

#include <QGraphicsObject>
#include <QImage>
#include <functional>

class DrawerModel;
class EqualizerBars;
class PlayerModel;

// The capsule pull tab, tinted from the cover or the finish. It shows a chevron while hovered
// or pressed, the equaliser while a track plays, and three dots otherwise.
class TabHandle final : public QGraphicsObject {
    Q_OBJECT
public:
    enum class Glyph { chevron, equalizer, dots };

    TabHandle(PlayerModel& player, DrawerModel& drawer, QGraphicsItem* parent = nullptr);

    Glyph glyph() const;
    // The chevron points where a click would move the card.
    bool chevronPointsLeft() const;
    QColor tint() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // How many times the pictures a moving tab scales and fades have been drawn (for tests).
    int movingDraws() const { return m_glowLayer.draws() + m_bodyLayer.draws(); }

private:
    void refresh();
    // The animated values follow the models; each repaints only when it moves.
    void follow();
    void updateTransform();
    bool animated() const;
    void paintTab(QPainter& painter) const;
    void paintMoving(QPainter& painter);
    void paintBody(QPainter& painter) const;
    void paintGlyphs(QPainter& painter) const;

    PlayerModel& m_player;
    DrawerModel& m_drawer;
    EqualizerBars* m_bars;
    AnimatedValue m_hover;
    AnimatedValue m_press;
    AnimatedValue m_glow;
    AnimatedValue m_chevron;
    AnimatedValue m_equalizer;
    AnimatedValue m_dots;
    LayerCache m_still{LayerCache::Copy::plain};
    // While a value moves: the glow at full strength, faded, and the body; the hover and press
    // springs scale them as drawn (they rescale).
    LayerCache m_glowLayer;
    LayerCache m_bodyLayer;
};
