#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

// A 600-pixel cover with a colour gradient, for benchmarks that need artwork.
inline QImage benchCover(QColor from = QColor(230, 90, 40), QColor to = QColor(60, 20, 120))
{
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, 600, 600);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(image.rect(), g);
    return image;
}
