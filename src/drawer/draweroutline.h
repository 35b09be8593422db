#pragma once

#include <QList>
#include <QRectF>
#include <QRegion>
#include <cstddef>

class DrawerModel;
class DrawerRoot;
class PlayerModel;
class QGraphicsScene;

// What the drawer's content draws, as a region of the content, for cutting the window to it
// where no compositor runs. The card comes from its picture's alpha, drawn again only when its
// look changes (skin, finish, size, edge, grip shown) and never while it cross-fades; the tab and
// the resize grip from their shapes under their current transforms, so the tab's hover and press
// springs cost no drawing.
class DrawerOutline {
public:
    DrawerOutline(PlayerModel& player, DrawerModel& drawer, QGraphicsScene& scene, DrawerRoot& root);

    // In content coordinates (the scene's), for a window of the given pixel density.
    QRegion region(double devicePixelRatio);
    // The card is between two looks (a skin cross-fade): the region needs asking again. Meanwhile
    // it is the outline last found, kept centred and scaled with the card, with the incoming
    // view's outline at rest if known, else its shape; the card is drawn once the fade rests, if
    // its look at rest was not seen before.
    bool changing() const;
    // While a resize drag runs, the card's region is the one it had when the drag began, scaled
    // and placed as the card now is: no picture of the card per move. It is found again once
    // the drag ends.
    void setResizing(bool resizing) { m_resizing = resizing; }
    // How many times the card's picture has been drawn for its outline (for tests).
    int cardDraws() const { return m_cardDraws; }

private:
    // A card outline found before, relative to the top left of the area it was drawn in.
    struct Known {
        size_t key;
        QRegion region;
    };
    // Where the card is drawn for its outline: its rect on whole points and the reach around it,
    // and what its outline there depends on.
    struct Placed {
        QRect area;
        size_t key;
    };

    QRegion cardRegion(double devicePixelRatio);
    QRegion fadingCardRegion(double devicePixelRatio);
    size_t look(double devicePixelRatio) const;
    Placed placed(const QRectF& card, double devicePixelRatio) const;
    const QRegion* known(size_t key);
    QRegion tabRegion() const;
    QRegion gripRegion() const;

    PlayerModel& m_player;
    DrawerModel& m_drawer;
    QGraphicsScene& m_scene;
    DrawerRoot& m_root;
    size_t m_cardKey = 0;
    QRegion m_card;
    size_t m_cardLook = 0; // the look m_card was found for, but for the card's size
    QRectF m_cardRect; // the card's rect when m_card was found
    QPointF m_cardCentre; // the middle of the card's views when m_card was found
    double m_cardScale = 1; // the card's scale when m_card was found
    bool m_resizing = false;
    int m_cardDraws = 0;
    QList<Known> m_known; // most recently used first
};
