/*
 * Paints a card's background as stacked fills (base colour, diagonal tint, zoomed cover, downward
 * shade), kept as cached pictures and copied at each paint. Paint goes through paintPicture() to a
 * LayerCache, which calls paintLayer() to draw. The fade, the front index and the outgoing look
 * change together in coverChanged(), and paint() reads them to lay the new look over the old one.
 * Cover and tint are read from the model whenever needed, so a model signal only has to ask for a
 * repaint.
 */
#include "drawer/controls/backdrop.h"

#include "drawer/controls/afterframe.h"
#include "drawer/controls/tones.h"
#include "player/playermodel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <utility>

namespace {
constexpr double coverZoom = 1.35;
constexpr double coverOpacity = 0.95;

} // namespace

Backdrop::Backdrop(PlayerModel& model, const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_model(model)
    , m_size(size)
    , m_fade(this, 0.7, [this] { update(); })
{
    // The look and the front slot are read when this runs, not when it was asked for. It uses the
    // same bounds and key as paintPicture(), so the fade's first visible frame finds the picture
    // ready.
    m_frontAhead = std::make_unique<AfterFrame>([this](const QTransform& device, QPainter::RenderHints hints) {
        const Look look = current();
        m_pictures[m_front].picture(hints, device, boundingRect(), key(look),
                                    [&](QPainter& p) { paintLayer(p, look, Surface::ownPicture); });
    });
    m_fade.setIdentity(model.track().artURL, false);
    connect(&model, &PlayerModel::trackChanged, this, &Backdrop::coverChanged);
    connect(&model, &PlayerModel::backdropChanged, this, [this] { update(); });
    connect(&model, &PlayerModel::tintChanged, this, [this] { update(); });
}

// Defined here because the header only forward-declares AfterFrame, and unique_ptr needs the
// complete type to delete it.
Backdrop::~Backdrop() = default;

void Backdrop::setSize(const QSizeF& size)
{
    // Must come before m_size changes, since the scene still relies on the old boundingRect(). It
    // also schedules the repaint, hence no update() here.
    prepareGeometryChange();
    m_size = size;
}

void Backdrop::setCorner(double corner)
{
    m_corner = corner;
    update();
}

void Backdrop::setRimmed(bool rimmed)
{
    m_rimmed = rimmed;
    update();
}

void Backdrop::setHidden(std::function<QRectF()> hidden)
{
    m_hidden = std::move(hidden);
    // The hidden area is not part of the key: it changes what gets copied, not the picture itself.
    update();
}

Backdrop::Look Backdrop::current() const
{
    return {m_model.backdrop(), m_model.tint()};
}

// A new cover address cross-fades from what shows now, kept as it shows (in its tint): when that
// is the current look, its picture turns into the outgoing one.
void Backdrop::coverChanged()
{
    // Read before setIdentity(), which may start a new fade and change the answer.
    const bool currentShows = m_fade.newShows();
    if (!m_fade.setIdentity(m_model.track().artURL, !m_model.staticRender))
        return;
    if (currentShows) {
        // Relies on the model still returning the old cover and tint while trackChanged is
        // delivered. If the new look was not showing yet, this is skipped and the older outgoing
        // look stays beneath.
        m_outgoing = current();
        m_front = 1 - m_front;
    }
}

QRectF Backdrop::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

// One cached picture per cover, tint, size and device scale.
void Backdrop::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double fade = m_fade.progress();
    if (fade >= 1) {
        paintPicture(*painter, m_pictures[m_front], current());
        return;
    }
    // The outgoing picture stays at full opacity under the incoming one. Fading both would let the
    // background through: at 0.4, layers of 0.6 and 0.4 cover only 0.76.
    paintPicture(*painter, m_pictures[1 - m_front], m_outgoing);
    if (!m_fade.newVisible()) {
        // Shown from the first frame the fade shows it in; drawn in the time between the frames before.
        if (!m_pictures[m_front].holds(painter->deviceTransform(), boundingRect(), key(current())))
            m_frontAhead->ask(*painter);
        return;
    }
    painter->save();
    // Multiplied, not replaced, so opacity already on the painter survives: 0.5 at fade 0.4 gives
    // 0.2.
    painter->setOpacity(painter->opacity() * fade);
    paintPicture(*painter, m_pictures[m_front], current());
    painter->restore();
}

LayerCache::Key Backdrop::key(const Look& look) const
{
    // Everything paintLayer() reads must be in here; a property left out would keep showing a
    // stale picture after it changes.
    return LayerCache::key(look.cover.cacheKey(), quint64(look.tint.rgba64()), m_size.width(), m_size.height(), m_corner,
                           m_rimmed);
}

