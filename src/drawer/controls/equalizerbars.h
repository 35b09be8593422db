#pragma once

#include <QGraphicsObject>
#include <array>

// Three dancing bars that show a track is playing. Not animated, they stand still at t = 0.35.
class EqualizerBars : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double barWidth = 2.2;
    static constexpr double barSpacing = 1.6;
    static constexpr double rowHeight = 20;
    static constexpr double stillTime = 0.35;
    static constexpr double minInterval = 1.0 / 24;

    explicit EqualizerBars(bool animated = true, QGraphicsItem* parent = nullptr);

    static std::array<double, 3> heights(double t);
    // Seconds since 1 January 2001 UTC, the bars' time base.
    static double referenceTime();

    void setAnimated(bool animated);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startTicking();
    void watchWindows();
    bool onScreen() const;

    bool m_animated;
    bool m_ticking = false;
};
