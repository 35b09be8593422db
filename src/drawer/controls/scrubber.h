#pragma once

#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/layercache.h"

#include <QGraphicsObject>
#include <functional>
#include <optional>

// A seek bar with the elapsed and remaining time under it. A drag previews the position and
// reports one seek when it ends. A disabled scrubber (QGraphicsItem::setEnabled) ignores drags
// and hover.
class Scrubber : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double height = 30;
    static constexpr double barRow = 12;

    explicit Scrubber(double width, QGraphicsItem* parent = nullptr);

    std::function<void(double seconds)> onSeek = [](double) {};

    void setWidth(double width);
    void setTime(double seconds);
    void setDuration(double seconds);

    std::optional<double> dragTime() const { return m_drag; }
    double shownTime() const { return m_drag.value_or(m_time); }
    double fraction() const;
    // 9 while dragging, 7 while hovered, else 5.
    double barHeight() const;
    QString elapsedText() const;
    QString remainingText() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    double fillWidth() const;
    QRectF labelRow() const;
    void dragTo(double x);
    void setHover(bool hover);
    void refreshBar();

    double m_width;
    double m_time = 0;
    double m_duration = 0;
    std::optional<double> m_drag;
    bool m_hover = false;
    AnimatedValue m_bar;
    LayerCache m_labels;
};
