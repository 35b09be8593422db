#pragma once

#include "drawer/geometry/edge.h"

#include <QObject>
#include <QPointF>
#include <functional>

// The drawer state the controller and the drawer views share.
class DrawerModel final : public QObject {
    Q_OBJECT
public:
    Edge edge() const { return m_edge; }
    double tabOffset() const { return m_tabOffset; }
    bool hover() const { return m_hover; }
    bool open() const { return m_open; }
    bool pressed() const { return m_pressed; }
    double scale() const { return m_scale; }

    void setEdge(Edge edge);
    void setTabOffset(double offset);
    void setHover(bool hover);
    void setOpen(bool open);
    void setPressed(bool pressed);
    void setScale(double scale);

    // Called by the views with the screen point (y up) where a drag on the card or on the
    // resize handle began.
    std::function<void(QPointF)> onBodyDrag = [](QPointF) {};
    std::function<void(QPointF)> onResizeDrag = [](QPointF) {};

signals:
    void edgeChanged();
    void tabOffsetChanged();
    void hoverChanged();
    void openChanged();
    void pressedChanged();
    void scaleChanged();

private:
    Edge m_edge = Edge::right;
    double m_tabOffset = 0;
    bool m_hover = false;
    bool m_open = false;
    bool m_pressed = false;
    double m_scale = 1.0;
};
