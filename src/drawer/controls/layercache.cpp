#include "drawer/controls/layercache.h"

#include "drawer/controls/guarded.h"
#include "drawer/controls/inbands.h"
#include "drawer/controls/picturememory.h"
#include "drawer/controls/recentcache.h"
#include "drawer/controls/rescaling.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

namespace {
std::atomic<int> drawCount = 0;

// A layer kept for the process: which layer, its key and rect, and the device scale, sub-pixel
// offset and pixels it was drawn at.
struct KeptLayer {
    QByteArrayView name;
    LayerCache::Key key;
    QRectF rect;
    double m11, m22, dx, dy;
    QRect pixels;
    bool operator==(const KeptLayer&) const = default;
};

size_t qHash(const KeptLayer& k, size_t seed = 0)
{
    return qHashMulti(seed, k.name, k.key, k.rect.x(), k.rect.y(), k.rect.width(), k.rect.height(), k.m11, k.m22, k.dx, k.dy,
                      k.pixels.x(), k.pixels.y(), k.pixels.width(), k.pixels.height());
}

// Transforms equal within rounding (as DevicePixels::same has them) make one key, as long as the
// layer's edges fall on the same pixels under both.
KeptLayer kept(const char* name, LayerCache::Key key, const QRectF& rect, const QTransform& local, const QRect& pixels)
{
    const auto round = [](double v) { return std::round(v * 1e6); };
    return {name, key, rect, round(local.m11()), round(local.m22()), round(local.dx()), round(local.dy()), pixels};
}

// Big pictures (a skin's body at density 2 is several megabytes): a few skins' worth.
constexpr qsizetype keptCount = 16;

using KeptLayers = RecentCache<KeptLayer, QImage>;

Guarded<KeptLayers>& keptLayers()
{
    static Guarded<KeptLayers> layers(keptCount);
    return layers;
}
} // namespace

DevicePixels::DevicePixels(const QPainter& painter, const QRectF& rect) : DevicePixels(painter.deviceTransform(), rect)
{
}

