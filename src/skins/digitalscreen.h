#pragma once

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

    // The bezel and the glass under the screen's items, in the screen's coordinates: the player
    // draws it into its own still layer, so the screen item paints nothing itself.
    void paintStill(QPainter& painter) const;
    // What the still picture depends on, for the player's cache key.
    qint64 stillKey() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void refresh();

    PlayerModel& m_m;
    bool m_running;
    QGraphicsItem* m_status;
    ArtTile* m_art;
    Marquee* m_title;
    Marquee* m_subtitle;
    Scrubber* m_scrubber;
    QString m_statusShown; // what the status bar last drew
};
