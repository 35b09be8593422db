/*
 * Declares a fixed-size card that owns its controls as child items and follows one player model.
 * Construction builds and wires the children before the first refresh; later model signals and
 * setRunning() go through that same refresh. The accessors hand out the live children, not copies.
 */
#pragma once

#include "drawer/card/carditem.h"
#include "drawer/controls/layercache.h"

class Backdrop;
class Cover;
class IconButton;
class Marquee;
class PlayKey;
class PlayerModel;
class Scrubber;
class SignInKey;
class Slim;

// The glass skin's player: the cover on top, the title lines, the seek bar, the transport keys
// (or the sign-in key) and the volume row, over the tinted backdrop.
class PlayerCard final : public CardItem {
    Q_OBJECT
public:
    static constexpr double width = 312;
    static constexpr double height = 530;
    // Shared by the outline, the backdrop and the shadow, so that their rounding matches.
    static constexpr double corner = 28;

    PlayerCard(PlayerModel& model, bool running, QGraphicsItem* parent = nullptr);

    // Stores the flag and refreshes; the title lines scroll only while it is set and the model is
    // not rendering statically.
    void setRunning(bool running) override;

    Cover& cover() const { return *m_cover; }
    Marquee& title() const { return *m_title; }
    Marquee& subtitle() const { return *m_subtitle; }
    IconButton& likeKey() const { return *m_like; }
    Scrubber& scrubber() const { return *m_scrubber; }
    IconButton& previousKey() const { return *m_previous; }
    PlayKey& playKey() const { return *m_play; }
    IconButton& nextKey() const { return *m_next; }
    SignInKey& signInKey() const { return *m_signIn; }
    Slim& volume() const { return *m_volume; }
    IconButton& listKey() const { return *m_list; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    // The shadow is the one layer the card paints itself, beneath all its children.
    LayerCache* bottomLayer() override { return &m_shadow; }

private:
    void build();
    void wire();
    void refresh(bool animated);

    PlayerModel& m_model;
    bool m_running;
    // Children of this item, which deletes them with itself; unset until build() has run.
    Backdrop* m_backdrop;
    Cover* m_cover;
    Marquee* m_title;
    Marquee* m_subtitle;
    IconButton* m_like;
    Scrubber* m_scrubber;
    IconButton* m_previous;
    PlayKey* m_play;
    IconButton* m_next;
    SignInKey* m_signIn;
    Slim* m_volume;
    IconButton* m_list;
    LayerCache m_shadow{LayerCache::Copy::plain, "glass card shadow"};
};
