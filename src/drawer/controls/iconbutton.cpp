/*
 * Paints a symbol centred over a hover circle and repaints when the symbol, the colour or the
 * highlight changes. Entering and leaving only set the highlight's target; its animation then
 * calls update(), and paint() reads the current value.
 */
#include "drawer/controls/iconbutton.h"

#include "drawer/controls/glyphs.h"

#include <QPainter>

IconButton::IconButton(const QString& symbol, double glyphSize, const QColor& color, QGraphicsItem* parent)
    : PressButton(QSizeF(glyphSize * 2, glyphSize * 2), parent)
    , m_symbol(this, symbol, [this] { update(); })
    , m_glyphSize(glyphSize)
    , m_color(color)
    , m_highlight(this, 0, Motion::easeOut(0.15), [this](double) { update(); })
{
    setAcceptHoverEvents(true);
}

void IconButton::setSymbol(const QString& symbol, bool animated)
{
    if (symbol == m_symbol.symbol())
        return;
    m_symbol.set(symbol, animated);
    update();
}

void IconButton::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// Hits count only inside the ellipse, so the corners of the bounding rectangle do not react.
QPainterPath IconButton::shape() const
{
    QPainterPath circle;
    circle.addEllipse(boundingRect());
    return circle;
}

void IconButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = boundingRect();
    if (m_highlight.value() > 0) {
        painter->setPen(Qt::NoPen);
        // The highlight's value scales the opacity: 0.06 halfway through, 0.12 at the end.
        painter->setBrush(QColor::fromRgbF(1, 1, 1, 0.12 * m_highlight.value()));
        painter->drawEllipse(r);
    }
    m_symbol.draw(*painter, m_glyphSize, Glyphs::Weight::semibold, m_color, r.center());
}

void IconButton::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = true;
    m_highlight.set(1);
}

void IconButton::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = false;
    m_highlight.set(0);
}
