#pragma once

#include "skins/dragtracker.h"
#include "skins/turning.h"

#include <QGraphicsObject>
#include <functional>
#include <memory>
#include <optional>

class ArtTile;
class LayerCache;
class PlayerModel;
class SpinState;

// The outline of the tape-head opening: 24 points narrower at the top than at the bottom.
struct Trapezoid {
    static QPainterPath path(const QRectF& r);
};

// The two tape packs seen through the cassette's window. The spin state counts tape travel; a
// hub turns by travel ÷ its pack radius, so the small pack turns faster, as on a real tape.
class Reels final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double rate = 1600; // tape travel per second while playing
    static constexpr double width = 138;
    static constexpr double height = 38;

    Reels(SpinState& spin, QGraphicsItem* parent = nullptr);
    ~Reels() override;

    // The pack radius at a fraction played: the supply (left) pack runs 31 → 11, the take-up 11 → 31.
    static double packRadius(double frac, bool left);
    // A hub's turn in degrees for a tape travel.
    static double hubAngle(double travel, double frac, bool left);

    void setFrac(double frac);
    double frac() const { return m_frac; }
    void setSpinning(bool spinning);
    bool spinning() const { return m_turning.turning(); }
    void setRedraw(int redraw);
    int redraw() const { return m_redraw; }
    const Turning& turning() const { return m_turning; }

    // The travel one render shows: the timeline evaluated once at now.
    double travelAt(double now);

    std::function<double()> clock;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    static QPointF hubCentre(bool left);
    void drawWindow(QPainter& painter) const;

    SpinState& m_spin;
    double m_frac = 0;
    int m_redraw = 0;
    Turning m_turning;
    std::unique_ptr<LayerCache> m_window;
};

// The cassette in the deck's window: shell, label with the title in a handwriting face, the reel
// window, the head opening and four screws. Dragging it sideways winds the tape and previews the
// play position; a click opens or closes the library.
class Cassette final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double width = 252;
    static constexpr double height = 162;
    static constexpr double minimumDrag = DragTracker::clickSlop;

    Cassette(PlayerModel& model, SpinState& spin, QGraphicsItem* parent = nullptr);
    ~Cassette() override;

    void setSpinning(bool spinning);
    Reels& reels() const { return *m_reels; }
    ArtTile& tile() const { return *m_tile; }
    int redraw() const { return m_redraw; }

    std::function<double()> clock;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool sceneEvent(QEvent* event) override;

private:
    struct Sample {
        double x;
        double t;
    };
    void refresh();
    // What the still layer shows: the label's lines and whether the cover tile takes room.
    size_t labelKey() const;
    void windChange(double x);
    void windEnd();
    void drawStill(QPainter& painter) const;
    void drawLabel(QPainter& painter, const QRectF& label) const;

    PlayerModel& m_model;
    SpinState& m_spin;
    Reels* m_reels;
    ArtTile* m_tile;
    int m_redraw = 0;
    std::optional<Sample> m_lastX;
    DragTracker m_drag {minimumDrag};
    std::unique_ptr<LayerCache> m_layer;
    size_t m_labelShown = 0;
};
