#pragma once

#include "player/playermodel.h"

#include <QPointF>
#include <QRegion>
#include <memory>
#include <optional>

class DrawerController;
class QGraphicsObject;
class QGraphicsScene;
class QWidget;
class XUser;

// The app's drawer as the application builds it, with a track playing, and the ways a user
// reaches its parts: where an item is on the screen, and the skin menu's entries.
class AnimStage {
public:
    AnimStage();
    ~AnimStage();

    PlayerModel& player() { return m_player; }
    DrawerController& drawer() { return *m_drawer; }

    // The next poll: the same track on another cover, or the same track paused or playing.
    void changeTrack();
    void setPlaying(bool playing);

    // The first shown item of a class in the drawer or the library panel, none when absent; with
    // notOver, the first that does not overlap an item of that class.
    QGraphicsObject* item(const char* className, const char* notOver = nullptr) const;
    // A point of an item in screen coordinates: fraction (0, 0) is its top left, (1, 1) its
    // bottom right.
    std::optional<QPointF> at(const char* className, QPointF fraction = {0.5, 0.5}) const;
    std::optional<QPointF> at(const QGraphicsObject* object, QPointF fraction = {0.5, 0.5}) const;
    // A point on the card's own body or its backdrop, where no control takes the click.
    std::optional<QPointF> cardBody() const;
    // Off every window of the app.
    QPointF away() const;
    // Clicks the entry of the open pop-up menu named name; false when no menu shows it.
    bool clickMenuEntry(XUser& pointer, const QString& name) const;

    // What only the steady animations of a playing track (equaliser, marquee, disc, reels) cover,
    // in the viewport's coordinates.
    bool onlySteady(QWidget* viewport, const QRegion& painted) const;

private:
    QList<QGraphicsScene*> scenes() const;

    PlayerModel m_player;
    std::unique_ptr<DrawerController> m_drawer;
    bool m_secondCover = false;
};
