#pragma once

#include "skins/dragtracker.h"
#include "skins/turning.h"

#include <QGraphicsObject>
#include <QImage>
#include <QTransform>
#include <functional>

class PlayerModel;
class SpinState;

// The disc in the disc player's window: a silver disc with the cover printed on it, turning at
// 150° a second while it spins, under a rainbow sheen that stays still. The unturned picture and
// the sheen are drawn once per cover, size and device scale; a frame turns one image, screens the
// sheen over it in the same pixels and copies the result 1:1.
class SpinningDisc final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double rate = 150; // degrees per second

    SpinningDisc(PlayerModel& model, SpinState& spin, double size, QGraphicsItem* parent = nullptr);

    // Turns by itself: the track plays, the card runs and no scrub is under way.
    void setSpinning(bool spinning);
    bool spinning() const { return m_turning.turning(); }
    // The identity of the turned picture: a new value repaints it, also while the disc stands.
    void setRedraw(int redraw);
    int redraw() const { return m_redraw; }
    const Turning& turning() const { return m_turning; }

    // The angle one render shows: the timeline evaluated once at now.
    double angleAt(double now);

    std::function<double()> clock;
    // The hand on the disc, in the disc's own coordinates: every change from the press on, and
    // the release.
    std::function<void(QPointF)> onDragChange = [](QPointF) {};
    std::function<void()> onDragEnd = [] {};

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    bool sceneEvent(QEvent* event) override;

private:
    const QImage& picture(double scale);
    const QImage& sheen(double scale);
    // The frame drawn in device pixels; false when the painter turns or shears the item.
    bool paintTurned(QPainter& painter, double angle, double scale);
    void paintThroughPainter(QPainter& painter, double angle, double scale);
    void drawPicture(QPainter& painter) const;
    void drawSheen(QPainter& painter) const;

    PlayerModel& m_model;
    SpinState& m_spin;
    double m_size;
    int m_redraw = 0;
    DragTracker m_drag {0};
    Turning m_turning;
    QImage m_picture;
    qint64 m_pictureKey = 0;
    QImage m_sheen;
    // The device-aligned frame: the sheen at the device transform (less whole pixels), and the
    // turned picture with the sheen over it, kept for as long as angle and picture stay.
    QTransform m_frameTransform;
    QImage m_frameSheen;
    QImage m_frame;
    double m_frameAngle = 0;
    qint64 m_frameKey = 0;
};
