#pragma once

#include "drawer/controls/layercache.h"
#include "skins/dragtracker.h"

#include <QColor>
#include <QGraphicsObject>
#include <QStringList>
#include <functional>
#include <optional>

class QPainter;

// The cassette deck's mechanical counter: two drums of minutes, a colon, two drums of seconds.
class TapeCounter final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double drumW = 16;
    static constexpr double drumH = 24;

    explicit TapeCounter(QGraphicsItem* parent = nullptr);

    void setSeconds(double seconds);
    // What each drum (or the colon) shows, left to right.
    QStringList cells() const { return m_cells; }
    QSizeF size() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void drawDrums(QPainter& painter) const;
    // Each cell, left to right, with its box: a drum, or the narrower colon.
    void eachCell(const std::function<void(const QString&, const QRectF&)>& visit) const;

    QStringList m_cells;
    LayerCache m_drums{LayerCache::Copy::plain, "tape counter drums"};
};

// The volume thumb wheel: a ribbed cylinder with an orange marker. It takes the absolute position
// under the pointer: a click jumps the level there, a drag follows the pointer.
class ThumbWheel final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double width = 150;
    static constexpr double height = 18;

    explicit ThumbWheel(QGraphicsItem* parent = nullptr);

    void setValue(double value);
    // The level shown: the one under the pointer during a drag, else the value.
    double shown() const;
    std::optional<double> drag() const { return m_drag; }
    // Where the marker's left edge sits, and how far the ribs are shifted.
    double markerX() const;
    double ribShift() const;

    std::function<void(double)> onChange = [](double) {};

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool sceneEvent(QEvent* event) override;

private:
    void change(double x);

    double m_value = 0;
    std::optional<double> m_drag;
    DragTracker m_tracker {0};
};

// The speaker grille beside the brand: rows and columns of holes 6 points apart, each lit at
// its lower part. Drawn into its owner's still layer.
struct Grille {
    QColor color;

    void paint(QPainter& painter, const QRectF& frame) const;
};
