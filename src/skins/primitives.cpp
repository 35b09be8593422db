/*
 * Draws the surfaces skins are built from: bodies with a thickness, material textures, sunken
 * wells and legends on a circle. A body turns its look into a key, the area it covers and its
 * shadows, and hands these with a drawing function to SoftShadow, both when painting and when
 * drawing ahead. That function lays slab, face, rim and bevel over one another, and the face is
 * built in a masked layer so the texture blends with its own gradient alone. Wells and legends go
 * straight onto the painter. Pictures that outlive a call sit in the SoftShadow and LayerCache
 * caches, which are emptied together.
 */
#include "skins/primitives.h"

#include "drawer/controls/fonttable.h"
#include "drawer/controls/layercache.h"
#include "skins/softshadow.h"
#include "skins/spunrings.h"
#include "shared/noise.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Colours;

namespace {
constexpr double pi = std::numbers::pi;

void gloss(QPainter& p, double w, double h)
{
    // The oval runs from -0.245 w to 1.005 w, so it spills over the sides and relies on the clip
    // set by MaterialLayer::paint.
    const QRectF oval(-0.125 * w - 0.12 * w, 0.25 * h - 0.2 * h, 1.25 * w, 0.5 * h);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(oval, even({white(0.32), white(0)})));
    p.drawEllipse(oval);
}

void brushed(QPainter& p, double w, double h)
{
    p.setPen(Qt::NoPen);
    long long i = 0;
    for (double y = 0; y < h; y += 1.1, ++i) {
        // Hashing the line's index gives the same grain at every redraw. A hash of 0.9 makes a
        // white line at 0.064, one of 0.1 a black line at 0.056.
        const double v = hash01(i);
        p.fillRect(QRectF(0, y, w, 0.7), v > 0.5 ? white((v - 0.5) * 0.16) : black((0.5 - v) * 0.14));
    }
    const QRectF all(0, 0, w, h);
    p.fillRect(all, horizontal(all, {{0, white(0)}, {0.3, white(0.2)}, {0.45, white(0)}, {0.75, white(0.1)}, {1, white(0)}}));
}

void spun(QPainter& p, double w, double h, const QPointF& spinCenter)
{
    const QPointF c(w * spinCenter.x(), h * spinCenter.y());
    const QRectF all(0, 0, w, h);
    p.save();
    // Overlay works on the pixels already there, so the finish's gradient must be painted before
    // the texture.
    p.setCompositionMode(QPainter::CompositionMode_Overlay);
    // The sweep ends on the white it starts with, so no seam shows where the circle closes.
    p.fillRect(all, angular(c, -0.3490658503988659,
                            even({white(0.42), black(0.18), white(0.3), black(0.22), white(0.42), black(0.18),
                                  white(0.3), black(0.22), white(0.42)})));
    p.restore();
    // The distance to the farthest corner lets the rings cover the frame wherever the centre lies:
    // about 70.7 for a centred spin in a 100 by 100 frame.
    const double R = std::hypot(std::max(c.x(), w - c.x()), std::max(c.y(), h - c.y()));
    SpunRings(c, R).paint(p, all);
}

void candy(QPainter& p, double w, double h)
{
    const QRectF all(0, 0, w, h);
    QRadialGradient glow(all.center(), std::max(w, h) / 2);
    glow.setColorAt(0, white(0.25));
    glow.setColorAt(1, white(0));
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.fillRect(all, glow);
    p.restore();
    const QRectF oval(0.1 * w + 0.06 * w, 0.34 * h + 0.04 * h, 0.8 * w, 0.32 * h);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(oval, even({white(0.45), white(0)})));
    p.drawEllipse(oval);
}

