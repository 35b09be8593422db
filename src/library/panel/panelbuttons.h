#pragma once

#include "drawer/controls/layercache.h"

#include "drawer/controls/pressbutton.h"
#include "library/panel/panelstyle.h"

#include <QGraphicsObject>
#include <functional>

// A button without chrome: its whole rectangle takes the click, which acts when released over it.
class PlainButton : public QGraphicsObject {
    Q_OBJECT
public:
    explicit PlainButton(const QSizeF& size, QGraphicsItem* parent = nullptr);

    std::function<void()> action = [] {};

    void setSize(const QSizeF& size);
    QSizeF size() const { return m_size; }
    QRectF boundingRect() const override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QSizeF m_size;
};

// A plain button showing a symbol and caption, centred.
class LabelButton final : public PlainButton {
    Q_OBJECT
public:
    LabelButton(const GlyphLabel& label, const QSizeF& size, QGraphicsItem* parent = nullptr);

    void setLabel(const GlyphLabel& label);
    const GlyphLabel& label() const { return m_label; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    GlyphLabel m_label;
    // The label drawn once: a list scrolling beside it repaints it without laying its text out.
    LayerCache m_picture;
};

// A black caption on a white capsule that shrinks while pressed.
class CapsuleButton final : public PressButton {
    Q_OBJECT
public:
    CapsuleButton(const GlyphLabel& label, double padding, double height, QGraphicsItem* parent = nullptr);

    void setLabel(const GlyphLabel& label);
    const GlyphLabel& label() const { return m_label; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    GlyphLabel m_label;
    double m_padding;
};
