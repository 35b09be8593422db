#include "drawer/controls/shadow.h"

#include "drawer/controls/guarded.h"
#include "drawer/controls/inbands.h"
#include "drawer/controls/recentcache.h"
#include "drawer/controls/rescaling.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace Shadow {
namespace {
std::atomic<int> blurCount = 0;

// The mean of a box of d pixels from their sum, rounded half up: one entry per possible sum.
std::vector<uchar> meansOf(int d)
{
    const double norm = 1.0 / d;
    std::vector<uchar> means(255 * d + 1);
    for (size_t sum = 0; sum < means.size(); ++sum)
        means[sum] = static_cast<uchar>(double(sum) * norm + 0.5);
    return means;
}

// For each row, the first row of the run of equal rows it ends. A box over rows of one run
// averages to that row, so most of a shadow's rows (those beside its straight sides) cost a copy.
std::vector<int> runStarts(const QImage& alpha)
{
    const int width = alpha.width();
    std::vector<int> starts(alpha.height());
    for (int y = 0; y < alpha.height(); ++y) {
        const bool same = y > 0 && std::memcmp(alpha.constScanLine(y), alpha.constScanLine(y - 1), width) == 0;
        starts[y] = same ? starts[y - 1] : y;
    }
    return starts;
}

// One running-sum box pass along every row, edges held at their last value.
void rowPass(QImage& alpha, int r, const std::vector<uchar>& means)
{
    const int width = alpha.width();
    const std::vector<int> starts = runStarts(alpha);
    std::vector<uchar> line(width);
    for (int y = 0; y < alpha.height(); ++y) {
        uchar* p = alpha.scanLine(y);
        if (starts[y] != y) { // the row before it was the same: so is its blur
            std::memcpy(p, alpha.constScanLine(y - 1), width);
            continue;
        }
        std::memcpy(line.data(), p, width);
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += line[std::clamp(i, 0, width - 1)];
        for (int i = 0; i < width; ++i) {
            p[i] = means[sum];
            sum += line[std::min(i + r + 1, width - 1)] - line[std::max(i - r, 0)];
        }
    }
}

// The same pass down every column, a row at a time so it walks memory in order: a running sum
// per column over a copy of the picture. A box that lies within one run of equal rows is that row.
void columnPass(QImage& alpha, int r, const std::vector<uchar>& means)
{
    const QImage source = alpha.copy();
    const std::vector<int> starts = runStarts(source);
    const int width = alpha.width();
    const int height = alpha.height();
    const auto row = [&source, height](int y) { return source.constScanLine(std::clamp(y, 0, height - 1)); };
    std::vector<int> sum(width, 0);
    bool summed = false; // sum holds the box about the row in hand
    for (int y = 0; y < height; ++y) {
        uchar* out = alpha.scanLine(y);
        if (starts[std::min(y + r, height - 1)] <= std::max(y - r, 0)) {
            std::memcpy(out, row(y), width);
            summed = false;
            continue;
        }
        if (!summed) {
            std::fill(sum.begin(), sum.end(), 0);
            for (int i = -r; i <= r; ++i) {
                const uchar* in = row(y + i);
                for (int x = 0; x < width; ++x)
                    sum[x] += in[x];
            }
            summed = true;
        }
        const uchar* add = row(y + r + 1);
        const uchar* drop = row(y - r);
        for (int x = 0; x < width; ++x) {
            out[x] = means[sum[x]];
            sum[x] += add[x] - drop[x];
        }
    }
}

int boxRadius(double sigmaPixels)
{
    return std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigmaPixels * sigmaPixels + 1) - 1) / 2)));
}

// Past its corners a rounded shape's straight part is the same slice pixel after pixel, and a
// slice further than the blur's reach from both corners blurs to the same slice too. from, to:
// the shape's extent along one side, in pixels; reach: the blur's, in pixels.
// The first such slice.
int firstRepeated(double from, double corner, int reach)
{
    return int(std::ceil(from + corner)) + 1 + reach;
}
// How many slices can go and come back as copies of the first without changing the picture.
int repeated(double from, double to, double corner, int reach)
{
    const int last = int(std::floor(to - corner)) - 2 - reach;
    return std::max(0, last - firstRepeated(from, corner, reach));
}

// The picture with its middle slice (at column or row at) repeated count more times.
QImage widened(const QImage& alpha, int at, int count, Qt::Orientation along)
{
    const bool across = along == Qt::Horizontal;
    const QSize size = across ? QSize(alpha.width() + count, alpha.height()) : QSize(alpha.width(), alpha.height() + count);
    QImage out(size, QImage::Format_Alpha8);
    for (int y = 0; y < size.height(); ++y) {
        uchar* to = out.scanLine(y);
        if (across) {
            const uchar* from = alpha.constScanLine(y);
            std::copy(from, from + at, to);
            std::fill(to + at, to + at + count, from[at]);
            std::copy(from + at, from + alpha.width(), to + at + count);
        } else {
            const int source = y < at ? y : std::max(at, y - count);
            const uchar* from = alpha.constScanLine(source);
            std::copy(from, from + alpha.width(), to);
        }
    }
    return out;
}