// The lit face, clipped to the shape.
void face(QPainter& p, const Body3D& b, const QRectF& top)
{
    maskedLayer(p, top, b.shape.path(top), 1, [&b, top](QPainter& q) {
        const double w = top.width();
        const double h = top.height();
        q.fillRect(top, diagonal(top, even({b.f.hi, b.f.lo})));
        MaterialLayer{b.f.material, b.spinCenter}.paint(q, top);
        // The radius is 340 points whatever the body's size, so a small body gets a nearly even
        // light and a large one a visible falloff.
        QRadialGradient light(top.topLeft() + QPointF(0.22 * w, 0.06 * h), 340);
        light.setColorAt(0, white(0.3));
        light.setColorAt(1, white(0));
        q.fillRect(top, light);
        // The gradient starts at mid-height and stays clear above it, so only the lower half
        // darkens.
        QLinearGradient shade(QPointF(0, top.center().y()), QPointF(0, top.bottom()));
        shade.setColorAt(0, black(0));
        shade.setColorAt(1, black(0.2));
        q.fillRect(top, shade);
    });
}

constexpr double margin = 1; // room for antialiased edges

// The slab, the face, the rim and the bevel, flattened into one picture.
void bodyGroup(QPainter& p, const Body3D& b, const QRectF& top)
{
    // A negative depth counts as 0, which puts the slab wholly behind the face. At depth 7 the
    // slab shows as a 7 point edge below it.
    const double depth = std::max(b.depth, 0.0);
    const QRectF slab = top.translated(0, depth);
    p.fillPath(b.shape.path(slab), vertical(slab, even({towardsBlack(b.f.lo, 0.35), towardsBlack(b.f.lo, 0.7)})));
    b.shape.strokeInside(p, slab, 1, vertical(slab, even({white(0), white(0.18)})));
    face(p, b, top);
    b.shape.strokeInside(p, top, 1.6, vertical(top, even({white(0.8), white(0.18), black(0.4)})));
    const QRectF bevel = top.adjusted(1.6, 1.6, -1.6, -1.6);
    b.shape.strokeInside(p, top, 4, vertical(bevel, even({white(0.25), white(0), black(0.15)})), 1.6);
}

} // namespace

QString cacheKey(const Finish& f)
{
    // Colours are written with their alpha, so finishes that differ only in opacity get different
    // keys. The finish's name is left out because it changes nothing that is drawn.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(f.hi.name(QColor::HexArgb), f.lo.name(QColor::HexArgb), f.ink.name(QColor::HexArgb))
        .arg(int(f.material));
}

namespace {
// What draw paints over frame, on a clear layer at scale device pixels per point.
QImage drawnLayer(const QRectF& frame, double scale, QPainter::RenderHints hints,
                  const std::function<void(QPainter&)>& draw,
                  QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    // Sizes round up so that a part pixel at the edge is kept: 10.3 points at scale 2 need 21
    // pixels, not 20.
    QImage layer(int(std::ceil(frame.width() * scale)), int(std::ceil(frame.height() * scale)), format);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHints(hints);
    p.scale(scale, scale);
    // The shift comes after the scale, so it is in points and draw can go on using the frame's own
    // coordinates.
    p.translate(-frame.topLeft());
    draw(p);
    return layer;
}

void layDown(QPainter& painter, const QRectF& frame, double scale, const QImage& layer, double opacity)
{
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    // The target is sized from the layer's pixels, not from the frame, which the rounding up may
    // exceed. Fitting it to the frame would squeeze the picture and blur it.
    painter.drawImage(QRectF(frame.topLeft(), QSizeF(layer.size()) / scale), layer);
    painter.restore();
}
} // namespace

void shiftBrightness(const QImage& from, QImage& into, double shift)
{
    // Only into is brought to the format; from is read as 32-bit premultiplied pixels and must
    // already be so. Each pixel depends on itself alone, which is what lets both be one image.
    if (into.size() != from.size() || into.format() != QImage::Format_ARGB32_Premultiplied)
        into = QImage(from.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < from.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(into.scanLine(y));
        for (int x = 0; x < from.width(); ++x) {
            // On premultiplied pixels a component moves by shift times the pixel's alpha and
            // stays within it.
            const int a = qAlpha(source[x]);
            // At a shift of -0.08 an opaque pixel loses 20 from each component and one of alpha
            // 128 loses 10, while a clear pixel stays clear.
            const int d = int(std::lround(shift * a));
            const auto moved = [a, d](int c) { return std::clamp(c + d, 0, a); };
            line[x] = qRgba(moved(qRed(source[x])), moved(qGreen(source[x])), moved(qBlue(source[x])), a);
        }
    }
}

