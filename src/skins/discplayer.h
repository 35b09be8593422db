#pragma once

#include "drawer/card/carditem.h"
#include "drawer/controls/drawsahead.h"
#include "drawer/controls/layercache.h"
#include "skins/skinmaths.h"

#include <functional>
#include <optional>

struct Body3D;
class DiscLCD;
class PlayerModel;
class ShownFinish;
class SpinningDisc;
class VolumeDial;
class WellKey;

// The disc skin: a round portable disc player seen from above, with the disc turning in its
// window, a legend arcing over it, four keys around it, the play key in its middle, the display
// below and the volume roller out of its left edge. Turning the disc by hand scratches: 10 s of
// track per turn, clockwise forward.
class DiscPlayer final : public CardItem, public DrawsAhead {
    Q_OBJECT
public:
    static constexpr double width = 320;
    static constexpr double height = 330;
    static constexpr double windowY = -34;
    static constexpr double discSize = 186;

    DiscPlayer(PlayerModel& m, bool running, QGraphicsItem* parent = nullptr);

    void setRunning(bool running) override;

    SpinState& spin() { return m_spin; }
    int redraw() const { return m_redraw; }
    SpinningDisc& disc() const { return *m_disc; }
    DiscLCD& display() const { return *m_lcd; }
    VolumeDial& volume() const { return *m_dial; }
    WellKey& likeKey() const { return *m_like; }
    WellKey& listKey() const { return *m_list; }
    WellKey& previousKey() const { return *m_previous; }
    WellKey& nextKey() const { return *m_next; }
    WellKey& playKey() const { return *m_play; }
    // The centre of the disc window, in the player's coordinates.
    static QPointF windowCenter();

    // The media clock by default; tests hand in their own.
    void setClock(std::function<double()> clock);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The body, in front of the volume roller.
    QPainterPath opaqueArea() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    bool drawNextAhead(const QTransform& device) override;

private:
    struct Sample {
        double a;
        double t;
    };
    void refresh();
    void scratchChange(QPointF location);
    void scratchEnd();
    void drawStill(QPainter& painter) const;
    LayerCache::Key stillKey() const;
    Body3D body() const;

    PlayerModel& m_model;
    ShownFinish* m_finish;
    bool m_running;
    SpinState m_spin;
    int m_redraw = 0;
    std::optional<Sample> m_last;
    std::function<double()> m_clock;
    std::optional<int> m_finishShown;
    std::optional<bool> m_likedShown;
    std::optional<bool> m_playingShown;
    VolumeDial* m_dial;
    SpinningDisc* m_disc;
    WellKey* m_play;
    DiscLCD* m_lcd;
    WellKey* m_like;
    WellKey* m_list;
    WellKey* m_previous;
    WellKey* m_next;
    LayerCache m_layer{LayerCache::Copy::plain, "disc body"};
};
