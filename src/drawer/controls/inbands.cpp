#include "drawer/controls/inbands.h"

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QtConcurrent/QtConcurrentMap>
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

// A scaled copy of this many device pixels or more (a whole card's picture) costs a few
// milliseconds on one thread; shared out in a few parts of rows, each part costs more than
// waking a thread for it.
constexpr qsizetype sharedFromPixels = 200'000;
constexpr int sharedParts = 4;

// The raster image under painter, when painter draws straight into it with nothing of its own
// that parts drawn by other painters would have to follow (a clip, a composition mode).
QImage* rasterTarget(const QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

// Draws image into target as painter would, the rows of the device shared out among the pool's
// threads, each part drawn by a painter of its own onto those rows of the same pixels.
void drawImageShared(QPainter& painter, QImage& device, const QRectF& target, const QImage& image)
{
    QRegion area = QRegion(painter.deviceTransform().mapRect(target).toAlignedRect()) & device.rect();
    if (const QRegion system = painter.paintEngine()->systemClip(); !system.isEmpty())
        area &= system;
    const QRect bounds = area.boundingRect();
    QList<QRect> parts;
    const int rows = (bounds.height() + sharedParts - 1) / sharedParts;
    forEachBand(bounds, std::max(1, rows), [&](const QRect& part) { parts.append(part); });
    const QTransform transform = painter.deviceTransform();
    const QPainter::RenderHints hints = painter.renderHints();
    const double opacity = painter.opacity();
    // No detach: the painter's engine draws into these very pixels.
    uchar* const pixels = const_cast<uchar*>(device.constBits());
    QtConcurrent::blockingMap(parts, [&](const QRect& part) {
        QImage rows(pixels + qsizetype(part.top()) * device.bytesPerLine(), device.width(), part.height(),
                    device.bytesPerLine(), device.format());
        QPainter p(&rows);
        p.setRenderHints(hints);
        p.setOpacity(opacity);
        const QTransform onRows = transform * QTransform::fromTranslate(0, -part.top());
        forEachBand(area & part, imageBandRows, [&](const QRect& band) {
            p.resetTransform(); // the clip in the rows' own pixels
            p.setClipRect(band.translated(0, -part.top()));
            p.setTransform(onRows);
            p.drawImage(target, image);
        });
    });
}
} // namespace

void drawImageInBands(QPainter& painter, const QRectF& target, const QImage& image)
{
    const QRectF onDevice = painter.deviceTransform().mapRect(target);
    if (QImage* device = rasterTarget(painter); device && onDevice.width() * onDevice.height() >= sharedFromPixels) {
        drawImageShared(painter, *device, target, image);
        return;
    }
    drawInBands(painter, painter.transform().mapRect(target).toAlignedRect(), [&] { painter.drawImage(target, image); },
                imageBandRows);
}
