/*
 * Makes pictures with blurred drop or inner shadows and keeps them in two caches, keyed by look
 * and scale. On a miss, picture draws the plain picture, adds its shadows, keeps the result and
 * shows it. pictureAhead splits the same work over two calls and parks the plain picture in a
 * per-thread slot between them, where picture can also pick it up. inner builds its shadow in one
 * go from an inverted mask of the shape. Drawing happens outside the cache calls, so two threads
 * that miss together may each draw the same picture.
 */
#include "skins/softshadow.h"

#include "drawer/controls/guarded.h"
#include "drawer/controls/inbands.h"
#include "drawer/controls/rescaling.h"
#include "drawer/controls/shadow.h"
#include "skins/skinshape.h"

#include <QCache>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <utility>

namespace SoftShadow {
namespace {
// Blurs a bigger than this many pixels run on a copy reduced so the deviation is about this.
constexpr double plainSigma = 4;

QImage alphaOf(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_Alpha8);
}

// Averages k × k blocks.
QImage reduced(const QImage& alpha, int k)
{
    // Rounded up so a partial block at the right or bottom still gets a pixel: width 10 with k 4
    // gives 3, the last averaging two columns.
    QImage out((alpha.width() + k - 1) / k, (alpha.height() + k - 1) / k, QImage::Format_Alpha8);
    for (int y = 0; y < out.height(); ++y) {
        uchar* line = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            int sum = 0;
            int n = 0;
            for (int yy = y * k; yy < std::min(alpha.height(), y * k + k); ++yy) {
                const uchar* src = alpha.constScanLine(yy);
                for (int xx = x * k; xx < std::min(alpha.width(), x * k + k); ++xx, ++n)
                    sum += src[xx];
            }
            // Adding half of n rounds to the nearest value: a sum of 7 over 4 pixels gives 2, not
            // 1.
            line[x] = uchar(n ? (sum + n / 2) / n : 0);
        }
    }
    return out;
}

