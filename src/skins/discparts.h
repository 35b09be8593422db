#pragma once

#include "drawer/controls/layercache.h"
#include "skins/tapitem.h"

#include <QColor>
#include <QGraphicsObject>
#include <QImage>
#include <functional>
#include <optional>

class Marquee;
class PlayerModel;

// The disc player's knurled volume roller: drag up to raise the volume, 0.6 per point.
class VolumeDial final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double width = 14;
    static constexpr double height = 62;

    explicit VolumeDial(QGraphicsItem* parent = nullptr);

    void setValue(double value);
    double value() const { return m_value; }
    // How far the knurls have crept: 0.4 per volume step, back every 10.
    double knurlShift() const;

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
    double m_value = 0;
    std::optional<double> m_start;
    DragTracker m_tracker {1};
};

// The disc player's small glowing display: play state, the clock over unlit "88:88", a five-bar
// volume meter, the title marquee and the progress line. A tap opens or closes the library.
class DiscLCD final : public TapItem {
    Q_OBJECT
public:
    static constexpr double width = 132;
    static constexpr double height = 44;
    static const QColor& glow();
    // The bars a volume lights: bar n from 20 n + 10.
    static int litBars(double volume);

    DiscLCD(PlayerModel& model, bool running, QGraphicsItem* parent = nullptr);

    void setRunning(bool running);
    Marquee& title() const { return *m_title; }
    QString status() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void refresh();
    const QImage& clockGlow(const QString& text, double scale);
    void drawLit(QPainter& painter, const QString& time);

    PlayerModel& m_model;
    bool m_running;
    Marquee* m_title;
    QImage m_glow;
    QString m_shown;
    QString m_glowText;
    double m_glowScale = 0;
    QPointF m_glowOrigin;
    LayerCache m_lit{LayerCache::Copy::plain};
};
