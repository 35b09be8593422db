#pragma once

#include "drawer/controls/layercache.h"

#include <QGraphicsObject>

class ArtTile;
class Marquee;
class PlayerModel;
class Scrubber;

// The digital player's colour screen: a bezel, and behind the glass the status bar, the cover,
// two scrolling text lines, the seek bar and a glare.
class DigitalScreen final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double width = 262;
    static constexpr double height = 254;

    DigitalScreen(PlayerModel& m, bool running, QGraphicsItem* parent = nullptr);

    void setRunning(bool running);

    // The status symbol: seek arrows while a scrub runs, else play or pause.
    QString statusSymbol() const;
    // The volume as shown: the whole number towards zero; not a number shows 0.
    static long long shownVolume(double volume);

    ArtTile& art() const { return *m_art; }
    Marquee& title() const { return *m_title; }
    Marquee& subtitle() const { return *m_subtitle; }
    Scrubber& scrubber() const { return *m_scrubber; }
    QGraphicsItem& statusBar() const { return *m_status; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void refresh();
    void paintStill(QPainter& painter) const;

    PlayerModel& m_m;
    bool m_running;
    LayerCache m_still;
    QGraphicsItem* m_status;
    ArtTile* m_art;
    Marquee* m_title;
    Marquee* m_subtitle;
    Scrubber* m_scrubber;
    QString m_statusShown; // what the status bar last drew
};
