#include "skins/primitives.h"

#include "drawer/controls/fonttable.h"
#include "skins/softshadow.h"
#include "shared/noise.h"

#include <QCache>
#include <QFontMetricsF>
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
    p.setCompositionMode(QPainter::CompositionMode_Overlay);
    p.fillRect(all, angular(c, -0.3490658503988659,
                            even({white(0.42), black(0.18), white(0.3), black(0.22), white(0.42), black(0.18),
                                  white(0.3), black(0.22), white(0.42)})));
    p.restore();
    const double R = std::hypot(std::max(c.x(), w - c.x()), std::max(c.y(), h - c.y()));
    if (!(R > 2))
        return;
    p.setBrush(Qt::NoBrush);
    long long i = 0;
    for (double r = 2; r < R; r += 1.2, ++i) {
        const double v = hash01(i + 77);
        p.setPen(QPen(v > 0.5 ? white((v - 0.5) * 0.18) : black((0.5 - v) * 0.16), 0.7));
        p.drawEllipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    }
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

// The lit face, clipped to the shape, in a layer of its own so the material's blends act on the
// face alone.
QImage face(const Body3D& b, const QSizeF& size, double scale)
{
    QImage image(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QRectF all(QPointF(0, 0), size);
    p.fillRect(all, diagonal(all, even({b.f.hi, b.f.lo})));
    MaterialLayer{b.f.material, b.spinCenter}.paint(p, all);
    QRadialGradient light(QPointF(0.22 * size.width(), 0.06 * size.height()), 340);
    light.setColorAt(0, white(0.3));
    light.setColorAt(1, white(0));
    p.fillRect(all, light);
    QLinearGradient shade(QPointF(0, size.height() / 2), QPointF(0, size.height()));
    shade.setColorAt(0, black(0));
    shade.setColorAt(1, black(0.2));
    p.fillRect(all, shade);
    // Keep the face inside the outline: a fill only touches what it covers, so mask with a whole picture.
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.scale(scale, scale);
        m.fillPath(b.shape.path(all), Qt::black);
    }
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
    return image;
}

struct Layer {
    QImage image;
    QPointF origin; // where the frame's top left lies in the image, in points
};

constexpr double margin = 1; // room for antialiased edges

Layer bodyLayer(const Body3D& b, const QSizeF& size, double scale)
{
    const double depth = std::max(b.depth, 0.0);
    QImage group(int(std::ceil((size.width() + 2 * margin) * scale)),
                 int(std::ceil((size.height() + depth + 2 * margin) * scale)), QImage::Format_ARGB32_Premultiplied);
    group.fill(Qt::transparent);
    {
        QPainter p(&group);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(margin, margin);
        const QRectF top(QPointF(0, 0), size);
        const QRectF slab = top.translated(0, depth);
        p.fillPath(b.shape.path(slab), vertical(slab, even({towardsBlack(b.f.lo, 0.35), towardsBlack(b.f.lo, 0.7)})));
        b.shape.strokeInside(p, slab, 1, vertical(slab, even({white(0), white(0.18)})));
        p.save();
        p.scale(1 / scale, 1 / scale);
        p.drawImage(QPointF(0, 0), face(b, size, scale));
        p.restore();
        b.shape.strokeInside(p, top, 1.6, vertical(top, even({white(0.8), white(0.18), black(0.4)})));
        const QRectF bevel = top.adjusted(1.6, 1.6, -1.6, -1.6);
        b.shape.strokeInside(p, top, 4, vertical(bevel, even({white(0.25), white(0), black(0.15)})), 1.6);
    }
    QPointF origin;
    QImage out = SoftShadow::withShadows(group, scale,
                                         {{black(0.3), 2, QPointF(0, depth + 1)}, {black(0.42), 22, QPointF(0, depth + 14)}},
                                         &origin);
    return {out, origin + QPointF(margin, margin)};
}

QCache<QString, Layer>& bodyCache()
{
    static QCache<QString, Layer> cache(96 << 20);
    return cache;
}

QString finishKey(const Finish& f)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(f.hi.name(QColor::HexArgb), f.lo.name(QColor::HexArgb), f.ink.name(QColor::HexArgb))
        .arg(int(f.material));
}
} // namespace

void dropSkinCaches()
{
    bodyCache().clear();
    SoftShadow::dropCaches();
}

void MaterialLayer::paint(QPainter& painter, const QRectF& frame) const
{
    const double w = frame.width();
    const double h = frame.height();
    if (!(w > 0) || !(h > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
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

QRectF Body3D::reach(const QRectF& frame) const
{
    const double depth = std::max(this->depth, 0.0);
    const double blur = 3 * 11 + 1; // the wide shadow's reach
    return frame.adjusted(-blur - margin, -blur - margin, blur + margin, depth + 14 + blur + margin);
}

void Body3D::paint(QPainter& painter, const QRectF& frame) const
{
    if (frame.isEmpty())
        return;
    QCache<QString, Layer>& cache = bodyCache();
    const double scale = SoftShadow::deviceScale(painter);
    const QString key = QStringLiteral("%1 %2 %3 %4,%5 %6")
                            .arg(shape.key(frame.size()), finishKey(f))
                            .arg(depth)
                            .arg(spinCenter.x())
                            .arg(spinCenter.y())
                            .arg(scale);
    Layer layer;
    if (const Layer* cached = cache.object(key)) {
        layer = *cached;
    } else {
        layer = bodyLayer(*this, frame.size(), scale);
        cache.insert(key, new Layer(layer), int(std::min<qsizetype>(layer.image.sizeInBytes(), 1 << 30)));
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(frame.topLeft() - layer.origin, QSizeF(layer.image.size()) / scale), layer.image);
    painter.restore();
}

void Recess::paint(QPainter& painter, const QRectF& frame) const
{
    if (frame.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.path(frame), fill);
    SoftShadow::inner(painter, shape, frame, black(0.85), 5, QPointF(0, 3));
    shape.strokeInside(painter, frame, 1.2, vertical(frame, even({black(0.55), white(0), white(0.35)})));
    painter.restore();
}

QList<CurvedText::Letter> CurvedText::letters() const
{
    QList<Letter> out;
    if (text.isEmpty() || !(radius > 0))
        return out;
    const QFontMetricsF metrics(FontTable::font(size, QFont::Bold));
    QStringList glyphs;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    while (finder.toNextBoundary() != -1) {
        glyphs.append(text.mid(from, finder.position() - from));
        from = finder.position();
    }
    QList<double> advances;
    double total = 0;
    for (const QString& g : glyphs) {
        advances.append(metrics.horizontalAdvance(g) + tracking);
        total += advances.last();
    }
    const double sweep = (total - tracking) / radius;
    const double start = bottom ? pi / 2 : -pi / 2;
    double before = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const double a = (before + (advances[i] - tracking) / 2) / radius;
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
    const QFont font = FontTable::font(size, QFont::Bold);
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    for (const Letter& l : all) {
        painter.save();
        painter.translate(center + l.at);
        painter.rotate(l.rotation * 180 / pi);
        const double w = metrics.horizontalAdvance(l.text);
        painter.drawText(QPointF(-w / 2, (metrics.ascent() - metrics.descent()) / 2), l.text);
        painter.restore();
    }
    painter.restore();
}
