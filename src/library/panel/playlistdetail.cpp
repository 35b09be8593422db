/*
 * Shows one opened playlist: back and play-all buttons, a title painted here, and below it either
 * a row list or a hint. Clicks on the children go through callbacks to the library model. The
 * class connects no signals, so what it shows changes through setPlaylist(), setSize() or
 * refresh(). The first two end in refresh(), which reads the model and the player afresh and
 * decides which children are visible.
 */
#include "drawer/controls/fonttable.h"
#include "library/panel/playlistdetail.h"

#include "library/model/librarymodel.h"
#include "library/panel/hintview.h"
#include "library/panel/librarycontent.h"
#include "library/panel/panelbuttons.h"
#include "library/panel/rowlist.h"
#include "shared/lang.h"
#include "player/playermodel.h"

#include <QPainter>

namespace {
constexpr double sidePadding = 14;
constexpr double headerTop = 12;
constexpr double headerHeight = 26;
constexpr double titleTop = 8;

FontTable::Font titleFont() { return FontTable::font(17, QFont::Bold); }

GlyphLabel backLabel()
{
    GlyphLabel label;
    label.symbol = QStringLiteral("chevron.left");
    label.symbolSize = 12;
    label.symbolWeight = Glyphs::Weight::bold;
    label.text = L(QStringLiteral("Плейлисты"), QStringLiteral("Playlists"));
    label.font = FontTable::font(12, QFont::Medium);
    label.spacing = 3;
    label.color = PanelStyle::white(0.75);
    return label;
}

GlyphLabel playAllLabel()
{
    GlyphLabel label;
    label.symbol = QStringLiteral("play.fill");
    label.symbolSize = 10;
    label.text = L(QStringLiteral("Играть всё"), QStringLiteral("Play All"));
    label.font = FontTable::font(12, QFont::DemiBold);
    label.spacing = 5;
    label.color = Qt::black;
    return label;
}
} // namespace

PlaylistDetail::PlaylistDetail(LibraryModel& lib, PlayerModel& player, ThumbnailCache& thumbs, const QSizeF& size,
                               QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_lib(lib)
    , m_player(player)
    , m_size(size)
    , m_back(new LabelButton(backLabel(), QSizeF(backLabel().width(), headerHeight), this))
    , m_playAll(new CapsuleButton(playAllLabel(), 12, headerHeight, this))
    , m_hint(new HintView(QSizeF(), this))
    , m_list(new RowList(thumbs, QSizeF(), this))
{
    // These callbacks read m_playlist when the click comes, not now, so they stay right after
    // another playlist is set.
    m_back->action = [this] { m_lib.setOpenPlaylist(std::nullopt); };
    m_playAll->action = [this] { m_lib.onPlay(LibraryModel::Tab::playlists, m_playlist); };
    m_list->onPick = [this](const LibItem& track) { m_lib.onPlayTrack(track, m_playlist); };
    layout();
}

QRectF PlaylistDetail::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

CapsuleButton* PlaylistDetail::playAllButton() const
{
    // A hidden parent hides its children too, so this is also null while the whole view is hidden.
    // The same goes for hint() and list().
    return m_playAll->isVisible() ? m_playAll : nullptr;
}

HintView* PlaylistDetail::hint() const
{
    return m_hint->isVisible() ? m_hint : nullptr;
}

RowList* PlaylistDetail::list() const
{
    return m_list->isVisible() ? m_list : nullptr;
}

void PlaylistDetail::setPlaylist(const LibItem& playlist)
{
    // Compare before m_playlist is overwritten. The same playlist set again keeps its scroll
    // position, while a different one starts at the top.
    if (!(playlist == m_playlist))
        m_list->scrollTo(0);
    m_playlist = playlist;
    refresh();
}

void PlaylistDetail::setSize(const QSizeF& size)
{
    // Must come before m_size changes, because boundingRect() is computed from it and the scene
    // has to learn of the old area first.
    prepareGeometryChange();
    m_size = size;
    layout();
}

double PlaylistDetail::contentTop() const
{
    // The fixed part is 12 + 26 + 8 = 46, then the title's line height. paint() repeats the same
    // sum for the title's baseline, so the two must change together.
    return headerTop + headerHeight + titleTop + titleFont().height();
}

void PlaylistDetail::layout()
{
    m_back->setPos(sidePadding, headerTop);
    m_playAll->setPos(m_size.width() - sidePadding - m_playAll->size().width(), headerTop);
    // An item shorter than its header gets a content height of zero rather than a negative one.
    const QSizeF content(m_size.width(), std::max(0.0, m_size.height() - contentTop()));
    m_hint->setPos(0, contentTop());
    m_hint->setSize(content);
    m_list->setPos(0, contentTop());
    m_list->setSize(content);
    refresh();
}

void PlaylistDetail::refresh()
{
    const PlaylistContent content = PlaylistContent::choose(m_lib, m_player.track());
    // Depends on the tracks alone, not on whether a hint is shown.
    m_playAll->setVisible(!m_lib.playlistTracks().isEmpty());
    m_hint->setVisible(content.hint.has_value());
    m_list->setVisible(!content.hint);
    if (content.hint) {
        m_hint->setHint(content.hint->icon, content.hint->text, content.hint->button, [this] { m_lib.onOpenSite(); });
    } else {
        const bool still = m_player.staticRender;
        // In still pictures a list of 12 tracks is cut to 5 rows and one of 3 stays whole; the
        // playing marker does not move there either.
        m_list->setRows(still ? content.tracks.mid(0, stillRows) : content.tracks, m_player.track().playing && !still,
                        still);
    }
    update();
}

void PlaylistDetail::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const FontTable::Font font = titleFont();
    const double width = m_size.width() - 2 * sidePadding;
    painter->setPen(Qt::white);
    font.draw(*painter, QPointF(sidePadding, headerTop + headerHeight + titleTop + font.ascent()),
              font.elided(m_playlist.title, width));
}
