/*
 * Keeps the owner's value and the dragged one apart, so a value set in mid-drag is stored without
 * moving the bar under the pointer.
 */
#pragma once

#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/layercache.h"

#include <QColor>
#include <QGraphicsObject>
#include <functional>
#include <optional>

// A thin horizontal slider that reports every change while it is dragged.
class Slim : public QGraphicsObject {
    Q_OBJECT
public:
    // The item's bounds, and so what takes presses; the visible bar is thinner and centred in it.
    static constexpr double height = 16;

    Slim(double width, const QColor& fill = QColor::fromRgbF(1, 1, 1, 0.8),
         const QColor& track = QColor::fromRgbF(1, 1, 1, 0.2), QGraphicsItem* parent = nullptr);

    // Gets 0 to 1, from a press as well as a move. Called unchecked, so it must not be set empty.
    std::function<void(double value)> onChange = [](double) {};

    void setWidth(double width);
    void setValue(double value);
    double shownValue() const;
    std::optional<double> dragValue() const { return m_drag; }
    // The height the bar springs towards, not the one it has now.
    double barHeight() const { return m_drag ? 7 : 4; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void dragTo(double x);
    void paintBar(QPainter& painter) const;

    double m_width;
    QColor m_fill;
    QColor m_track;
    double m_value = 0;
    std::optional<double> m_drag;
    AnimatedValue m_bar;
    LayerCache m_still{LayerCache::Copy::plain};
};
