/*
 * Draws the tab switch and turns clicks into model calls. A press and release on the same button
 * lead to tap(), which starts the capsule's slide and then tells the model. The model holds the
 * selected tab; m_capsule holds only where the white capsule is drawn, which may lie between two
 * tabs. The labels are a separate cached picture laid over it.
 */
#include "drawer/controls/fonttable.h"
#include "library/panel/tabbar.h"

#include "library/model/librarymodel.h"
#include "library/panel/panelstyle.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double inset = 3;
constexpr double spacing = 2;
constexpr double buttonHeight = 28;
} // namespace

// The capsule starts at the model's current tab, so the bar appears with no slide. Its callback
// requests a repaint as the value moves.
TabBar::TabBar(LibraryModel& lib, double width, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_lib(lib)
    , m_width(width)
    , m_capsule(this, LibraryModel::allTabs().indexOf(lib.tab()), Motion::spring(0.3, 0.8), [this](double) { update(); })
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // Tabs chosen elsewhere (a source switch) jump; a click slides (see tap).
    connect(&m_lib, &LibraryModel::tabChanged, this, [this] {
        m_capsule.set(selectedIndex(), m_capsule.animating());
        update();
    });
}

QRectF TabBar::boundingRect() const
{
    return {0, 0, m_width, height};
}

int TabBar::selectedIndex() const
{
    return int(LibraryModel::allTabs().indexOf(m_lib.tab()));
}

QRectF TabBar::buttonRect(int index) const
{
    const int count = int(LibraryModel::allTabs().size());
    // With three tabs and a width of 310 the share is (310 - 6 - 4) / 3 = 100, and the buttons
    // start at 3, 105 and 207.
    const double share = (m_width - 2 * inset - (count - 1) * spacing) / count;
    return {inset + index * (share + spacing), inset, share, buttonHeight};
}

int TabBar::indexAt(const QPointF& pos) const
{
    for (int i = 0; i < LibraryModel::allTabs().size(); ++i) {
        QPainterPath capsule;
        const QRectF r = buttonRect(i);
        // Hits are tested against the rounded shape, so the corners and the gaps between buttons
        // belong to no tab.
        capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
        if (capsule.contains(pos))
            return i;
    }
    return -1;
}

void TabBar::tap(int index)
{
    const LibraryModel::Tab tab = LibraryModel::allTabs().at(index);
    if (tab == LibraryModel::Tab::playlists && m_lib.tab() == LibraryModel::Tab::playlists)
        m_lib.setOpenPlaylist(std::nullopt);
    // Must come before setTab(): the tabChanged handler passes on animating(), and a slide already
    // under way is how a click differs from a tab chosen elsewhere.
    m_capsule.set(index);
    m_lib.setTab(tab);
    m_lib.onTab(tab);
}

void TabBar::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // An ignored press does not make the bar the mouse grabber, so its release is not delivered
    // here and the press can reach items below.
    if (indexAt(event->pos()) < 0)
        event->ignore();
}

void TabBar::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const int index = indexAt(event->pos());
    // Pressing one tab and releasing on another, or outside, does nothing.
    if (index >= 0 && index == indexAt(event->buttonDownPos(Qt::LeftButton)))
        tap(index);
}

void TabBar::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(PanelStyle::black(0.3));
    painter->drawRoundedRect(boundingRect(), height / 2, height / 2);

    const QRectF first = buttonRect(0);
    // The value counts in tabs and may be fractional: with buttons 100 wide, 0.5 shifts the
    // capsule by 51, half way to the next tab.
    const QRectF selection = first.translated(m_capsule.value() * (first.width() + spacing), 0);
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(selection, buttonHeight / 2, buttonHeight / 2);

    // The labels are one picture over the selection, laid out once per selected tab.
    QStringList titles;
    for (LibraryModel::Tab tab : LibraryModel::allTabs())
        titles.append(LibraryModel::title(tab));
    // The capsule's position is not in the key, so a slide reuses the labels. A changed title,
    // selection or width draws them anew.
    m_labels.paint(*painter, boundingRect(), LayerCache::key(titles, selectedIndex(), m_width),
                   [this](QPainter& p) { paintLabels(p); });
}

void TabBar::paintLabels(QPainter& painter) const
{
    const FontTable::Font font = FontTable::font(12, QFont::DemiBold);
    const int selected = selectedIndex();
    for (int i = 0; i < LibraryModel::allTabs().size(); ++i) {
        // Follows the model's tab and not the moving capsule, so the colours switch at once while
        // the capsule is still sliding.
        painter.setPen(i == selected ? QColor(Qt::black) : PanelStyle::white(0.75));
        font.draw(painter, buttonRect(i), Qt::AlignCenter, LibraryModel::title(LibraryModel::allTabs().at(i)));
    }
}
