#include "skins/spunrings.h"

#include "drawer/controls/layercache.h"
#include "shared/noise.h"
#include "skins/colours.h"

#include <QImage>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
// The share of a pixel that lies less than x from its centre along the radius. A rectangular
// pixel seen along a direction spreads as the sum of two even spreads, p and q each way; where
// rings are much wider than a pixel they are straight enough for this to be the covered area.
double within(double x, double p, double q)
{
    if (p < q)
        std::swap(p, q);
    if (x <= -(p + q))
        return 0;
    if (x >= p + q)
        return 1;
    if (q < 1e-9)
        return (x + p) / (2 * p);
    if (x < q - p) {
        const double t = x + p + q;
        return t * t / (8 * p * q);
    }
    if (x > p - q) {
        const double t = p + q - x;
        return 1 - t * t / (8 * p * q);
    }
    return (x + p) / (2 * p);
}
} // namespace

SpunRings::SpunRings(const QPointF& center, double reach)
    : m_center(center)
{
    if (!(reach > first))
        return;
    long long i = 0;
    for (double r = first; r < reach; r += pitch, ++i) {
        const double v = hash01(i + 77);
        m_rings.append({r, v > 0.5 ? Colours::white((v - 0.5) * 0.18) : Colours::black((0.5 - v) * 0.16)});
    }
}

void SpunRings::paint(QPainter& painter, const QRectF& frame) const
{
    if (m_rings.isEmpty())
        return;
    const DevicePixels device(painter, frame);
    if (!device.valid) {
        stroke(painter);
        return;
    }
    device.copy(painter, computed(device), true);
}

void SpunRings::stroke(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const Ring& ring : m_rings) {
        painter.setPen(QPen(ring.color, width));
        painter.drawEllipse(m_center, ring.radius, ring.radius);
    }
    painter.restore();
}

QImage SpunRings::computed(const DevicePixels& device) const
{
    // Each ring's colour as the painter would lay it down: premultiplied, in 8-bit steps.
    using Shade = std::array<float, 4>;
    QList<Shade> shades;
    for (const Ring& ring : m_rings) {
        const QRgb c = qPremultiply(ring.color.rgba());
        shades.append({qRed(c) / 255.f, qGreen(c) / 255.f, qBlue(c) / 255.f, qAlpha(c) / 255.f});
    }
    const QRect& pixels = device.pixels;
    QImage out(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    const double sx = device.local.m11();
    const double sy = device.local.m22();
    const double halfX = 0.5 / sx; // half a pixel, in points
    const double halfY = 0.5 / sy;
    // A pen at most a pixel wide is drawn as a line one pixel wide with its width as opacity,
    // spread across the axis it runs closer to; a wider one covers its area.
    const double thin = sx == sy && width * sx <= 1 ? std::floor(256 * width * sx) / 256 : 0;
    const qsizetype last = m_rings.size() - 1;
    // Taken once, here: scanLine() detaches and counts each call, which the pool's threads must
    // not do at once on the one picture.
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    const int columns = out.width();
    const auto row = [&](int y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
        const double v = (pixels.top() + y + 0.5 - device.local.dy()) / sy - m_center.y();
        for (int x = 0; x < columns; ++x) {
            const double u = (pixels.left() + x + 0.5 - device.local.dx()) / sx - m_center.x();
            const double d = std::sqrt(u * u + v * v);
            const double p = d > 0 ? halfX * std::abs(u) / d : halfX;
            const double q = d > 0 ? halfY * std::abs(v) / d : 0;
            // A thin ring spreads along the axis it runs closer to: there a pixel lies d / across
            // times as far from it as along the radius.
            const double across = std::max({std::abs(u), std::abs(v), 1e-9});
            // The rings that can touch the pixel.
            const double reach = thin > 0 ? across / d / sx : p + q + width / 2;
            const auto from = qsizetype(std::max(0.0, std::floor((d - reach - first) / pitch)));
            const auto to = std::min(last, qsizetype(std::max(0.0, std::ceil((d + reach - first) / pitch))));
            Shade sum{0, 0, 0, 0};
            for (qsizetype i = from; i <= to; ++i) {
                const double r = m_rings[i].radius - d;
                const auto covered = float(thin > 0 ? thin * std::max(0.0, 1 - std::abs(r) * sx * d / across)
                                                    : within(r + width / 2, p, q) - within(r - width / 2, p, q));
                if (covered <= 0)
                    continue;
                const Shade& s = shades[i];
                const float keep = 1 - s[3] * covered;
                for (int k = 0; k < 4; ++k)
                    sum[k] = s[k] * covered + sum[k] * keep;
            }
            const auto byte = [](float f) { return std::clamp(int(f * 255 + 0.5f), 0, 255); };
            line[x] = qRgba(byte(sum[0]), byte(sum[1]), byte(sum[2]), byte(sum[3]));
        }
    };
    // Rows are independent: bands of them run on the pool's threads, where there are enough
    // to be worth waking them for (a body; not a key's cap).
    constexpr int band = 32;
    const int rows = out.height();
    if (rows < 4 * band) {
        for (int y = 0; y < rows; ++y)
            row(y);
        return out;
    }
    QList<int> bands;
    for (int top = 0; top < rows; top += band)
        bands.append(top);
    QtConcurrent::blockingMap(bands, [&](int top) {
        for (int y = top; y < std::min(top + band, rows); ++y)
            row(y);
    });
    return out;
}
