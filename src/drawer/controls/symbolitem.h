#pragma once

#include "drawer/controls/glyphs.h"

#include <QGraphicsItem>

// A symbol image standing on its own, centred in a box of the given size.
class SymbolItem final : public QGraphicsItem {
public:
    SymbolItem(const QString& symbol, double pointSize, Glyphs::Weight weight, const QColor& color, const QSizeF& box,
               QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString m_symbol;
    double m_pointSize;
    Glyphs::Weight m_weight;
    QColor m_color;
    QSizeF m_box;
};
