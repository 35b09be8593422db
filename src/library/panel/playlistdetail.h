#pragma once

#include "library/model/libitem.h"

#include <QGraphicsObject>

class CapsuleButton;
class HintView;
class LabelButton;
class LibraryModel;
class PlayerModel;
class RowList;
class ThumbnailCache;

// An opened playlist: back and play-all, its title, then its tracks or a hint while they load or
// when they cannot be shown. The playing track is the one whose key is the player's video.
class PlaylistDetail final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr int stillRows = 5;

    PlaylistDetail(LibraryModel& lib, PlayerModel& player, ThumbnailCache& thumbs, const QSizeF& size,
                   QGraphicsItem* parent = nullptr);

    void setPlaylist(const LibItem& playlist);
    void setSize(const QSizeF& size);
    void refresh();

    LabelButton* backButton() const { return m_back; }
    // Present only while the playlist has tracks.
    CapsuleButton* playAllButton() const;
    HintView* hint() const;
    RowList* list() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void layout();
    double contentTop() const;

    LibraryModel& m_lib;
    PlayerModel& m_player;
    QSizeF m_size;
    LibItem m_playlist;
    LabelButton* m_back;
    CapsuleButton* m_playAll;
    HintView* m_hint;
    RowList* m_list;
};
