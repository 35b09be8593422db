#include "drawer/controls/layercache.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>
#include <cmath>

namespace {
// The device transform without its whole-pixel translation: the part that decides the pixels.
QTransform fractional(const QTransform& t, QPoint& whole)
{
    whole = QPoint(static_cast<int>(std::floor(t.dx())), static_cast<int>(std::floor(t.dy())));
    return QTransform(t.m11(), 0, 0, t.m22(), t.dx() - whole.x(), t.dy() - whole.y());
}

bool near(const QTransform& a, const QTransform& b)
{
    constexpr double eps = 1e-6;
    return std::abs(a.m11() - b.m11()) < eps && std::abs(a.m22() - b.m22()) < eps
        && std::abs(a.dx() - b.dx()) < eps && std::abs(a.dy() - b.dy()) < eps;
}
} // namespace

void LayerCache::paint(QPainter& painter, const QRectF& rect, Key key, const Draw& draw, const QRectF& hole)
{
    const QTransform device = painter.deviceTransform();
    if (rect.isEmpty())
        return;
    // Only scales and translations keep a device-aligned copy exact.
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) {
        painter.save();
        draw(painter);
        painter.restore();
        return;
    }
    QPoint whole;
    const QTransform local = fractional(device, whole);
    // The layer's device pixels, relative to the whole-pixel offset.
    const QRect pixels = local.mapRect(rect).toAlignedRect();
    if (m_image.isNull() || key != m_key || rect != m_rect || !near(local, m_transform)
        || m_image.size() != pixels.size()) {
        m_image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter layer(&m_image);
        layer.setRenderHints(painter.renderHints());
        layer.setTransform(local * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
        draw(layer);
        layer.end();
        m_key = key;
        m_rect = rect;
        m_transform = local;
        ++m_draws;
    }
    // Back to device pixels: cancel the paint device's own pixel ratio, if any.
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    painter.save();
    painter.setViewTransformEnabled(false);
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    QRegion copied(pixels);
    if (!hole.isEmpty() && painter.opacity() >= 1) {
        // Only whole pixels inside the hole are left out.
        const QRectF inside = local.mapRect(hole);
        const QPoint from(int(std::ceil(inside.left())), int(std::ceil(inside.top())));
        const QPoint to(int(std::floor(inside.right())), int(std::floor(inside.bottom())));
        if (to.x() > from.x() && to.y() > from.y())
            copied -= QRect(from, to - QPoint(1, 1));
    }
    for (const QRect& part : copied)
        painter.drawImage(QPointF(whole + part.topLeft()), m_image, QRectF(part.translated(-pixels.topLeft())));
    painter.restore();
}

void LayerCache::clear()
{
    m_image = QImage();
}
