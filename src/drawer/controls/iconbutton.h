#pragma once

#include "drawer/controls/pressbutton.h"
#include "drawer/controls/symbolitem.h"

#include <QColor>

// A round symbol button with a hover highlight. The circle fills the size its owner gives it.
class IconButton : public PressButton {
    Q_OBJECT
public:
    IconButton(const QString& symbol, double glyphSize = 20, const QColor& color = QColor(255, 255, 255, 235),
               QGraphicsItem* parent = nullptr);

    // A change of symbol is animated as a replacement unless animated is false.
    void setSymbol(const QString& symbol, bool animated = true);
    void setColor(const QColor& color);
    QString symbol() const { return m_symbol.symbol(); }
    bool hovered() const { return m_hover; }

    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    SymbolSwap m_symbol;
    double m_glyphSize;
    QColor m_color;
    bool m_hover = false;
    AnimatedValue m_highlight;
};
