#pragma once

#include "drawer/card/carditem.h"
#include "drawer/controls/layercache.h"

class DigitalPad;
class DigitalScreen;
class PlayerModel;
class ShownFinish;

// The digital skin: a pocket player in the current finish with its brand legend, colour screen
// and click wheel, laid out in the 312 × 530 card.
class DigitalPlayer final : public CardItem {
    Q_OBJECT
public:
    static constexpr double width = 312;
    static constexpr double height = 530;

    DigitalPlayer(PlayerModel& m, bool running, QGraphicsItem* parent = nullptr);

    // The card is on screen in the open drawer: the text lines may scroll.
    void setRunning(bool running) override;

    DigitalScreen& screen() const { return *m_screen; }
    DigitalPad& pad() const { return *m_pad; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    LayerCache* bottomLayer() override { return &m_still; }

private:
    void paintStill(QPainter& painter) const;

    PlayerModel& m_m;
    ShownFinish* m_finish;
    LayerCache m_still{LayerCache::Copy::plain, "digital body"};
    DigitalScreen* m_screen;
    DigitalPad* m_pad;
};
