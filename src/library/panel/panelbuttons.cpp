/*
 * Gives the panel its clickable items. PlainButton handles the mouse: it takes a left press and
 * runs action if the release falls inside its rectangle. LabelButton adds a centred label painted
 * through a cached picture, at a size set from outside, whereas CapsuleButton builds on
 * PressButton and takes its width from its label.
 */
#include "library/panel/panelbuttons.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

PlainButton::PlainButton(const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_size(size)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void PlainButton::setSize(const QSizeF& size)
{
    // Must come before the size changes, since the scene still has to find the item under its old
    // rectangle.
    prepareGeometryChange();
    m_size = size;
}

QRectF PlainButton::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void PlainButton::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepting the press makes this item the mouse grabber, so the release comes here even when
    // the pointer has moved away.
    event->accept();
}

void PlainButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Dragging off before letting go cancels the click.
    if (boundingRect().contains(event->pos()))
        action();
}

LabelButton::LabelButton(const GlyphLabel& label, const QSizeF& size, QGraphicsItem* parent)
    : PlainButton(size, parent)
    , m_label(label)
{
}

void LabelButton::setLabel(const GlyphLabel& label)
{
    m_label = label;
    update();
}

void LabelButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = boundingRect();
    // Whatever alters the picture has to be part of the key below; a property left out could
    // change without the cached picture being redrawn.
    const GlyphLabel& l = m_label;
    // A glyph's softened edge may reach a pixel past a button as wide as its label.
    m_picture.paint(*painter, r.adjusted(-2, -2, 2, 2),
                    LayerCache::key(l.symbol, l.symbolSize, int(l.symbolWeight), l.text, l.font.loaded().key(),
                                    l.font.scale(), l.spacing, l.color.rgba(), r.width(), r.height()),
                    [this, r](QPainter& p) { m_label.paint(p, r.center()); });
}

CapsuleButton::CapsuleButton(const GlyphLabel& label, double padding, double height, QGraphicsItem* parent)
    : PressButton(QSizeF(label.width() + 2 * padding, height), parent)
    , m_label(label)
    , m_padding(padding)
{
}

void CapsuleButton::setLabel(const GlyphLabel& label)
{
    m_label = label;
    // The width follows the new label while the height stays: a label 60 wide with padding 14
    // gives 88.
    setSize(QSizeF(label.width() + 2 * m_padding, size().height()));
    update();
}

void CapsuleButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = boundingRect();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(r, r.height() / 2, r.height() / 2);
    m_label.paint(*painter, r.center());
}
