/*
 * Draws symbols centred on a point: SymbolItem one that stays the same, SymbolSwap a pair in
 * mid-change. The swap paints nothing by itself: set moves a progress from 0 to 1, its steps call
 * repaint, and the holder's painting then calls draw, which reads the progress.
 */
#include "drawer/controls/symbolitem.h"

#include <QPainter>

#include <algorithm>

SymbolItem::SymbolItem(const QString& symbol, double pointSize, Glyphs::Weight weight, const QColor& color,
                       const QSizeF& box, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_symbol(symbol)
    , m_pointSize(pointSize)
    , m_weight(weight)
    , m_color(color)
    , m_box(box)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF SymbolItem::boundingRect() const
{
    return {QPointF(0, 0), m_box};
}

void SymbolItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    Glyphs::draw(*painter, m_symbol, m_pointSize, m_weight, m_color, boundingRect().center());
}

SymbolSwap::SymbolSwap(QObject* owner, const QString& symbol, std::function<void()> repaint)
    : m_symbol(symbol)
    , m_progress(owner, 1, Motion::easeInOut(duration), [repaint = std::move(repaint)](double) { repaint(); })
{
    m_progress.setRescaling(true); // both symbols pass through the dip
}

void SymbolSwap::set(const QString& symbol, bool animated)
{
    if (symbol == m_symbol)
        return;
    m_previous = m_symbol;
    m_symbol = symbol;
    // Back to 0 first: progress rests at 1, so without this there would be nothing to animate.
    m_progress.set(0, false);
    m_progress.set(1, animated);
}

void SymbolSwap::draw(QPainter& painter, double pointSize, Glyphs::Weight weight, const QColor& color,
                      const QPointF& center, const std::function<QPointF(const QString&)>& shift) const
{
    const auto one = [&](const QString& symbol, double opacity, double scale) {
        if (opacity <= 0 || symbol.isEmpty())
            return;
        const QPointF at = center + (shift ? shift(symbol) : QPointF());
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        // Moved before scaling, so the symbol shrinks about its own centre and the shift keeps its
        // full length.
        painter.translate(at);
        painter.scale(scale, scale);
        Glyphs::draw(painter, symbol, pointSize, weight, color, QPointF());
        painter.restore();
    };
    const double p = std::clamp(m_progress.value(), 0.0, 1.0);
    if (p < 1)
        one(m_previous, 1 - p, 1 - (1 - dip) * p);
    // At p = 0.25 the old symbol has opacity 0.75 and scale 0.9, the new one 0.25 and 0.7.
    one(m_symbol, p, dip + (1 - dip) * p);
}
