#include "drawer/controls/symbolitem.h"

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
