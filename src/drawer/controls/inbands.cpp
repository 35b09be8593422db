#include "drawer/controls/inbands.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <algorithm>

void forEachBand(const QRegion& area, int rows, const std::function<void(const QRect&)>& draw)
{
    for (const QRect& part : area) {
        for (int top = part.top(); top <= part.bottom();) {
            const int height = std::min(rows, part.bottom() + 1 - top);
            draw(QRect(part.left(), top, part.width(), height));
            top += height;
        }
    }
}

void drawInBands(QPainter& painter, const QRegion& area, const std::function<void()>& draw, int rows)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QTransform world = painter.worldTransform();
    forEachBand(area, std::max(1, int(rows / ratio)), [&](const QRect& band) {
        painter.save();
        painter.resetTransform(); // the clip without the world transform
        painter.setClipRect(band, Qt::IntersectClip);
        painter.setWorldTransform(world);
        draw();
        painter.restore();
    });
}

namespace {
// An antialiased edge on each side makes up to three spans a row: 31 rows stay under 96 spans.
constexpr int imageBandRows = 31;
} // namespace

void drawImageInBands(QPainter& painter, const QRectF& target, const QImage& image)
{
    drawInBands(painter, painter.transform().mapRect(target).toAlignedRect(), [&] { painter.drawImage(target, image); },
                imageBandRows);
}