// The shape's straight middle, where the picture repeats one slice, is blurred once at its
// narrowest and widened afterwards: the same pixels, a fraction of the work, and no pool to wake.
QImage make(const QSizeF& size, double corner, const QColor& color, double sigma, double pad, double scale)
{
    const QSize pixels(std::ceil((size.width() + 2 * pad) * scale), std::ceil((size.height() + 2 * pad) * scale));
    const int reach = 3 * boxRadius(sigma * scale);
    // The painter rounds each side by at most half its length.
    const double cornerX = std::min(corner, size.width() / 2);
    const double cornerY = std::min(corner, size.height() / 2);
    const int columns = repeated(pad * scale, (pad + size.width()) * scale, cornerX * scale, reach);
    const int rows = repeated(pad * scale, (pad + size.height()) * scale, cornerY * scale, reach);
    const QPoint first(firstRepeated(pad * scale, cornerX * scale, reach), firstRepeated(pad * scale, cornerY * scale, reach));
    const QSize narrowest = pixels - QSize(columns, rows);
    QImage alpha(narrowest, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        // The shape's parts either side of the slices left out, each moved by whole pixels: the
        // same pixels as the whole shape has there.
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const int right : {0, 1}) {
            for (const int below : {0, 1}) {
                if ((right && !columns) || (below && !rows))
                    continue;
                const int left = right ? first.x() : 0;
                const int top = below ? first.y() : 0;
                const int width = right || !columns ? narrowest.width() - left : first.x();
                const int height = below || !rows ? narrowest.height() - top : first.y();
                p.resetTransform();
                p.setClipRect(QRect(left, top, width, height));
                p.setTransform(QTransform(scale, 0, 0, scale, -right * columns, -below * rows));
                p.drawRoundedRect(QRectF(QPointF(pad, pad), size), corner, corner);
            }
        }
    }
    blurAlpha(alpha, sigma * scale);
    ++blurCount;
    if (columns > 0)
        alpha = widened(alpha, first.x(), columns, Qt::Horizontal);
    if (rows > 0)
        alpha = widened(alpha, first.y(), rows, Qt::Vertical);
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
    p.end();
    out.setDevicePixelRatio(scale);
    return out;
}

struct Key {
    double width, height, corner, radius, scale;
    QRgb color;
    bool operator==(const Key&) const = default;
    bool sameShadow(const Key& other) const
    {
        return width == other.width && height == other.height && corner == other.corner && radius == other.radius
            && color == other.color;
    }
};

size_t qHash(const Key& k, size_t seed = 0)
{
    return qHashMulti(seed, k.width, k.height, k.corner, k.radius, k.scale, k.color);
}
} // namespace

double reach(double radius)
{
    return std::ceil(3 * sigma(radius)) + 1;
}

// Three box passes each way approximate a Gaussian of the given deviation.
void blurAlpha(QImage& alpha, double sigmaPixels)
{
    const int r = boxRadius(sigmaPixels);
    if (alpha.isNull())
        return;
    const std::vector<uchar> means = meansOf(2 * r + 1);
    for (int pass = 0; pass < 3; ++pass) {
        rowPass(alpha, r, means);
        columnPass(alpha, r, means);
    }
}

void draw(QPainter& painter, const QRectF& shape, double corner, const QColor& color, double radius,
          const QPointF& offset)
{
    if (color.alpha() == 0 || shape.isEmpty())
        return;
    static Guarded<RecentCache<Key, QImage>> cache(kept);
    const double deviation = sigma(radius);
    const double pad = reach(radius);
    // Blurred at the exact device scale (pixel density included), so it is never rescaled at rest.
    // Rounded: a scale worked back from another (an item's own scale undone) differs in its last bits.
    const QTransform& t = painter.deviceTransform();
    const double scale = std::round(std::clamp(std::hypot(t.m11(), t.m12()), 0.25, 8.0) * 1e6) / 1e6;
    // Blurred in the opaque colour and drawn at the colour's opacity: a shadow that fades (the
    // cover's pause spring) reuses one picture.
    const Key key {shape.width(), shape.height(), corner, radius, scale, color.rgb()};
    const bool stretching = Rescaling::shared().active();
    QImage picture = cache.with([&](RecentCache<Key, QImage>& pictures) {
        const QImage* found = pictures.find(key);
        if (!found && stretching)
            found = pictures.nearest([&key](const Key& other) { return other.sameShadow(key) ? std::abs(other.scale - key.scale) : -1; });
        return found ? *found : QImage();
    });
    if (picture.isNull()) {
        picture = make(shape.size(), corner, QColor(color.rgb()), deviation, pad, scale);
        cache.with([&](RecentCache<Key, QImage>& pictures) { pictures.insert(key, picture); });
    }
    // Each picture keeps the scale it was blurred at as its pixel ratio.
    const bool stretched = picture.devicePixelRatio() != scale;
    if (stretched)
        Rescaling::shared().stretchedOn(painter.device());
    const QRectF target = shape.adjusted(-pad, -pad, pad, pad).translated(offset);
    // The raster engine keeps opacity in 256ths and rounds the product down: (alpha + 1) / 256
    // comes out as exactly the colour's 8-bit alpha, the shadow it was before it was cached.
    painter.save();
    if (stretched)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * (color.alpha() + 1) / 256);
    drawImageInBands(painter, target, picture);
    painter.restore();
}

int blurs()
{
    return blurCount;
}
} // namespace Shadow