QImage tinted(const QImage& alpha, const QColor& color)
{
    QImage out(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    QPainter p(&out);
    // Keeps the flat colour only in proportion to the alpha, so a translucent colour is thinned
    // further by it.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
    return out;
}

// The alpha of picture placed pad pixels in from every side, blurred, in the given colour; the
// result may be smaller than the padded size by the reduction factor it returns.
QImage blurredCopy(const QImage& alpha, int pad, double sigmaPixels, const QColor& color, int* factor)
{
    QImage padded(alpha.width() + 2 * pad, alpha.height() + 2 * pad, QImage::Format_Alpha8);
    padded.fill(0);
    {
        QPainter p(&padded);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(pad, pad, alpha);
    }
    // A deviation of 10 gives k 2 and a blur of 5 on the half-size copy; below 8 k stays 1 and
    // nothing is reduced.
    const int k = std::max(1, int(std::floor(sigmaPixels / plainSigma)));
    if (k > 1)
        padded = reduced(padded, k);
    if (sigmaPixels > 0.01)
        Shadow::blurAlpha(padded, sigmaPixels / k);
    *factor = k;
    return tinted(padded, color);
}

struct Picture {
    QImage image;
    double scale = 1; // device pixels per point it was made at
    QPointF origin; // where the frame's top left lies in the image, in points
};

// Draws shown with its frame's top left at frame, smoothed where it is stretched off scale.
void show(QPainter& painter, const Picture& shown, const QPointF& frame, double scale)
{
    // The scales differ when find has served a picture made at another scale.
    if (shown.scale != scale)
        Rescaling::shared().stretchedOn(painter.device());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Taking origin off puts the frame, not the shadow's margin, at the asked place. The size is
    // divided by the scale the picture was made at, so 200 pixels made at 2 cover 100 points
    // whatever the painter's scale.
    drawImageInBands(painter, QRectF(frame - shown.origin, QSizeF(shown.image.size()) / shown.scale), shown.image);
    painter.restore();
}

std::atomic<int> madeCount = 0;

int cost(const QImage& image)
{
    // Costs are bytes, so the limits given to the caches are bytes too; the cap keeps the value
    // within an int.
    return int(std::min<qsizetype>(image.sizeInBytes(), 1 << 30));
}

// Pictures by what they show and the scale they were made at; the least recently used go first.
// While a motion rescales pictures, the one of the same look made last, at another scale, serves
// instead of a new one.
class PictureCache {
public:
    explicit PictureCache(qsizetype maxCost) : m_pictures(maxCost) {}

    // Returns a copy, not the cache's pointer: a later insert may delete the entry, while the
    // copied QImage keeps its shared pixels alive.
    std::optional<Picture> find(const QString& look, double scale)
    {
        if (const Picture* exact = m_pictures.object(full(look, scale)))
            return *exact;
        // Outside a motion a picture at another scale is refused, so the caller makes one at the
        // right scale.
        const auto last = m_lastScale.constFind(look);
        if (last == m_lastScale.constEnd() || !Rescaling::shared().active())
            return std::nullopt;
        // The remembered scale can outlive its picture, which QCache may have dropped to make
        // room, so this lookup can fail too.
        if (const Picture* other = m_pictures.object(full(look, *last)))
            return *other;
        return std::nullopt;
    }

    void insert(const QString& look, const Picture& picture)
    {
        ++madeCount;
        m_lastScale.insert(look, picture.scale);
        // QCache owns the new Picture and deletes it at once if its cost is over the limit.
        // Callers therefore go on with their own copy instead of looking it up again.
        m_pictures.insert(full(look, picture.scale), new Picture(picture), cost(picture.image));
    }

    bool holds(const QString& look, double scale) const { return m_pictures.contains(full(look, scale)); }

    void clear()
    {
        m_pictures.clear();
        m_lastScale.clear();
    }

private:
    static QString full(const QString& look, double scale) { return look + QStringLiteral("@%1").arg(scale); }

    QCache<QString, Picture> m_pictures;
    QHash<QString, double> m_lastScale;
};

// Holds up to 32 MiB of inner shadows, apart from the 128 MiB for pictures, so neither kind pushes
// out the other.
Guarded<PictureCache>& innerCache()
{
    static Guarded<PictureCache> cache(32 << 20);
    return cache;
}

Guarded<PictureCache>& pictureCache()
{
    static Guarded<PictureCache> cache(128 << 20);
    return cache;
}

double scaleOf(const QTransform& device)
{
    // The length of the transformed x unit, which a rotation leaves unchanged. Rounding to
    // hundredths lets nearly equal scales share a picture: 1.2537 becomes 1.25.
    const double s = std::hypot(device.m11(), device.m12());
    return std::clamp(std::round(s * 100) / 100, 0.05, 16.0);
}

// The scale a picture is kept at: the one it rests at.
double keptScale(double device, double animatedScale)
{
    // An item at animated scale 0.75 seen at device scale 1.5 gives 2, the same as at rest, so
    // each frame asks for the same key. The floor of 0.05 prevents a division by zero.
    return std::round(device / std::max(animatedScale, 0.05) * 100) / 100;
}

QString lookOf(const QString& key, const QRectF& frame, const QList<Drop>& drops)
{
    // Only the frame's size counts, not its position, so equal pictures at different places share
    // one entry. Whatever else changes what draw paints has to be in key.
    QString look = QStringLiteral("%1|%2x%3").arg(key).arg(frame.width()).arg(frame.height());
    for (const Drop& d : drops)
        look += QStringLiteral("|%1 %2 %3,%4").arg(d.color.rgba(), 0, 16).arg(d.radius).arg(d.offset.x()).arg(d.offset.y());
    return look;
}

// A picture drawn ahead, waiting for its shadows.
struct Waiting {
    QString look;
    double scale;
    QImage plain;
};

std::optional<Waiting>& waiting()
{
    // One slot per thread: parking another picture replaces the one that was waiting.
    thread_local std::optional<Waiting> w; // drawn ahead and finished on the same thread
    return w;
}

bool waitingIs(const QString& look, double scale)
{
    // Exact comparison of the scales works because both come from keptScale with the same
    // rounding.
    return waiting() && waiting()->look == look && waiting()->scale == scale;
}

// The picture without its shadows: the one drawn ahead, if it is this one.
QImage plainPicture(const QString& look, double scale, const QRectF& frame, const std::function<void(QPainter&)>& draw)
{
    // Taking the picture empties the slot, so it is used once.
    if (waitingIs(look, scale))
        return std::exchange(waiting(), std::nullopt)->plain;
    QImage plain(int(std::ceil(frame.width() * scale)), int(std::ceil(frame.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::transparent);
    const Rescaling::Sharp kept;
    QPainter p(&plain);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    // Lets draw work in the painter's own coordinates while the frame's top left lands on pixel
    // 0,0.
    p.translate(-frame.topLeft());
    draw(p);
    return plain;
}

Picture keepWithShadows(const QString& look, const QImage& plain, double scale, const QList<Drop>& drops)
{
    // Without drops the plain picture is kept as it is, with no margin and an origin of zero.
    Picture shown {plain, scale, QPointF()};
    if (!drops.isEmpty())
        shown.image = withShadows(plain, scale, drops, &shown.origin);
    pictureCache().with([&](PictureCache& c) { return c.insert(look, shown); });
    return shown;
}
} // namespace

void dropCaches()
{
    innerCache().with([&](PictureCache& c) { return c.clear(); });
    pictureCache().with([&](PictureCache& c) { return c.clear(); });
    // Clears only the calling thread's slot, as each thread has its own.
    waiting().reset();
}

int made()
{
    return madeCount;
}

void picture(QPainter& painter, const QString& key, const QRectF& frame, const QList<Drop>& drops,
             const std::function<void(QPainter&)>& draw, double animatedScale)
{
    if (frame.isEmpty())
        return;
    const double scale = keptScale(deviceScale(painter), animatedScale);
    const QString look = lookOf(key, frame, drops);
    std::optional<Picture> shown = pictureCache().with([&](PictureCache& c) { return c.find(look, scale); });
    if (!shown)
        shown = keepWithShadows(look, plainPicture(look, scale, frame, draw), scale, drops);
    show(painter, *shown, frame.topLeft(), scale);
}

bool pictureAhead(const QTransform& device, const QString& key, const QRectF& frame, const QList<Drop>& drops,
                  const std::function<void(QPainter&)>& draw)
{
    const double scale = keptScale(scaleOf(device), 1);
    const QString look = lookOf(key, frame, drops);
    // Asks holds, not find: a picture at another scale that find would lend during a motion does
    // not count as kept.
    if (frame.isEmpty() || pictureCache().with([&](PictureCache& c) { return c.holds(look, scale); }))
        return false;
    // Must be read before plainPicture, which empties the slot. The first call draws and parks the
    // plain picture, the second takes it, adds the shadows and keeps it, and a third finds it kept
    // and returns false.
    const bool drawnAhead = waitingIs(look, scale);
    const QImage plain = plainPicture(look, scale, frame, draw);
    if (drawnAhead)
        keepWithShadows(look, plain, scale, drops);
    else
        waiting() = Waiting {look, scale, plain};
    return true;
}

double deviceScale(const QPainter& painter)
{
    return scaleOf(painter.deviceTransform());
}

QImage withShadows(const QImage& picture, double scale, const QList<Drop>& drops, QPointF* origin)
{
    double reach = 0;
    // A Gaussian has all but faded three deviations out, so that distance plus the larger offset
    // is the margin a drop needs. The widest drop sets it for all sides.
    for (const Drop& d : drops)
        reach = std::max(reach, 3 * Shadow::sigma(d.radius) + std::max(std::abs(d.offset.x()), std::abs(d.offset.y())));
    const int pad = int(std::ceil((reach + 1) * scale));
    const QImage alpha = alphaOf(picture);
    // Each drop is blurred here, on the calling thread: waking a pool costs more than the blur.
    struct Blurred {
        QImage image;
        int pad = 0;
        int factor = 1;
    };
    QList<Blurred> blurred;
    for (const Drop& d : drops) {
        // An entry is added even for a fully transparent drop, so that blurred and drops keep the
        // same indices.
        Blurred& b = blurred.emplace_back();
        if (d.color.alpha() == 0)
            continue;
        const double sigmaPixels = Shadow::sigma(d.radius) * scale;
        b.pad = int(std::ceil(3 * sigmaPixels)) + 1;
        b.image = blurredCopy(alpha, b.pad, sigmaPixels, d.color, &b.factor);
    }
    QImage out(picture.width() + 2 * pad, picture.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Backwards, so the first drop is painted last and lies nearest the picture.
    for (qsizetype i = drops.size() - 1; i >= 0; --i) {
        const Blurred& b = blurred[i];
        if (b.image.isNull())
            continue;
        const int k = b.factor;
        // Each copy has its own padding, so the difference lines it up with the picture before the
        // offset is added: pad 20, own pad 13 and an offset of 3 at scale 2 place it at 13.
        const QPointF at = QPointF(pad - b.pad, pad - b.pad) + drops[i].offset * scale;
        if (k == 1 && drops[i].radius == 0)
            p.drawImage(at, b.image);
        else
            p.drawImage(QRectF(at, QSizeF(b.image.width() * k, b.image.height() * k)), b.image);
    }
    p.drawImage(pad, pad, picture);
    p.end();
    *origin = QPointF(pad, pad) / scale;
    return out;
}

void inner(QPainter& painter, const SkinShape& shape, const QRectF& frame, const QColor& color, double radius,
           const QPointF& offset)
{
    if (frame.isEmpty() || color.alpha() == 0)
        return;
    const double scale = deviceScale(painter);
    // Position is left out: the shadow is made for a frame at 0,0 and moved into place by show.
    const QString look = QStringLiteral("%1 %2 %3 %4,%5")
                             .arg(shape.key(frame.size()))
                             .arg(color.rgba(), 0, 16)
                             .arg(radius)
                             .arg(offset.x())
                             .arg(offset.y());
    std::optional<Picture> shown = innerCache().with([&](PictureCache& c) { return c.find(look, scale); });
    if (!shown) {
        const QRectF local(QPointF(0, 0), frame.size());
        const QSize pixels(int(std::ceil(frame.width() * scale)), int(std::ceil(frame.height() * scale)));
        const double sigmaPixels = Shadow::sigma(radius) * scale;
        // Room for three deviations plus the whole offset, so the moved hole still has opaque rim
        // around it as far as the blur reaches.
        const int pad = int(std::ceil(3 * sigmaPixels + std::hypot(offset.x(), offset.y()) * scale)) + 2;
        // Everything outside the shape casts the shadow: a ring around it, moved by offset.
        QImage rim(pixels.width() + 2 * pad, pixels.height() + 2 * pad, QImage::Format_Alpha8);
        rim.fill(255);
        {
            QPainter p(&rim);
            p.setRenderHint(QPainter::Antialiasing);
            // Punches the shape out of the opaque mask; what is left around the hole is the
            // caster.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.translate(pad + offset.x() * scale, pad + offset.y() * scale);
            p.scale(scale, scale);
            p.fillPath(shape.path(local), Qt::black);
        }
        const int k = std::max(1, int(std::floor(sigmaPixels / plainSigma)));
        QImage blurred = k > 1 ? reduced(rim, k) : rim;
        Shadow::blurAlpha(blurred, sigmaPixels / k);
        // Brings the reduced mask back to full size; only its alpha matters to the composition
        // below.
        if (k > 1)
            blurred = blurred.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          .scaled(blurred.width() * k, blurred.height() * k, Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation);
        QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
        out.fill(color);
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // Drawn from -pad so the mask's margin falls outside and its pixels line up with the
        // frame's.
        p.drawImage(-pad, -pad, blurred);
        // Then only what lies inside the shape.
        QImage inside(pixels, QImage::Format_ARGB32_Premultiplied);
        inside.fill(Qt::transparent);
        {
            QPainter q(&inside);
            q.setRenderHint(QPainter::Antialiasing);
            q.scale(scale, scale);
            q.fillPath(shape.path(local), Qt::black);
        }
        // The painter is still in DestinationIn, so this cuts the colour to the shape with a
        // smooth edge.
        p.drawImage(0, 0, inside);
        p.end();
        shown = Picture {out, scale, QPointF()};
        innerCache().with([&](PictureCache& c) { return c.insert(look, *shown); });
    }
    show(painter, *shown, frame.topLeft(), scale);
}
} // namespace SoftShadow