void Backdrop::paintPicture(QPainter& painter, LayerCache& layer, const Look& look) const
{
    const LayerCache::Key key = this->key(look);
    // The layer draws straight onto painter only where it keeps no picture (a turned view).
    const auto draw = [&](QPainter& p) { paintLayer(p, look, &p == &painter ? Surface::shared : Surface::ownPicture); };
    const QRectF r = boundingRect();
    const QRectF hidden = m_hidden ? m_hidden() & r : QRectF();
    if (painter.opacity() >= 1 || hidden.isEmpty()) {
        layer.paint(painter, r, key, draw, hidden);
        return;
    }
    // Faded, the copy blends every pixel: only around what is hidden, a rectangle at a time.
    const QRectF around[] {QRectF(r.left(), r.top(), r.width(), hidden.top() - r.top()),
                           QRectF(r.left(), hidden.bottom(), r.width(), r.bottom() - hidden.bottom()),
                           QRectF(r.left(), hidden.top(), hidden.left() - r.left(), hidden.height()),
                           QRectF(hidden.right(), hidden.top(), r.right() - hidden.right(), hidden.height())};
    // For a 100 x 100 backdrop hiding 40 x 50 at (20, 30), the strips are 100 x 30 above, 100 x 20
    // below, 20 x 50 left and 40 x 50 right. They don't overlap, so no pixel is blended twice.
    for (const QRectF& part : around) {
        if (part.isEmpty())
            continue;
        painter.save();
        painter.setClipRect(part, Qt::IntersectClip);
        layer.paint(painter, r, key, draw);
        painter.restore();
    }
}

void Backdrop::paintLayer(QPainter& painter, const Look& look, Surface surface) const
{
    const QRectF r = boundingRect();
    const bool rounded = m_corner > 0;
    painter.save();
    // On a shared surface the corners can't be erased afterwards, as that would also erase what
    // lies beneath, so they are clipped.
    if (rounded && surface == Surface::shared)
        painter.setClipPath(outline(), Qt::IntersectClip);
    painter.fillRect(r, base());
    QLinearGradient tint(r.topLeft(), r.bottomRight());
    tint.setColorAt(0, withAlpha(look.tint, 0.85));
    tint.setColorAt(1, withAlpha(look.tint, 0.25));
    painter.fillRect(r, tint);
    paintCover(painter, look.cover);

    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.08));
    shade.setColorAt(0.45, QColor::fromRgbF(0, 0, 0, 0.30));
    shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.66));
    painter.fillRect(r, shade);
    if (rounded && surface == Surface::ownPicture)
        cutCorners(painter);
    // Also ends the erasing composition mode set by cutCorners(); otherwise the rim would cut into
    // the picture instead of lighting it.
    painter.restore();
    if (m_rimmed)
        paintRim(painter);
}

QPainterPath Backdrop::outline() const
{
    QPainterPath path;
    path.addRoundedRect(boundingRect(), m_corner, m_corner);
    return path;
}

// The whole picture is cut to the rounded outline once, as a clip on its copy would: under a
// rounded clip each fill would cover the antialiased edge again, leaving it fuller than the
// outline. What is cut away is each corner outside the outline's arc, the same arc.
void Backdrop::cutCorners(QPainter& painter) const
{
    const QRectF r = boundingRect();
    // Limited to half the shorter side so neighbouring arcs can't overlap: corner 30 on 100 x 40
    // becomes 20.
    const double c = std::min({m_corner, r.width() / 2, r.height() / 2});
    const double d = 2 * c;
    QPainterPath corners;
    corners.moveTo(r.topLeft());
    corners.lineTo(r.left() + c, r.top());
    // Angles run counterclockwise from three o'clock, so this goes from the top edge round to the
    // left edge, and closing returns to the corner point.
    corners.arcTo(QRectF(r.left(), r.top(), d, d), 90, 90);
    corners.closeSubpath();
    corners.moveTo(r.topRight());
    corners.lineTo(r.right(), r.top() + c);
    corners.arcTo(QRectF(r.right() - d, r.top(), d, d), 0, 90);
    corners.closeSubpath();
    corners.moveTo(r.bottomRight());
    corners.lineTo(r.right() - c, r.bottom());
    corners.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 270, 90);
    corners.closeSubpath();
    corners.moveTo(r.bottomLeft());
    corners.lineTo(r.left(), r.bottom() - c);
    corners.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 180, 90);
    corners.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    // Removes by the source's alpha, so black matters only for being opaque; antialiased edge
    // pixels are removed in part.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(corners, Qt::black);
}

void Backdrop::paintRim(QPainter& painter) const
{
    const QRectF r = boundingRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient rim(r.topLeft(), r.bottomLeft());
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.24));
    rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.05));
    painter.setPen(QPen(QBrush(rim), 1));
    painter.setBrush(Qt::NoBrush);
    // The one-wide pen is centred on a path inset by half, so its outer edge meets the bounds. The
    // radius shrinks equally to stay concentric: 16 becomes 15.5.
    const double corner = std::max(m_corner - 0.5, 0.0);
    painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), corner, corner);
    painter.restore();
}

// Aspect fill, zoomed about the centre.
void Backdrop::paintCover(QPainter& painter, const QImage& image) const
{
    // Without a cover, base, tint and shade still show; returning also avoids dividing by a zero
    // width.
    if (image.isNull())
        return;
    const QRectF r = boundingRect();
    // The larger ratio fills both directions. A 400 x 300 cover on 200 x 200 gives 0.667 * 1.35 =
    // 0.9, so 360 x 270, and the clip trims 80 from each side and 35 from top and bottom.
    const double fill = std::max(r.width() / image.width(), r.height() / image.height()) * coverZoom;
    QRectF target(0, 0, image.width() * fill, image.height() * fill);
    target.moveCenter(r.center());
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * coverOpacity);
    painter.drawImage(target, image);
    painter.restore();
}
