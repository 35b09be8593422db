#pragma once

#include "drawer/controls/layercache.h"
#include "drawer/controls/pressbutton.h"
#include "drawer/controls/symbolitem.h"

#include <QColor>

// The white round play/pause key with a glow in the cover's tint.
class PlayKey final : public PressButton {
    Q_OBJECT
public:
    static constexpr double side = 64;

    explicit PlayKey(QGraphicsItem* parent = nullptr);

    // The symbol change is animated as a replacement unless animated is false.
    void setPlaying(bool playing, bool animated = true);
    void setGlow(const QColor& tint);
    bool playing() const { return m_playing; }

    QPainterPath shape() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF disc() const { return {0, 0, side, side}; }
    void paintBody(QPainter& painter) const;
    void paintSymbol(QPainter& painter) const;

    bool m_playing = false;
    SymbolSwap m_symbol;
    QColor m_glow;
    LayerCache m_still{LayerCache::Copy::plain};
    LayerCache m_body{LayerCache::Copy::plain}; // the glow and the disc, under a swapping symbol
};

// The white capsule that asks the user to sign in.
class SignInKey final : public PressButton {
    Q_OBJECT
public:
    explicit SignInKey(double width, QGraphicsItem* parent = nullptr);

    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