void maskedLayer(QPainter& painter, const QRectF& frame, const QPainterPath& mask, double opacity,
                 const std::function<void(QPainter&)>& draw)
{
    if (frame.isEmpty())
        return;
    const double scale = SoftShadow::deviceScale(painter);
    QImage layer = drawnLayer(frame, scale, painter.renderHints() | QPainter::Antialiasing, draw);
    // A fill only touches what it covers, so the mask is a whole picture of its own; only its
    // alpha counts, a quarter of the memory of a colour layer.
    const QImage keep = drawnLayer(frame, scale, QPainter::Antialiasing,
                                   [&mask](QPainter& m) { m.fillPath(mask, Qt::black); }, QImage::Format_Alpha8);
    QPainter p(&layer);
    // DestinationIn multiplies the layer by the mask's alpha, so antialiased edges fade and
    // everything outside goes clear.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, keep);
    p.end();
    layDown(painter, frame, scale, layer, opacity);
}

void brightnessLayer(QPainter& painter, const QRectF& frame, double shift, const std::function<void(QPainter&)>& draw)
{
    // Without a layer, blend modes inside draw act on what painter already holds; with a shift
    // they see only a clear layer.
    if (shift == 0) {
        draw(painter);
        return;
    }
    if (frame.isEmpty())
        return;
    const double scale = SoftShadow::deviceScale(painter);
    QImage layer = drawnLayer(frame, scale, painter.renderHints() | QPainter::Antialiasing, draw);
    shiftBrightness(layer, layer, shift);
    layDown(painter, frame, scale, layer, 1);
}

void dropSkinCaches()
{
    SoftShadow::dropCaches();
    LayerCache::dropKept();
}

