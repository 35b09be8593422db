/*
 * Draws the round resize grip and reports the start of a drag on it. The picture is cached and
 * drawn again for a change of mirroring, which turns the arrow by a quarter. Presses and moves go
 * through DragStart, which decides when a drag has begun.
 */
#include "drawer/views/resizehandle.h"

#include "drawer/controls/glyphs.h"
#include "drawer/controls/shadow.h"
#include "shared/lang.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
const QRectF circle(0, 0, ResizeHandle::side, ResizeHandle::side);
}

ResizeHandle::ResizeHandle(bool mirrored, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_mirrored(mirrored)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setToolTip(L("Потяните, чтобы изменить размер", "Drag to resize"));
    setCursor(Qt::SizeFDiagCursor);
}

void ResizeHandle::setMirrored(bool mirrored)
{
    m_mirrored = mirrored;
    // The cache key holds the flag, so the repaint picks the other arrow's picture.
    update();
}

QRectF ResizeHandle::boundingRect() const
{
    return circle.adjusted(-6, -6, 6, 10); // room for the shadow
}

QPainterPath ResizeHandle::shape() const
{
    // Only the disc takes the mouse; the shadow's margin in boundingRect() does not.
    QPainterPath path;
    path.addEllipse(circle);
    return path;
}

void ResizeHandle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    m_still.paint(*painter, boundingRect(), LayerCache::key(m_mirrored), [this](QPainter& p) { paintStill(p); });
}

void ResizeHandle::paintStill(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    Shadow::draw(painter, circle, side / 2, QColor::fromRgbF(0, 0, 0, 0.4), 3, QPointF(0, 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.55));
    painter.drawEllipse(circle);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.35), 1));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen's width keeps the 1-point rim inside the disc.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));

    // Moves the origin to the centre first, so that the arrow turns in place.
    painter.translate(circle.center());
    if (!m_mirrored)
        painter.rotate(90); // then it runs from lower left to upper right
    Glyphs::draw(painter, QStringLiteral("arrow.up.left.and.arrow.down.right"), 9, Glyphs::Weight::bold,
                 QColor::fromRgbF(1, 1, 1, 0.9), QPointF(0, 0));
}

void ResizeHandle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_drag.press(*event);
}

void ResizeHandle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // moved() gives a point once per press, so onDrag runs once for a drag, with the point of the
    // press.
    if (const auto start = m_drag.moved(*event))
        onDrag(*start);
}
