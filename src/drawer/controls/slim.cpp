/*
 * Turns presses and moves into a fraction of the width, shows it at once and hands it to the
 * owner. The dragged value hides the set one until release; then the set one shows again, so an
 * owner that wants to keep a drag passes it back through setValue. At rest the bar comes from a
 * cached picture; while its height springs, it is painted directly.
 */
#include "drawer/controls/slim.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr double minFill = 4;
}

Slim::Slim(double width, const QColor& fill, const QColor& track, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_width(width)
    , m_fill(fill)
    , m_track(track)
    , m_bar(this, 4, Motion::spring(0.25, 0.75), [this](double) { update(); })
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void Slim::setWidth(double width)
{
    // Must come before the width changes: the scene still needs the old bounds.
    prepareGeometryChange();
    m_width = width;
}

void Slim::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

double Slim::shownValue() const
{
    return std::clamp(m_drag.value_or(m_value), 0.0, 1.0);
}

QRectF Slim::boundingRect() const
{
    return {0, 0, m_width, height};
}

void Slim::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_bar.animating()) {
        paintBar(*painter);
        return;
    }
    // Holds everything paintBar reads; an input left out here would leave an old picture showing.
    const LayerCache::Key key = LayerCache::key(shownValue(), m_bar.value(), m_width, m_fill.rgba(), m_track.rgba());
    m_still.paint(*painter, boundingRect(), key, [this](QPainter& p) { paintBar(p); });
}

void Slim::paintBar(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double h = m_bar.value();
    const QRectF track(0, (height - h) / 2, m_width, h);
    painter.setBrush(m_track);
    painter.drawRoundedRect(track, h / 2, h / 2);
    QRectF fill = track;
    // At width 200, a value of 0.01 gives 2 and is widened to 4.
    fill.setWidth(std::max(m_width * shownValue(), minFill));
    painter.setBrush(m_fill);
    painter.drawRoundedRect(fill, h / 2, h / 2);
}

void Slim::dragTo(double x)
{
    const double v = m_width > 0 ? std::clamp(x / m_width, 0.0, 1.0) : 0.0;
    // Read before m_drag is set, so only a drag's first event starts the bar towards 7.
    const bool started = !m_drag;
    m_drag = v;
    if (started)
        m_bar.set(barHeight());
    update();
    onChange(v);
}

void Slim::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    dragTo(event->pos().x());
}

void Slim::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    dragTo(event->pos().x());
}

void Slim::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    m_drag.reset();
    m_bar.set(barHeight());
    update();
}
