#pragma once

#include <QGraphicsObject>

// A simulated desktop for staged screenshots: a colour gradient with one light application window
// 60 points from the left and 90 from the top, whatever the size.
class Wallpaper final : public QGraphicsObject {
public:
    explicit Wallpaper(const QSizeF& size, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QSizeF m_size;
};
