#include "drawer/controls/inbands.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <algorithm>

void drawInBands(QPainter& painter, const QRegion& area, const std::function<void()>& draw)
{
    constexpr int deviceRows = 64;
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const int band = std::max(1, int(deviceRows / ratio));
    const QTransform world = painter.worldTransform();
    for (const QRect& part : area) {
        for (int top = part.top(); top <= part.bottom(); top += band) {
            painter.save();
            painter.resetTransform(); // the clip without the world transform
            painter.setClipRect(QRect(part.left(), top, part.width(), std::min(band, part.bottom() + 1 - top)),
                                Qt::IntersectClip);
            painter.setWorldTransform(world);
            draw();
            painter.restore();
        }
    }
}
