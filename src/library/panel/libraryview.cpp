/*
 * Builds the library panel's picture and keeps it in step with two models. The constructor stacks
 * the parts on a card and ties the models' change signals to refresh(), which lays out the content
 * area, asks LibraryContent::choose() what belongs there, and shows one of hint, playlist or list.
 * Clicks travel the other way, through the callbacks on the models. Showing and hiding run apart
 * from this: m_presence drives scale and opacity, while the parts keep their state. m_listTab
 * remembers which tab's rows are on show, so that a mere update of the rows does not scroll the
 * list back.
 */
#include "drawer/controls/fonttable.h"
#include "library/panel/libraryview.h"

#include "drawer/controls/backdrop.h"
#include "drawer/controls/shadow.h"
#include "library/panel/hintview.h"
#include "library/panel/librarycontent.h"
#include "library/panel/panelbuttons.h"
#include "library/panel/playlistdetail.h"
#include "library/panel/rowlist.h"
#include "library/panel/searchfield.h"
#include "library/panel/tabbar.h"
#include "library/panel/thumbnailcache.h"
#include "player/playermodel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace {
// Comes to (320 - 300) / 2 = 10. It serves as the top margin too, because 470 - 450 is also 20;
// change one pair of sizes alone and the card sits off centre.
constexpr double margin = (LibraryView::panelWidth - LibraryView::cardWidth) / 2;
constexpr double cornerRadius = 22;
constexpr double sidePadding = 14;
constexpr double tabsTop = 14;
constexpr double searchTop = 10;
constexpr double footerHeight = 34;
constexpr double dividerHeight = 1;
constexpr double hiddenScale = 0.92;

QPainterPath cardShape()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, LibraryView::cardWidth, LibraryView::cardHeight), cornerRadius, cornerRadius);
    return path;
}

