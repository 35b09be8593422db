#pragma once

#include "drawer/controls/animatedvalue.h"

#include <QGraphicsObject>
#include <functional>

// The press style of every key and icon button: the label shrinks to 0.86 about its centre
// while pressed and springs back. The spring rescales: cached pictures of the label are scaled.
class PressStyle {
public:
    static constexpr double pressedScale = 0.86;

    explicit PressStyle(QGraphicsObject* item);
    void setPressed(bool pressed);
    bool pressed() const { return m_pressed; }
    double scale() const { return m_scale.value(); }

private:
    bool m_pressed = false;
    AnimatedValue m_scale;
};

// A button of a given size that runs its action when released over it. Subclasses paint the label.
// A press that loses the mouse grab (the button hidden, another item or a pop-up taking the mouse)
// is cancelled: the button springs back and runs nothing.
class PressButton : public QGraphicsObject {
    Q_OBJECT
public:
    explicit PressButton(const QSizeF& size, QGraphicsItem* parent = nullptr);

    std::function<void()> action = [] {};

    void setSize(const QSizeF& size);
    QSizeF size() const { return m_size; }
    QRectF boundingRect() const override;
    const PressStyle& press() const { return m_press; }

protected:
    // How the button looks while held; by default the press style's shrink.
    virtual void showPressed(bool pressed) { m_press.setPressed(pressed); }
    // Runs on a release over the button; keys that click first do so here.
    virtual void trigger() { action(); }
    bool down() const { return m_down; }

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool sceneEvent(QEvent* event) override;

private:
    QSizeF m_size;
    PressStyle m_press;
    bool m_down = false;
    // Where the button was when pressed, in the scene: the press's own shrink or sink must not
    // move the pointer off it.
    QPainterPath m_pressArea;
};
