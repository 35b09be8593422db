#pragma once

#include "drawer/controls/animatedvalue.h"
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

// A symbol that changes by replacement: the old one fades out and shrinks while the new one
// fades in and grows back from the same dip, in about 0.2 s on the frame driver. Keys that
// swap their symbol (like, play/pause) hold one and draw through it.
class SymbolSwap {
public:
    static constexpr double duration = 0.2;
    static constexpr double dip = 0.6; // the scale both symbols pass through

    SymbolSwap(QObject* owner, const QString& symbol, std::function<void()> repaint);

    const QString& symbol() const { return m_symbol; }
    bool animating() const { return m_progress.animating(); }
    // Without animation (a still render) the new symbol stands at once.
    void set(const QString& symbol, bool animated = true);

    // shift moves a symbol off the centre, for glyphs that look centred only a little aside.
    void draw(QPainter& painter, double pointSize, Glyphs::Weight weight, const QColor& color, const QPointF& center,
              const std::function<QPointF(const QString&)>& shift = {}) const;

private:
    QString m_symbol;
    QString m_previous;
    AnimatedValue m_progress;
};
