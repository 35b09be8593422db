/*
 * Draws into images from a callback or an item's scene, saves them and compares colours. Sizes are
 * in points, multiplied by the scale to get pixels.
 */
#include "skinpictures.h"

#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainter>

namespace SkinPictures {
QImage paint(const QSizeF& size, double scale, const QColor& ground, const std::function<void(QPainter&)>& draw)
{
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the ground goes in first.
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The callback draws in points: at scale 2, (10, 5) lands on pixel (20, 10).
    p.scale(scale, scale);
    draw(p);
    return image;
}

QImage render(QGraphicsItem& item, const QSizeF& size, double scale, const QColor& ground)
{
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    item.scene()->render(&p, QRectF(QPointF(0, 0), image.size()), QRectF(item.scenePos(), size));
    return image;
}

void save(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("WRENFOLD_TEST_PNG");
    // Unset and empty both mean that nothing is written.
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

int distance(QColor a, QColor b)
{
    // Alpha is ignored; the result runs from 0 to 765.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}
} // namespace SkinPictures
