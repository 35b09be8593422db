#pragma once

#include "drawer/card/carditem.h"
#include "player/skin.h"

#include <QList>
#include <functional>
#include <memory>

class PlayerModel;
class QMenu;
class SkinsAhead;
struct Motion;

// The card host: shows the view of the chosen skin at its base size, makes a fresh view for every
// skin change, and carries the skin menu on a secondary click. A change made through animated()
// fades the old view out, from the opacity it has, while the new one fades in growing from 0.9; any
// other change swaps at once and ends a running fade.
class DeviceCard final : public CardItem {
    Q_OBJECT
public:
    static constexpr double enterScale = 0.9;

    DeviceCard(PlayerModel& model, bool running, QGraphicsItem* parent = nullptr);
    ~DeviceCard() override;

    // The skin whose view is shown for the chosen one: the glass card stands in for a skin not drawn yet.
    static Skin shownSkin(Skin chosen);
    // Runs change so that a skin change it makes swaps the views with motion.
    static void animated(const Motion& motion, const std::function<void()>& change);

    void setRunning(bool running) override;
    void setOverClear(bool overClear) override;
    void keepLayersFor(const QTransform& device, QPainter::RenderHints hints, std::function<void()> done) override;
    bool running() const { return m_running; }
    // The view of the current skin, and those still fading out after changes, oldest first.
    CardItem* view() const { return m_view; }
    QList<CardItem*> leaving() const;
    // The shapes of the views that came in by a fade not yet at rest, the current one first, each
    // within its frame at its place at scale 1 (where it rests or would have), whatever its fade
    // shows now. The oldest leaving view, which rested before the change, is not among them.
    QList<QPainterPath> incomingShapes() const;
    QSizeF size() const;
    // The skins not shown have been drawn ahead where the card shows on screen (see SkinsAhead).
    bool othersDrawnAhead() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    struct Leaving {
        CardItem* view;
        double from; // its opacity when the running fade began
        QSizeF frame; // its skin's base size
    };
    struct Transition;

    CardItem* makeView(PlayerModel& model, Skin skin, bool running, QGraphicsItem* parent) const;
    CardItem* makeView(Skin skin, bool running);
    void prepareFadeMemory(const QWidget* viewport) const;
    void skinChanged();
    void showTransition(double spring);
    void rest();
    void dropLeaving();

    PlayerModel& m_model;
    bool m_running;
    bool m_overClear = false;
    Skin m_skin;
    CardItem* m_view = nullptr;
    QList<Leaving> m_leaving;
    std::unique_ptr<Transition> m_transition;
    std::unique_ptr<SkinsAhead> m_ahead;
    std::unique_ptr<QMenu> m_menu;
};