void MaterialLayer::paint(QPainter& painter, const QRectF& frame) const
{
    const double w = frame.width();
    const double h = frame.height();
    // Written as negations so that a NaN size is turned away along with zero and negative ones.
    if (!(w > 0) || !(h > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps a clip the caller has already set, where replacing it would let the
    // texture out.
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.translate(frame.topLeft());
    switch (material) {
    case BodyMaterial::gloss: gloss(painter, w, h); break;
    case BodyMaterial::brushed: brushed(painter, w, h); break;
    case BodyMaterial::spun: spun(painter, w, h, spinCenter); break;
    case BodyMaterial::candy: candy(painter, w, h); break;
    }
    painter.restore();
}

QRectF Body3D::reach(const QRectF& frame, double depth)
{
    depth = std::max(depth, 0.0);
    const double blur = 3 * 11 + 1; // the wide shadow's reach
    // At depth 7 this adds 35 points at the top and sides and 56 below. The 14 is the wide
    // shadow's offset in bodyPicture, so the two must change together.
    return frame.adjusted(-blur - margin, -blur - margin, blur + margin, depth + 14 + blur + margin);
}

QPainterPath Body3D::solid(const SkinShape& shape, const QRectF& frame, double depth)
{
    return shape.path(frame).united(shape.path(frame.translated(0, std::max(depth, 0.0))));
}

namespace {
// What a body's picture is kept by, what it covers and its shadows.
struct BodyPicture {
    QString key;
    QRectF group;
    QList<SoftShadow::Drop> drops;
};

BodyPicture bodyPicture(const Body3D& b, const QRectF& frame)
{
    const double slab = std::max(b.depth, 0.0);
    // The key holds the size but not the position, so equal bodies in different places share a
    // picture. Anything new that alters what bodyGroup draws must join the key, or a body would
    // show another's picture.
    const QString key = QStringLiteral("body %1 %2 %3 %4,%5")
                            .arg(b.shape.key(frame.size()), cacheKey(b.f))
                            .arg(b.depth)
                            .arg(b.spinCenter.x())
                            .arg(b.spinCenter.y());
    return {key, frame.adjusted(-margin, -margin, margin, slab + margin),
            {{black(0.3), 2, QPointF(0, slab + 1)}, {black(0.42), 22, QPointF(0, slab + 14)}}};
}
} // namespace

void Body3D::paint(QPainter& painter, const QRectF& frame) const
{
    if (frame.isEmpty())
        return;
    const BodyPicture picture = bodyPicture(*this, frame);
    SoftShadow::picture(painter, picture.key, picture.group, picture.drops,
                        [this, frame](QPainter& p) { bodyGroup(p, *this, frame); });
}

bool Body3D::drawAhead(const QTransform& device, const QRectF& frame) const
{
    // False means nothing is left to draw, so a caller that repeats until false stops at once on
    // an empty frame.
    if (frame.isEmpty())
        return false;
    const BodyPicture picture = bodyPicture(*this, frame);
    return SoftShadow::pictureAhead(device, picture.key, picture.group, picture.drops,
                                    [this, frame](QPainter& p) { bodyGroup(p, *this, frame); });
}

void Recess::paint(QPainter& painter, const QRectF& frame) const
{
    if (frame.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.path(frame), fill);
    SoftShadow::inner(painter, shape, frame, black(0.85), 5, QPointF(0, 3));
    // Dark above and light below, the reverse of a body's rim, makes the frame read as sunken.
    shape.strokeInside(painter, frame, 1.2, vertical(frame, even({black(0.55), white(0), white(0.35)})));
    painter.restore();
}

void MachinedCut::paint(QPainter& painter, const QRectF& frame) const
{
    if (frame.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill is translucent, so the surface the cut is milled into still shows through.
    painter.fillPath(shape.path(frame), vertical(frame, even({black(0.55), black(0.2)})));
    SoftShadow::inner(painter, shape, frame, black(0.7), 2.5, QPointF(0, 2));
    shape.strokeInside(painter, frame, 1.2, vertical(frame, even({black(0.5), black(0.1), white(0.85)})));
    painter.restore();
}

QList<CurvedText::Letter> CurvedText::letters() const
{
    QList<Letter> out;
    if (text.isEmpty() || !(radius > 0))
        return out;
    const FontTable::Font font = FontTable::font(size, QFont::Bold);
    QStringList glyphs;
    // Splitting by grapheme keeps a combining accent on its letter instead of giving it a place of
    // its own.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    while (finder.toNextBoundary() != -1) {
        glyphs.append(text.mid(from, finder.position() - from));
        from = finder.position();
    }
    QList<double> advances;
    double total = 0;
    for (const QString& g : glyphs) {
        advances.append(font.width(g) + tracking);
        total += advances.last();
    }
    // The last letter's tracking is taken off so the legend stays centred. Two letters 6 wide at
    // tracking 1.6 and radius 40 sweep 13.6 / 40 = 0.34 radians, with centres 0.095 either side of
    // the middle.
    const double sweep = (total - tracking) / radius;
    const double start = bottom ? pi / 2 : -pi / 2;
    double before = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const double a = (before + (advances[i] - tracking) / 2) / radius;
        // With y pointing down, growing angles run right to left along the bottom, so there the
        // letters start at the large end and count down.
        const double theta = bottom ? start + sweep / 2 - a : start - sweep / 2 + a;
        out.append({glyphs[i], QPointF(radius * std::cos(theta), radius * std::sin(theta)),
                    bottom ? theta - pi / 2 : theta + pi / 2});
        before += advances[i];
    }
    return out;
}

void CurvedText::paint(QPainter& painter, const QPointF& center) const
{
    const QList<Letter> all = letters();
    if (all.isEmpty())
        return;
    const FontTable::Font font = FontTable::font(size, QFont::Bold);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color);
    for (const Letter& l : all) {
        painter.save();
        painter.translate(center + l.at);
        painter.rotate(l.rotation * 180 / pi);
        // The offset centres the span from ascent to descent: with 8 and 2 the baseline lies 3
        // below the centre.
        font.draw(painter, QPointF(-font.width(l.text) / 2, (font.ascent() - font.descent()) / 2), l.text);
        painter.restore();
    }
    painter.restore();
}
