/*
 * Draws a seek bar over two time labels and turns a drag on the bar into one seek. What is shown
 * comes from shownTime(), which is the drag position while there is one and the last set time
 * otherwise, so fill and labels follow the pointer together. Drag and hover also pick the bar's
 * height, which a spring animates. The labels are painted through a cache.
 */
#include "drawer/controls/scrubber.h"

#include "drawer/controls/fonttable.h"
#include "shared/timeformat.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

namespace {
constexpr double labelTop = Scrubber::barRow + 6;
}

Scrubber::Scrubber(double width, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_width(width)
    , m_bar(this, 5, Motion::spring(0.25, 0.75), [this](double) { update(); })
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(ItemUsesExtendedStyleOption); // paint learns what it must cover
}

void Scrubber::setWidth(double width)
{
    if (width == m_width)
        return;
    prepareGeometryChange();
    m_width = width;
}

// Polls repeat the same values: only a change repaints, and only where it shows: the end of the
// fill that moved, and the labels when their text changed.
void Scrubber::setTime(double seconds)
{
    if (seconds == m_time)
        return;
    const double fillBefore = fillWidth();
    const QString elapsedBefore = elapsedText();
    const QString remainingBefore = remainingText();
    // During a drag shownTime() ignores m_time, so the values before and after are equal and
    // nothing repaints.
    m_time = seconds;
    const double fill = fillWidth();
    if (fill != fillBefore) {
        // The rounded end spans one bar height back from the fill's end.
        const double reach = std::max(m_bar.value(), barHeight()) + 1;
        // With a width of 200 and a duration of 100, going from 10 to 11 seconds moves the fill
        // from 20 to 22. A bar at rest at 5 gives a reach of 6, so x from 14 to 28 repaints.
        update(QRectF(std::min(fill, fillBefore) - reach, 0, std::abs(fill - fillBefore) + 2 * reach, barRow));
    }
    if (elapsedText() != elapsedBefore || remainingText() != remainingBefore)
        update(labelRow());
}

void Scrubber::setDuration(double seconds)
{
    if (seconds == m_duration)
        return;
    m_duration = seconds;
    update();
}

double Scrubber::fraction() const
{
    // An unknown or zero duration gives an empty bar instead of a division by zero.
    return m_duration > 0 ? std::clamp(shownTime() / m_duration, 0.0, 1.0) : 0.0;
}

double Scrubber::fillWidth() const
{
    return m_width * fraction();
}

QRectF Scrubber::labelRow() const
{
    return {0, labelTop, m_width, height - labelTop};
}

double Scrubber::barHeight() const
{
    return m_drag ? 9 : m_hover ? 7 : 5;
}

QString Scrubber::elapsedText() const
{
    return formatTime(shownTime());
}

QString Scrubber::remainingText() const
{
    return QStringLiteral("\u2212") + formatTime(std::max(m_duration - shownTime(), 0.0));
}

QRectF Scrubber::boundingRect() const
{
    return {0, 0, m_width, height};
}

void Scrubber::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const double h = m_bar.value();
    const QRectF track(0, (barRow - h) / 2, m_width, h);
    painter->setBrush(QColor::fromRgbF(1, 1, 1, 0.2));
    painter->drawRoundedRect(track, h / 2, h / 2);
    QRectF fill = track;
    // Never narrower than the bar is high, so that at time zero the fill is a full dot.
    fill.setWidth(std::max(fillWidth(), h));
    painter->setBrush(QColor::fromRgbF(1, 1, 1, 0.92));
    painter->drawRoundedRect(fill, h / 2, h / 2);
    // A repaint of the bar alone leaves the labels' text unshaped.
    if (option && !option->exposedRect.intersects(labelRow()))
        return;

    // The labels change once a second at most: a frame copies them.
    const QRectF labels = labelRow();
    const QString elapsed = elapsedText();
    const QString remaining = remainingText();
    // The key holds all that varies in the labels; without the width, right-aligned text would
    // stay at its old place after setWidth().
    m_labels.paint(*painter, labels, LayerCache::key(elapsed, remaining, m_width), [&](QPainter& p) {
        const FontTable::Font font = FontTable::font(11, QFont::Medium).withTabularDigits();
        p.setPen(QColor::fromRgbF(1, 1, 1, 0.55));
        font.draw(p, labels, Qt::AlignLeft | Qt::AlignVCenter, elapsed);
        font.draw(p, labels, Qt::AlignRight | Qt::AlignVCenter, remaining);
    });
}

void Scrubber::dragTo(double x)
{
    // Leaves m_drag empty, so a release after this reports no seek.
    if (m_duration <= 0 || m_width <= 0)
        return;
    // At x 50 on a bar 200 wide, a duration of 120 gives 30 seconds; past either end it stays at 0
    // or 120.
    m_drag = m_duration * std::clamp(x / m_width, 0.0, 1.0);
    refreshBar();
}

void Scrubber::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->pos().y() > barRow) {
        // An ignored press does not make this item the mouse grabber, so no drag follows from it.
        event->ignore(); // only the bar row takes clicks
        return;
    }
    dragTo(event->pos().x());
}

void Scrubber::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    dragTo(event->pos().x());
}

void Scrubber::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    // Taken out before the reset, so that onSeek runs with the drag over and a setTime() called
    // from it shows at once.
    const std::optional<double> seek = m_drag;
    m_drag.reset();
    refreshBar();
    if (seek)
        onSeek(*seek);
}

void Scrubber::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // Over the bar only: the time labels under it are part of the item, not of the bar.
    setHover(event->pos().y() <= barRow);
}

void Scrubber::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setHover(event->pos().y() <= barRow);
}

void Scrubber::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setHover(false);
}

QVariant Scrubber::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Disabling in mid-drag drops the preview without a seek, and the release that may follow
    // finds m_drag empty.
    if (change == ItemEnabledHasChanged && !value.toBool()) {
        m_drag.reset();
        m_hover = false;
        refreshBar();
    }
    return QGraphicsObject::itemChange(change, value);
}

void Scrubber::setHover(bool hover)
{
    hover = hover && isEnabled();
    if (hover == m_hover)
        return;
    m_hover = hover;
    refreshBar();
}

void Scrubber::refreshBar()
{
    m_bar.set(barHeight());
    // Needed besides the spring's own updates: a drag moves the fill and changes the labels while
    // the bar's height stays at 9.
    update();
}
