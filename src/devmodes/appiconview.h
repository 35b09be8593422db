#pragma once

#include <QGraphicsObject>

// The application icon, 1024 × 1024 points: an amber rounded square carrying a stylised cassette,
// with a white pull tab at its right edge.
class AppIconView final : public QGraphicsObject {
public:
    static constexpr double side = 1024;

    explicit AppIconView(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