// The card: holds its parts. It clips nothing: only the backdrop reaches its rounded corners, and
// rounds them in its own picture, so that no part is copied through a rounded clip on each paint.
class CardBody final : public QGraphicsObject {
public:
    // With ItemHasNoContents the scene skips paint(), so the body costs nothing to draw. The
    // rounded shape() still counts for hit tests: a point in a cut-off corner is not on the card.
    explicit CardBody(QGraphicsItem* parent) : QGraphicsObject(parent) { setFlag(ItemHasNoContents); }
    QRectF boundingRect() const override { return cardShape().boundingRect(); }
    QPainterPath shape() const override { return cardShape(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

// The card's edge, drawn over everything in it.
class CardBorder final : public QGraphicsObject {
public:
    // The border lies above the whole card, so it must not catch the mouse: it accepts no buttons
    // and its shape is empty, which lets clicks reach the parts below.
    explicit CardBorder(QGraphicsItem* parent) : QGraphicsObject(parent) { setAcceptedMouseButtons(Qt::NoButton); }
    QRectF boundingRect() const override { return cardShape().boundingRect(); }
    QPainterPath shape() const override { return {}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // The divider above the footer; drawn here, over the backdrop, so that it shows.
        painter->fillRect(QRectF(0, LibraryView::cardHeight - footerHeight - dividerHeight, LibraryView::cardWidth,
                                 dividerHeight),
                          PanelStyle::white(0.08));
        painter->setRenderHint(QPainter::Antialiasing);
        QLinearGradient edge(0, 0, 0, LibraryView::cardHeight);
        edge.setColorAt(0, PanelStyle::white(0.28));
        edge.setColorAt(1, PanelStyle::white(0.05));
        painter->setPen(QPen(QBrush(edge), 1));
        painter->setBrush(Qt::NoBrush);
        // A pen of width 1 straddles its path, so the path is inset by 0.5 to keep the stroke
        // within the bounding rectangle. The radius shrinks by the same 0.5, to 21.5, which keeps
        // the curve concentric with the card's corner.
        painter->drawRoundedRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    }
};

// Built anew for each refresh(), because the caption depends on the player's state.
GlyphLabel footerLabel(const PlayerModel& player)
{
    GlyphLabel label;
    label.symbol = QStringLiteral("safari");
    label.symbolSize = 11.5;
    label.text = LibraryContent::footerText(player);
    label.font = FontTable::font(11.5, QFont::Medium);
    label.spacing = 6;
    label.color = PanelStyle::white(0.6);
    return label;
}

// The card's backdrop is opaque inside its rounded outline; a point's inset keeps clear of its
// antialiased edge. The shadow under it never shows there.
QRegion shadowHidden()
{
    // In the view's own coordinates, not the card's: the region is compared with the view's
    // exposed rectangle in paint().
    const QRectF card(margin, margin, LibraryView::cardWidth, LibraryView::cardHeight);
    const auto inner = [](const QRectF& r) {
        // Rounds inwards, so that a pixel only partly covered is left out. QRect's second corner
        // is inclusive, hence the -1: a right edge at 309 gives 308 as the last column.
        return QRect(QPoint(int(std::ceil(r.left())), int(std::ceil(r.top()))),
                     QPoint(int(std::floor(r.right())) - 1, int(std::floor(r.bottom())) - 1));
    };
    // Two crossing bars stand in for the rounded card and leave out the four corner squares, where
    // the shadow can show. The upright bar spans x 11 to 308 and y 32 to 437, the wide one in
    // height x 32 to 287 and y 11 to 458.
    return QRegion(inner(card.adjusted(1, cornerRadius, -1, -cornerRadius)))
        | QRegion(inner(card.adjusted(cornerRadius, 1, -cornerRadius, -1)));
}
} // namespace

// The members' order matters: the thumbnail cache and the card must exist before the parts that
// take them. The border is made after the card, as its sibling, and so is stacked above it.
LibraryView::LibraryView(LibraryModel& lib, PlayerModel& player, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_lib(lib)
    , m_player(player)
    , m_thumbs(new ThumbnailCache(this))
    , m_card(new CardBody(this))
    , m_backdrop(new Backdrop(player, QSizeF(cardWidth, cardHeight), m_card))
    , m_tabs(new TabBar(lib, cardWidth - 2 * sidePadding, m_card))
    , m_search(new SearchField(lib, cardWidth - 2 * sidePadding, m_card))
    , m_hint(new HintView(QSizeF(), m_card))
    , m_detail(new PlaylistDetail(lib, player, *m_thumbs, QSizeF(), m_card))
    , m_list(new RowList(*m_thumbs, QSizeF(), m_card))
    , m_footer(new LabelButton(footerLabel(player), QSizeF(cardWidth, footerHeight), m_card))
    , m_border(new CardBorder(this))
    , m_presence(this, lib.shown() ? 1 : 0, Motion::spring(0.38, 0.78), [this](double v) {
        // Half way, v = 0.5 gives scale 0.96 and opacity 0.5. A spring may run past its target: v
        // = 1.05 still scales, to 1.004, but the opacity is held within 0 to 1.
        setScale(hiddenScale + (1 - hiddenScale) * v);
        setOpacity(std::clamp(v, 0.0, 1.0));
    })
{
    // The panel grows and fades as drawn; it is drawn sharp once it rests.
    m_presence.setRescaling(true);
    // Without this flag Qt passes the whole bounding rectangle as exposedRect, and the early
    // return in paint() would not be taken for a small repaint inside the card.
    setFlag(ItemUsesExtendedStyleOption);
    // Scaling is about the middle, (160, 235), so the panel grows evenly to all sides.
    setTransformOriginPoint(boundingRect().center());
    setScale(lib.shown() ? 1 : hiddenScale);
    setOpacity(lib.shown() ? 1 : 0);
    m_backdrop->setCorner(cornerRadius);
    m_card->setPos(margin, margin);
    m_border->setPos(margin, margin);
    m_tabs->setPos(sidePadding, tabsTop);
    m_search->setPos(sidePadding, tabsTop + TabBar::height + searchTop);
    m_footer->setPos(0, cardHeight - footerHeight);
    m_footer->action = [this] { m_lib.onOpenSite(); };
    m_list->onPick = [this](const LibItem& item) { pick(item); };

    connect(&lib, &LibraryModel::shownChanged, this, [this] { m_presence.set(m_lib.shown() ? 1 : 0, !m_player.staticRender); });
    // The loop variable has one type, so signals added here must belong to LibraryModel and share
    // the others' signature. The player's signals need a loop of their own for that reason.
    for (auto signal : {&LibraryModel::tabChanged, &LibraryModel::queueChanged, &LibraryModel::playlistsChanged,
                        &LibraryModel::resultsChanged, &LibraryModel::searchingChanged, &LibraryModel::searchErrorChanged,
                        &LibraryModel::openPlaylistChanged, &LibraryModel::playlistTracksChanged,
                        &LibraryModel::playlistLoadingChanged, &LibraryModel::playlistErrorChanged,
                        &LibraryModel::supportedChanged})
        connect(&lib, signal, this, &LibraryView::refresh);
    for (auto signal : {&PlayerModel::trackChanged, &PlayerModel::sourceChanged, &PlayerModel::pageReadyChanged})
        connect(&player, signal, this, &LibraryView::refresh);
    // No signal has arrived yet, so the first content is chosen by hand.
    refresh();
}

QRectF LibraryView::boundingRect() const
{
    return {0, 0, panelWidth, panelHeight};
}

void LibraryView::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // A repaint inside the card (a scroll, a tab's rows) blends none of the shadow's picture.
    static const QRegion hidden = shadowHidden();
    // An exposed area wholly within the hidden region leaves nothing after the subtraction. One
    // pixel outside it is enough for the shadow to be drawn.
    if ((QRegion(option->exposedRect.toAlignedRect()) - hidden).isEmpty())
        return;
    Shadow::draw(*painter, QRectF(margin, margin, cardWidth, cardHeight), cornerRadius, PanelStyle::black(0.45), 14,
                 QPointF(0, 8));
}

// Null while the field is hidden, so callers must check; the accessors for the hint, the playlist
// and the list work alike. Fading the view changes its opacity and not its visibility, so it does
// not affect the answer.
SearchField* LibraryView::searchField() const
{
    return m_search->isVisible() ? m_search : nullptr;
}

HintView* LibraryView::hint() const
{
    return m_hint->isVisible() ? m_hint : nullptr;
}

PlaylistDetail* LibraryView::playlistDetail() const
{
    return m_detail->isVisible() ? m_detail : nullptr;
}

RowList* LibraryView::list() const
{
    return m_list->isVisible() ? m_list : nullptr;
}

void LibraryView::releaseFocus()
{
    m_search->releaseFocus();
}

void LibraryView::pick(const LibItem& item)
{
    // The tab at the moment of the click decides what the row means.
    if (m_lib.tab() == LibraryModel::Tab::playlists)
        m_lib.onOpenPlaylist(item);
    else
        m_lib.onPlay(m_lib.tab(), item);
}

void LibraryView::layoutContent(double top)
{
    // What remains between top and the divider: 450 - 34 - 1 - top. With top at 100 the area is
    // 315 high and ends at 415, where the divider begins.
    const QSizeF size(cardWidth, cardHeight - footerHeight - dividerHeight - top);
    for (QGraphicsObject* item : {static_cast<QGraphicsObject*>(m_hint), static_cast<QGraphicsObject*>(m_detail),
                                  static_cast<QGraphicsObject*>(m_list)})
        item->setPos(0, top);
    // The hint's size speaks for all three parts, which start with the same size and are resized
    // together here. Resizing one of them elsewhere would break this test.
    if (m_hint->boundingRect().size() != size) {
        m_hint->setSize(size);
        m_detail->setSize(size);
        m_list->setSize(size);
    }
}

void LibraryView::refresh()
{
    const bool searchShown = m_lib.tab() == LibraryModel::Tab::search && m_lib.supported().contains(LibraryModel::Tab::search);
    // Must be read before setVisible() below changes the answer. Focus is asked for as the field
    // appears and not on later refreshes, such as when results arrive.
    const bool searchAppears = searchShown && !m_search->isVisible();
    m_search->setVisible(searchShown);
    m_search->setStaticText(m_player.staticRender);
    if (searchAppears)
        m_search->focusSoon();
    layoutContent(tabsTop + TabBar::height + (searchShown ? searchTop + SearchField::height : 0));
    m_footer->setLabel(footerLabel(m_player));

    const LibraryContent content = LibraryContent::choose(m_lib, m_player);
    m_hint->setVisible(content.kind == LibraryContent::Kind::hint);
    m_detail->setVisible(content.kind == LibraryContent::Kind::playlist);
    m_list->setVisible(content.kind == LibraryContent::Kind::list);
    switch (content.kind) {
    case LibraryContent::Kind::hint: {
        // Copied out because content is local to this call, while the button's callback runs
        // later. An action other than the two tested does nothing.
        const HintSpec::Action action = content.hint.action;
        m_hint->setHint(content.hint.icon, content.hint.text, content.hint.button, [this, action] {
            if (action == HintSpec::Action::openSite)
                m_lib.onOpenSite();
            else if (action == HintSpec::Action::signIn)
                m_player.onOpenLibrary();
        });
        // Forgetting the tab makes the next list count as newly opened, even on the same tab, so
        // it starts at the top again.
        m_listTab.reset();
        break;
    }
    case LibraryContent::Kind::playlist:
        // Dereferenced unchecked: the playlist kind must be chosen only while the model has an
        // open playlist.
        m_detail->setPlaylist(*m_lib.openPlaylist());
        m_listTab.reset();
        break;
    case LibraryContent::Kind::list:
        showList(content.rows);
        break;
    }
    // Sent after each refresh, whether or not anything differs; PanelCanvas drops its kept picture
    // on it.
    emit contentChanged();
}

void LibraryView::showList(const QList<LibItem>& rows)
{
    const bool still = m_player.staticRender;
    // A static render takes at most the first 6 rows and passes false for playing, whatever the
    // player says.
    m_list->setRows(still ? rows.mid(0, stillRows) : rows, m_player.track().playing && !still, still);
    // New rows for the tab already on show stop here, without the scrolling below. An empty
    // m_listTab equals no tab, so a list that follows a hint or a playlist goes on.
    if (m_listTab == m_lib.tab())
        return;
    // The list appears: it opens at the top, and the queue opens at its playing row.
    m_listTab = m_lib.tab();
    m_list->scrollTo(0);
    if (m_lib.tab() != LibraryModel::Tab::queue)
        return;
    // Yields the index of the first row marked current; with none marked, the queue stays at the
    // top.
    const auto current = std::find_if(rows.begin(), rows.end(), [](const LibItem& item) { return item.current; });
    if (current != rows.end())
        m_list->centreOn(int(current - rows.begin()));
}
