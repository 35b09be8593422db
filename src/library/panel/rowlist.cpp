/*
 * Scrolls a long list with a small pool of row views. The setters and scrollTo() clamp m_offset to
 * the content and then call layoutRows(), which works out the visible range and assigns its rows
 * to views. m_views and m_shown run in parallel: a slot's view shows the row whose index stands in
 * the same slot of m_shown. The pool grows when needed and never shrinks; spare views are hidden.
 */
#include "library/panel/rowlist.h"

#include "library/panel/rowview.h"

#include <QGraphicsSceneWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
constexpr double pitch = RowView::height + RowList::spacing;
// A wheel notch (120 units) moves three rows' worth, like a desktop list.
constexpr double pointsPerNotch = 3 * pitch;
} // namespace

RowList::RowList(ThumbnailCache& thumbs, const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_thumbs(thumbs)
    , m_size(size)
{
    // Rows half scrolled out are cut off at the list's edge.
    setFlag(ItemClipsChildrenToShape);
    setFlag(ItemHasNoContents);
}

QRectF RowList::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void RowList::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void RowList::setRows(const QList<LibItem>& rows, bool animated, bool still)
{
    m_rows = rows;
    m_animated = animated;
    m_still = still;
    // Rows that come and go keep the place the user scrolled to, as far as it still exists.
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    layoutRows();
}

void RowList::setSize(const QSizeF& size)
{
    prepareGeometryChange();
    m_size = size;
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    layoutRows();
}

double RowList::rowTop(int index) const
{
    return padding + index * pitch;
}

double RowList::maxOffset() const
{
    if (m_still || m_rows.isEmpty())
        return 0;
    // The last row has no gap after it, hence the subtracted spacing. Ten rows give 16 + 10 * 54 -
    // 2 = 554, so a list 400 high can scroll by 154.
    const double content = 2 * padding + m_rows.size() * pitch - spacing;
    return std::max(0.0, content - m_size.height());
}

void RowList::scrollTo(double offset)
{
    const double clamped = std::clamp(offset, 0.0, maxOffset());
    if (clamped == m_offset)
        return;
    m_offset = clamped;
    layoutRows();
}

void RowList::centreOn(int index)
{
    scrollTo(rowTop(index) + RowView::height / 2 - m_size.height() / 2);
}

RowView* RowList::viewFor(int index) const
{
    // Spare slots hold -1, so a search for -1 could find one; the check for a negative index below
    // rules that out.
    const qsizetype slot = m_shown.indexOf(index);
    if (index < 0 || slot < 0 || !m_views[slot]->isVisible())
        return nullptr;
    return m_views[slot];
}

// A row that stays in view keeps its view, so a scroll moves pictures already drawn; only the
// rows coming into view take the views of those that left.
void RowList::layoutRows()
{
    const double width = m_size.width() - 2 * padding;
    // With offset 100 and height 400 the first row is floor(92 / 54) = 1 and the end is ceil(492 /
    // 54) = 10, so rows 1 to 9 are shown. At offset 0 the floor gives -1, which the clamp lifts to
    // 0.
    m_first = std::clamp(int(std::floor((m_offset - padding) / pitch)), 0, int(m_rows.size()));
    int last = int(std::ceil((m_offset + m_size.height() - padding) / pitch));
    last = std::clamp(last, m_first, int(m_rows.size()));
    const int count = last - m_first;
    while (m_views.size() < count) {
        m_views.append(new RowView(m_thumbs, width, this));
        m_shown.append(-1);
    }
    // A slot whose row is still in range keeps it; the others go to the free list.
    QList<bool> kept(count, false);
    QList<int> free;
    for (int slot = 0; slot < m_views.size(); ++slot) {
        const int index = m_shown[slot];
        if (index >= m_first && index < last && !kept[index - m_first])
            kept[index - m_first] = true;
        else
            free.append(slot);
    }
    // The free list cannot run out: there are at least count slots, and a kept slot covers exactly
    // one row of the range.
    for (int index = m_first; index < last; ++index)
        if (!kept[index - m_first])
            m_shown[free.takeFirst()] = index;
    for (int slot : std::as_const(free))
        m_shown[slot] = -1;
    for (int slot = 0; slot < m_views.size(); ++slot) {
        RowView* view = m_views[slot];
        const int index = m_shown[slot];
        if (index < 0) {
            view->setVisible(false);
            continue;
        }
        const LibItem& item = m_rows[index];
        if (view->size() != QSizeF(width, RowView::height))
            view->setSize(QSizeF(width, RowView::height));
        // Kept views get their item again too, since setRows() may have put a different item at
        // the same index.
        view->setItem(item, m_animated);
        view->setPos(padding, rowTop(index) - m_offset);
        view->setVisible(true);
        view->setEnabled(!m_still);
        view->action = [this, index] {
            if (index < m_rows.size())
                onPick(m_rows[index]);
        };
    }
}

void RowList::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (m_still || event->orientation() != Qt::Vertical) {
        event->ignore();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    // Exact pixel movement wins where the device reports it. Otherwise one notch of 120 gives 3 *
    // 54 = 162 points; a positive delta lowers the offset, towards the top.
    const double delta = !pixels.isNull() ? pixels.y() : event->delta() / 120.0 * pointsPerNotch;
    scrollTo(m_offset - delta);
    event->accept();
}