DevicePixels::DevicePixels(const QTransform& device, const QRectF& rect)
{
    if (rect.isEmpty() || device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return;
    whole = QPoint(static_cast<int>(std::floor(device.dx())), static_cast<int>(std::floor(device.dy())));
    local = QTransform(device.m11(), 0, 0, device.m22(), device.dx() - whole.x(), device.dy() - whole.y());
    pixels = local.mapRect(rect).toAlignedRect();
    valid = true;
}

bool DevicePixels::same(const QTransform& a, const QTransform& b)
{
    constexpr double eps = 1e-6;
    return std::abs(a.m11() - b.m11()) < eps && std::abs(a.m22() - b.m22()) < eps
        && std::abs(a.dx() - b.dx()) < eps && std::abs(a.dy() - b.dy()) < eps;
}

QTransform DevicePixels::cleaned(const QTransform& device)
{
    if (device.type() > QTransform::TxScale)
        return device; // rotated or sheared: no picture is kept for it
    const auto clean = [](double v) { return std::round(v * 1e6) / 1e6; };
    return QTransform(clean(device.m11()), 0, 0, clean(device.m22()), clean(device.dx()), clean(device.dy()));
}

void DevicePixels::copy(QPainter& painter, const QImage& image, const QRegion& region, bool plain) const
{
    // Back to device pixels: cancel the paint device's own pixel ratio, if any.
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    painter.save();
    if (plain)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setViewTransformEnabled(false);
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    // Each part cut to what the repaint exposes and clipped to its own rectangle is blitted; at an
    // opacity it is blended, in bands, as Qt would hand a taller blend to its thread pool.
    const QPaintEngine* engine = painter.paintEngine();
    const QRegion exposed = engine ? engine->systemClip() : QRegion();
    const int rows = painter.opacity() < 1 ? bandRows : std::numeric_limits<int>::max();
    forEachBand(exposed.isEmpty() ? region : region & exposed.translated(-whole), rows, [&](const QRect& band) {
        painter.save();
        painter.setClipRect(QRect(whole + band.topLeft(), band.size()), Qt::IntersectClip);
        painter.drawImage(QPointF(whole + band.topLeft()), image, QRectF(band.translated(-pixels.topLeft())));
        painter.restore();
    });
    painter.restore();
}

QTransform DevicePixels::onPicture() const
{
    return local * QTransform::fromTranslate(-pixels.left(), -pixels.top());
}

QRect DevicePixels::inside(const QRectF& rect) const
{
    const QRectF mapped = local.mapRect(rect);
    const QPoint from(int(std::ceil(mapped.left())), int(std::ceil(mapped.top())));
    const QPoint to(int(std::floor(mapped.right())), int(std::floor(mapped.bottom())));
    return rect.isEmpty() || to.x() <= from.x() || to.y() <= from.y() ? QRect() : QRect(from, to - QPoint(1, 1));
}

void DevicePixels::copy(QPainter& painter, const QImage& image, bool plain) const
{
    copy(painter, image, QRegion(pixels), plain);
}

QImage DevicePixels::drawn(const std::function<void(QPainter&)>& draw, QImage reuse) const
{
    QImage image = PictureMemory::reused(std::move(reuse), pixels.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter layer(&image);
    // Under the transform as kept: two equal within rounding, one drawn here and one on another
    // thread or item, must not put an antialiased edge a level apart.
    layer.setTransform(cleaned(local) * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
    draw(layer);
    layer.end();
    return image;
}

void LayerCache::paint(QPainter& painter, const QRectF& rect, Key key, const Draw& draw, const QRectF& hole)
{
    paint(painter, rect, key, draw, hole.isEmpty() ? QList<QRectF>() : QList<QRectF>{hole});
}

void LayerCache::paint(QPainter& painter, const QRectF& rect, Key key, const Draw& draw, const QList<QRectF>& holes)
{
    if (rect.isEmpty())
        return;
    const DevicePixels device(painter, rect);
    if (!device.valid) {
        painter.save();
        draw(painter);
        painter.restore();
        return;
    }
    const QRect& pixels = device.pixels;
    const bool fresh = isFresh(key, rect);
    const bool exact = isExact(device);
    if (fresh && !exact && Rescaling::shared().active()) {
        copyTransformed(painter);
        return;
    }
    if (!fresh || !exact)
        take(painter.renderHints(), device, key, rect, draw);
    QRegion copied(pixels);
    if (painter.opacity() >= 1)
        for (const QRectF& hole : holes)
            copied -= device.inside(hole); // only whole pixels inside the hole are left out
    const bool replace = m_overClear && painter.opacity() >= 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (replace)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    device.copy(painter, m_image, copied, m_copy == Copy::plain);
    if (replace)
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

const QImage& LayerCache::picture(QPainter::RenderHints hints, const QTransform& device, const QRectF& rect, Key key,
                                  const Draw& draw)
{
    static const QImage none;
    const DevicePixels pixels(device, rect);
    if (!pixels.valid)
        return none;
    if (!isFresh(key, rect) || !isExact(pixels))
        take(hints, pixels, key, rect, draw);
    return m_image;
}

void LayerCache::take(QPainter::RenderHints hints, const DevicePixels& device, Key key, const QRectF& rect, const Draw& draw)
{
    if (!takeKept(key, rect, device)) {
        if (m_keptAs && m_kept == Kept::latestKey) // the earlier key's picture is not shown again
            keptLayers().with([&](KeptLayers& layers) {
                layers.eraseIf([&](const KeptLayer& k) {
                    return k.name == QByteArrayView(m_keptAs) && k.rect == rect && k.key != key;
                });
            });
        redraw(hints, device, draw);
        keep(key, rect);
    }
    m_key = key;
    m_rect = rect;
}

void LayerCache::redraw(QPainter::RenderHints hints, const DevicePixels& device, const Draw& draw)
{
    const Rescaling::Sharp kept;
    // The picture drawn before, if nothing else holds it, lends its memory to the new one: a new
    // cover's layer then touches no fresh pages mid-animation.
    m_image = device.drawn(
        [hints, &draw](QPainter& layer) {
            layer.setRenderHints(hints);
            draw(layer);
        },
        std::exchange(m_image, QImage()));
    m_transform = device.local;
    m_pixels = device.pixels;
    ++m_draws;
    ++drawCount;
}

bool LayerCache::holds(const QTransform& device, const QRectF& rect, Key key) const
{
    const DevicePixels pixels(device, rect);
    return pixels.valid && ((isFresh(key, rect) && isExact(pixels)) || !findKept(key, rect, pixels).isNull());
}

bool LayerCache::isFresh(Key key, const QRectF& rect) const
{
    return !m_image.isNull() && key == m_key && rect == m_rect;
}

// Transforms the same within rounding may still put an edge of the layer on either side of a pixel
// boundary: a picture of other pixels, copied there, would lie a pixel off.
bool LayerCache::isExact(const DevicePixels& device) const
{
    return DevicePixels::same(device.local, m_transform) && m_pixels == device.pixels;
}

QImage LayerCache::findKept(Key key, const QRectF& rect, const DevicePixels& device) const
{
    if (!m_keptAs)
        return QImage();
    return keptLayers().with([&](KeptLayers& layers) {
        const QImage* found = layers.find(kept(m_keptAs, key, rect, device.local, device.pixels));
        return found ? *found : QImage();
    });
}

bool LayerCache::takeKept(Key key, const QRectF& rect, const DevicePixels& device)
{
    QImage found = findKept(key, rect, device);
    if (found.isNull())
        return false;
    m_image = std::move(found);
    m_transform = device.local;
    m_pixels = device.pixels;
    return true;
}

void LayerCache::keep(Key key, const QRectF& rect) const
{
    if (!m_keptAs)
        return;
    keptLayers().with([&](KeptLayers& layers) { layers.insert(kept(m_keptAs, key, rect, m_transform, m_pixels), m_image); });
}

// The whole picture (holes too) where its pixels fall on the item now.
void LayerCache::copyTransformed(QPainter& painter) const
{
    Rescaling::shared().stretchedOn(painter.device());
    const QRectF covered = m_transform.inverted().mapRect(QRectF(m_pixels));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawImageInBands(painter, covered, m_image);
    painter.restore();
}

int LayerCache::totalDraws()
{
    return drawCount;
}

void LayerCache::dropKept()
{
    keptLayers().with([](KeptLayers& layers) { layers = KeptLayers(keptCount); });
}

void LayerCache::clear()
{
    m_image = QImage();
}
