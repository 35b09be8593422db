#pragma once

#include "player/skin.h"

#include <QList>
#include <QObject>
#include <QPainter>
#include <QTimer>
#include <QTransform>
#include <functional>
#include <memory>

class CardItem;
class PlayerModel;
class SubtreePicture;

// Draws the still layers of the skins not shown, in the idle time after the card has shown on
// screen, as their views would draw them at the card's place: the caches that keep a skin's
// layers for the process then serve a first change to it as they serve a later one, and its fade
// moves from its first frame. Each skin is drawn in its first finish, as a stand-in view over a
// copy of the player state, a budgeted part at a time so that no frame waits on it.
class SkinsAhead final : public QObject {
public:
    using MakeView = std::function<CardItem*(PlayerModel& model, Skin skin)>;

    SkinsAhead(const PlayerModel& shown, MakeView makeView);
    ~SkinsAhead() override;

    // The card was painted on screen under device with hints: once that has held still for a
    // while, the skins not shown are drawn there (again, if it changed since they were).
    void shownAt(const QTransform& device, QPainter::RenderHints hints);
    // Holds the drawing while the card is busy with motion of its own (a fade).
    void setHeld(bool held) { m_held = held; }
    // Every skin not shown has been drawn under the latest device.
    bool done() const { return m_done; }

private:
    void begin();
    void drawPart();
    void next();

    const PlayerModel& m_shown;
    MakeView m_makeView;
    QTimer m_quiet; // the card has held still under one device this long
    QTimer m_parts;
    QTransform m_device;
    QPainter::RenderHints m_hints;
    bool m_held = false;
    bool m_done = false;
    QList<Skin> m_left;
    std::unique_ptr<PlayerModel> m_model; // the player state the stand-in views read
    std::unique_ptr<CardItem> m_view;
    std::unique_ptr<SubtreePicture> m_picture;
};
