#pragma once

#include "drawer/controls/animatedvalue.h"
#include "library/model/librarymodel.h"

#include <QGraphicsObject>
#include <optional>

class Backdrop;
class HintView;
class LabelButton;
class PlayerModel;
class PlaylistDetail;
class RowList;
class SearchField;
class TabBar;
class ThumbnailCache;

// The whole content of the library panel: a rounded dark card with the tabs, the search field,
// the content area and the footer. It grows and fades in while the library is shown.
class LibraryView final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double panelWidth = 320;
    static constexpr double panelHeight = 470;
    static constexpr double cardWidth = 300;
    static constexpr double cardHeight = 450;
    static constexpr int stillRows = 6;

    LibraryView(LibraryModel& lib, PlayerModel& player, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Gives up the keyboard when the panel hides.
    void releaseFocus();
    ThumbnailCache& thumbnails() const { return *m_thumbs; }
    // The view is growing or fading in or out.
    bool presenceMoving() const { return m_presence.animating(); }

    // The parts, for those who drive the view from outside (tests, renderers).
    TabBar* tabBar() const { return m_tabs; }
    SearchField* searchField() const;
    HintView* hint() const;
    PlaylistDetail* playlistDetail() const;
    RowList* list() const;
    LabelButton* footer() const { return m_footer; }

signals:
    // What the view shows changed (the models' rows, hints, tab).
    void contentChanged();

private:
    void refresh();
    void pick(const LibItem& item);
    void showList(const QList<LibItem>& rows);
    void layoutContent(double top);

    LibraryModel& m_lib;
    PlayerModel& m_player;
    ThumbnailCache* m_thumbs;
    QGraphicsObject* m_card;
    Backdrop* m_backdrop;
    TabBar* m_tabs;
    SearchField* m_search;
    HintView* m_hint;
    PlaylistDetail* m_detail;
    RowList* m_list;
    LabelButton* m_footer;
    QGraphicsObject* m_border;
    AnimatedValue m_presence; // 0 hidden, 1 shown
    std::optional<LibraryModel::Tab> m_listTab; // the tab whose rows the list shows, while it shows
};
