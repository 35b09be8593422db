#pragma once

#include "player/skin.h"

#include <QList>
#include <QObject>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>
#include <QTransform>
#include <functional>
#include <memory>

class CardItem;
class PlayerModel;

// Draws the still layers of the skins not shown, in the idle time after the card has shown on
// screen, as their views would draw them at the card's place: the caches that keep a skin's
// layers for the process then serve a first change to it as they serve a later one, and its fade
// moves from its first frame. Each skin is drawn in its first finish, as a stand-in view over a
// copy of the player state, on a thread of its own: a skin's picture takes longer than a frame,
// and the main thread's frames must not wait on it. Only that thread touches a stand-in while it
// draws; the caches it fills are shared under their locks.
class SkinsAhead final : public QObject {
public:
    using MakeView = std::function<CardItem*(PlayerModel& model, Skin skin)>;

    SkinsAhead(const PlayerModel& shown, MakeView makeView);
    ~SkinsAhead() override;

    // The card was painted on screen under device with hints: once that has held still for a
    // while, the skins not shown are drawn there (again, if it changed since they were).
    void shownAt(const QTransform& device, QPainter::RenderHints hints);
    // The shown skin at a new device (a resize let go), drawn on the thread once a skin under way
    // there is: done is called on the main thread once its layers are kept. A later call
    // replaces an earlier one that has not finished, whose done is then never called.
    void drawShown(const QTransform& device, QPainter::RenderHints hints, std::function<void()> done);
    // Holds the next skin back while the card is busy with motion of its own (a fade); any motion
    // that rescales pictures holds it back too, until it settles.
    void setHeld(bool held);
    // Every skin not shown has been drawn under the latest device.
    bool done() const { return m_done; }

private:
    struct Job;

    void begin();
    // Goes on with the skins left, if the next one waits and nothing holds it back now.
    void resume();
    void next();
    void finished(const std::shared_ptr<Job>& job);
    std::shared_ptr<PlayerModel> standInModel() const;
    // Draws a stand-in of skin over model under device on the thread; then calls finished with it
    // on the main thread.
    std::shared_ptr<Job> start(const std::shared_ptr<PlayerModel>& model, Skin skin, const QTransform& device,
                               QPainter::RenderHints hints, std::function<void(const std::shared_ptr<Job>&)> finished);

    const PlayerModel& m_shown;
    MakeView m_makeView;
    QTimer m_quiet; // the card has held still under one device this long
    QTransform m_device;
    QPainter::RenderHints m_hints;
    bool m_held = false;
    bool m_waiting = false; // the next skin waits for the hold to end
    bool m_done = false;
    QList<Skin> m_left;
    std::shared_ptr<PlayerModel> m_model; // the player state the stand-in views read
    std::shared_ptr<Job> m_job; // the skin being drawn, while one is
    std::shared_ptr<Job> m_shownJob; // the shown skin being drawn, while it is
    std::function<void()> m_shownDone;
    QThreadPool m_thread; // last: waits for a skin being drawn before the rest goes
};
