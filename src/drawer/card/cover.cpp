#include "drawer/card/cover.h"

#include "drawer/controls/afterframe.h"
#include "drawer/controls/glyphs.h"
#include "drawer/controls/inbands.h"
#include "drawer/controls/picturememory.h"
#include "drawer/controls/pixelmix.h"
#include "drawer/controls/tones.h"
#include "drawer/controls/shadow.h"
#include "drawer/controls/fonttable.h"
#include "shared/lang.h"
#include "player/playermodel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double corner = 20;

// The shadow of a playing cover and the softer one of a paused cover.
struct CoverShadow {
    double alpha;
    double radius;
    QPointF offset;
};
constexpr CoverShadow playingShadow {0.5, 22, QPointF(0, 14)};
constexpr CoverShadow pausedShadow {0.3, 10, QPointF(0, 5)};

// Whether every pixel of a picture is opaque: then nothing under it shows.
bool opaque(const QImage& image)
{
    if (image.isNull())
        return false;
    if (!image.hasAlphaChannel())
        return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        if (!std::all_of(line, line + argb.width(), [](QRgb p) { return qAlpha(p) == 255; }))
            return false;
    }
    return true;
}

QRectF shadowExtent(const QRectF& shape, const CoverShadow& shadow)
{
    const double reach = Shadow::reach(shadow.radius);
    return shape.adjusted(-reach, -reach, reach, reach).translated(shadow.offset);
}
} // namespace

Cover::Cover(PlayerModel& model, double side, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_model(model)
    , m_side(side)
    , m_fade(this, 0.5, [this] { update(); })
    , m_pause(this, paused(), Motion::spring(0.5, 0.66), [this](double v) {
        setScale(1 - (1 - pausedScale) * v);
        update();
    })
{
    m_incomingAhead = std::make_unique<AfterFrame>([this](const QTransform& device, QPainter::RenderHints hints) {
        const Face incoming = current();
        m_incoming.picture(hints, device, square(), faceKey(incoming), [&](QPainter& p) { paintIncomingFace(p, incoming); });
    });
    m_pausedAhead = std::make_unique<AfterFrame>([this](const QTransform& device, QPainter::RenderHints hints) {
        const Face face = under();
        m_layer.picture(hints, device, boundingRect(), restingKey(face, 1), [&](QPainter& p) { paintLayer(p, face, 1); });
    });
    m_pausedLookAhead = std::make_unique<AfterFrame>([this](const QTransform& place, QPainter::RenderHints hints) {
        lookPicture(hints, place, under(), true);
    });
    m_extent = shadowExtent(square(), playingShadow) | shadowExtent(square(), pausedShadow);
    m_pause.setRescaling(true);
    setTransformOriginPoint(side / 2, side / 2);
    setScale(1 - (1 - pausedScale) * m_pause.value());
    // What shows when the cover appears is where it starts, not a change to fade in.
    refresh(false);
    connect(&model, &PlayerModel::trackChanged, this, [this] { refresh(!m_model.staticRender); });
    connect(&model, &PlayerModel::artChanged, this, [this] { update(); });
    connect(&model, &PlayerModel::tintChanged, this, [this] { update(); });
}

Cover::~Cover() = default;

void Cover::setBound(const QPainterPath& inParent)
{
    m_bound = inParent;
    update();
}

bool Cover::paused() const
{
    return !m_model.track().isEmpty() && !m_model.track().playing;
}

QString Cover::placeholderSymbol() const
{
    return m_model.track().loggedIn == false ? QStringLiteral("person.crop.circle.badge.questionmark")
                                             : QStringLiteral("music.note");
}

// A new cover address fades from what shows now, as it shows.
void Cover::refresh(bool animated)
{
    const bool currentShows = m_fade.newShows();
    if (m_fade.setIdentity(m_model.track().artURL, animated) && currentShows)
        m_outgoing = current();
    m_pause.set(paused() ? 1 : 0, animated);
    // What the picture shows of the track: the rest of a poll (the time) does not repaint it.
    const Look look {placeholderSymbol(), m_model.track().ad};
    if (look != m_look) {
        m_look = look;
        update();
    }
}

Cover::Face Cover::current() const
{
    return {m_model.art(), m_model.tint(), m_look};
}

Cover::Face Cover::under() const
{
    return m_fade.progress() < 1 ? m_outgoing : current();
}

QRectF Cover::boundingRect() const
{
    return m_extent;
}

// The item's own scale about its centre: what the pause spring changes.
QTransform Cover::ownScale() const
{
    return scaledAbout(scale());
}

QTransform Cover::scaledAbout(double s) const
{
    const QPointF origin = transformOriginPoint();
    return QTransform(s, 0, 0, s, (1 - s) * origin.x(), (1 - s) * origin.y());
}

// At rest, one cached picture per cover, tint, look and pause state. While the pause spring runs,
// the pictures of the playing and the paused look are cross-faded by the spring where the cover
// lies unscaled, and that one picture scales with the item. A new cover fades in as a picture of
// its own over the picture shown before it, from the first frame it shows in.
void Cover::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const Face face = under();
    if (m_pause.animating())
        paintMoving(*painter, face);
    else
        paintResting(*painter, face);
    if (m_fade.progress() < 1)
        paintIncoming(*painter);
}

// The new face over the old, from the first frame the fade shows it in; in the frames before,
// while the fade is still too faint to show, it is drawn in the time between them.
void Cover::paintIncoming(QPainter& painter)
{
    const Face incoming = current();
    if (!m_fade.newVisible()) {
        if (!m_incoming.holds(painter.deviceTransform(), square(), faceKey(incoming)))
            m_incomingAhead->ask(painter);
        return;
    }
    painter.save();
    painter.setOpacity(painter.opacity() * m_fade.progress());
    m_incoming.paint(painter, square(), faceKey(incoming), [&](QPainter& p) { paintIncomingFace(p, incoming); });
    painter.restore();
}

void Cover::paintIncomingFace(QPainter& painter, const Face& face) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintFaceLayer(painter, face);
}

// Playing, the cover rests as the playing look the pause spring starts and ends with.
void Cover::paintResting(QPainter& painter, const Face& face)
{
    const double paused = m_pause.value();
    LayerCache& layer = paused == 0 ? m_looks[0] : m_layer;
    const LayerCache::Key key = restingKey(face, paused);
    layer.paint(painter, boundingRect(), key, [&](QPainter& p) { paintLayer(p, face, paused); });
    if (paused != 0 || m_fade.progress() < 1)
        return;
    // A pause blends in the paused look from its first frame: drawn between frames while it plays
    // where it rests. Shown stretched (a resize drag scales the card), it rests nowhere yet.
    if (!layer.holds(painter.deviceTransform(), boundingRect(), key))
        return;
    const DevicePixels unscaled(DevicePixels::cleaned(painter.deviceTransform()), boundingRect());
    if (!unscaled.valid)
        return;
    const QTransform place = unscaled.onPicture();
    if (!m_looks[1].holds(place, boundingRect(), lookKey(face, true)))
        m_pausedLookAhead->ask(painter, place);
}

LayerCache::Key Cover::restingKey(const Face& face, double paused) const
{
    return LayerCache::key(faceKey(face), paused);
}

LayerCache::Key Cover::faceKey(const Face& face) const
{
    return LayerCache::key(face.art.cacheKey(), quint64(face.tint.rgba64()), face.look.symbol, face.look.ad, m_side);
}

// Each look is drawn once where the cover lies unscaled; a frame blends the two and draws the
// blend scaled, one picture instead of three stretched ones: a little soft while it moves, sharp
// again at rest. The painter's own transform places it, so it never strays
// from where the cover is.
void Cover::paintMoving(QPainter& painter, const Face& face)
{
    const double paused = std::clamp(m_pause.value(), 0.0, 1.0);
    const QTransform unscaledDevice = DevicePixels::cleaned(ownScale().inverted() * painter.deviceTransform());
    if (m_pause.target() == 1) {
        // The picture it comes to rest in, scaled as the item will be, drawn between the frames.
        const QTransform resting = scaledAbout(pausedScale) * unscaledDevice;
        if (!m_layer.holds(resting, boundingRect(), restingKey(face, 1)))
            m_pausedAhead->ask(painter, resting);
    }
    const DevicePixels unscaled(unscaledDevice, boundingRect());
    if (!unscaled.valid || !blendLooks(unscaled, face, paused, painter)) {
        paintLayer(painter, face, paused);
        return;
    }
    showMoving(painter, unscaled);
}

// The playing look as it is, mixed with the paused look by the spring, in one pass over the
// pixels. The looks differ only in their shadows: under an opaque face they are the same pixels,
// copied once while the spring runs, and only the ring around the face is mixed per frame.
bool Cover::blendLooks(const DevicePixels& unscaled, const Face& face, double paused, const QPainter& painter)
{
    const QTransform& local = unscaled.local;
    const QTransform place = unscaled.onPicture();
    const QImage playing = lookPicture(painter.renderHints(), place, face, false);
    const QImage pausedLook = lookPicture(painter.renderHints(), place, face, true);
    if (playing.size() != unscaled.pixels.size() || pausedLook.size() != playing.size())
        return false;

    const LayerCache::Key placed = LayerCache::key(faceKey(face), local.m11(), local.m22(), local.dx(), local.dy());
    const QRect inside = artOpaque(face.art) ? unscaled.inside(faceInterior()) : QRect();
    const QRegion interior = inside.translated(-unscaled.pixels.topLeft()); // in the picture's pixels
    const bool faceKept = m_moving.size() == playing.size() && m_movingFace == placed && !interior.isEmpty();
    if (m_moving.size() != playing.size())
        m_moving = PictureMemory::reused(std::exchange(m_moving, QImage()), playing.size(), QImage::Format_ARGB32_Premultiplied);
    m_movingFace = interior.isEmpty() ? 0 : placed;
    if (!faceKept)
        mixPixels(m_moving, playing, pausedLook, 0, interior);
    mixPixels(m_moving, playing, pausedLook, paused, QRegion(m_moving.rect()) - interior);
    return true;
}

LayerCache::Key Cover::lookKey(const Face& face, bool paused) const
{
    return LayerCache::key(faceKey(face), double(paused));
}

const QImage& Cover::lookPicture(QPainter::RenderHints hints, const QTransform& place, const Face& face, bool paused)
{
    return m_looks[paused].picture(hints, place, boundingRect(), lookKey(face, paused),
                                   [&](QPainter& p) { drawLook(p, face, paused); });
}

void Cover::paintLook(QPainter& painter, const Face& face, bool paused)
{
    m_looks[paused].paint(painter, boundingRect(), lookKey(face, paused), [&](QPainter& p) { drawLook(p, face, paused); });
}

// The playing look is the picture of the cover resting while it plays. Around an opaque face
// the paused look differs from it only in its shadows: the paused ones, and over them the face as
// the playing look has it, instead of the face drawn again.
void Cover::drawLook(QPainter& painter, const Face& face, bool paused)
{
    if (!paused || !artOpaque(face.art)) {
        paintLayer(painter, face, paused);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    clipToBound(painter);
    paintShadows(painter, 1);
    painter.restore();
    QPainterPath outline;
    outline.addRoundedRect(square(), corner, corner);
    painter.setClipPath(outline);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    paintLook(painter, face, false);
}

// The blend, scaled and smoothed as every picture a motion stretches, in bands Qt blends on the
// calling thread. The card's edge bounds the shadow; at its rounded corners the shadow has faded
// to nothing.
void Cover::showMoving(QPainter& painter, const DevicePixels& unscaled) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_bound.isEmpty())
        painter.setClipRect(mapRectFromParent(m_bound.boundingRect()), Qt::IntersectClip);
    drawImageInBands(painter, unscaled.local.inverted().mapRect(QRectF(unscaled.pixels)), m_moving);
    painter.restore();
}

// The square less its rounded corners and the antialiased rim: what the art alone covers.
QRectF Cover::faceInterior() const
{
    const double inset = std::ceil(corner * (1 - M_SQRT1_2)) + 1;
    return square().adjusted(inset, inset, -inset, -inset);
}

bool Cover::artOpaque(const QImage& art) const
{
    for (const auto& [key, isOpaque] : m_checkedArt)
        if (key == art.cacheKey())
            return isOpaque;
    m_checkedArt[1] = m_checkedArt[0];
    m_checkedArt[0] = {art.cacheKey(), opaque(art)};
    return m_checkedArt[0].second;
}

QRectF Cover::hiddenInParent() const
{
    if (!isVisible() || effectiveOpacity() < 1 || !artOpaque(under().art))
        return {};
    return mapRectToParent(faceInterior());
}

void Cover::clipToBound(QPainter& painter) const
{
    if (!m_bound.isEmpty())
        painter.setClipPath(mapFromParent(m_bound), Qt::IntersectClip);
}

// The two shadows cross-fade with the paused look; each is blurred once and kept.
void Cover::paintShadows(QPainter& painter, double paused) const
{
    const double p = std::clamp(paused, 0.0, 1.0);
    for (const auto& [shadow, weight] : {std::pair(playingShadow, 1 - p), std::pair(pausedShadow, p)})
        Shadow::draw(painter, square(), corner, QColor::fromRgbF(0, 0, 0, shadow.alpha * weight), shadow.radius,
                     shadow.offset);
}

void Cover::paintLayer(QPainter& painter, const Face& face, double paused)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    clipToBound(painter);
    paintShadows(painter, paused);
    paintFace(painter, face);
    painter.restore();
}

// A face that has just faded in left its picture, where it lies 1:1: copied, not drawn again.
void Cover::paintFace(QPainter& painter, const Face& face)
{
    const LayerCache::Key key = faceKey(face);
    const auto draw = [&](QPainter& p) { paintFaceLayer(p, face); };
    if (!m_incoming.holds(painter.deviceTransform(), square(), key)) {
        draw(painter);
        return;
    }
    const QImage& picture = m_incoming.picture(painter.renderHints(), painter.deviceTransform(), square(), key, draw);
    DevicePixels(painter, square()).copy(painter, picture, true);
}

void Cover::paintFaceLayer(QPainter& painter, const Face& face) const
{
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(square(), corner, corner);
    painter.setClipPath(clip, Qt::IntersectClip);
    paintPlaceholder(painter, face);
    paintPicture(painter, face.art);
    painter.restore();

    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square().adjusted(0.5, 0.5, -0.5, -0.5), corner - 0.5, corner - 0.5);
    if (face.look.ad)
        paintBadge(painter);
}

// Aspect fill of the square.
void Cover::paintPicture(QPainter& painter, const QImage& image) const
{
    if (image.isNull())
        return;
    const double fill = std::max(m_side / image.width(), m_side / image.height());
    QRectF target(0, 0, image.width() * fill, image.height() * fill);
    target.moveCenter(QPointF(m_side / 2, m_side / 2));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawImageInBands(painter, target, image);
    painter.restore();
}

void Cover::paintPlaceholder(QPainter& painter, const Face& face) const
{
    const QRectF square = this->square();
    const QColor tint = face.tint.toRgb();
    QLinearGradient fill(square.topLeft(), square.bottomRight());
    fill.setColorAt(0, withAlpha(tint, 0.95 * tint.alphaF()));
    fill.setColorAt(1, QColor::fromRgbF(tint.redF() * 0.4, tint.greenF() * 0.4, tint.blueF() * 0.4, tint.alphaF()));
    painter.fillRect(square, fill);
    Glyphs::draw(painter, face.look.symbol, 64, Glyphs::Weight::light, QColor::fromRgbF(1, 1, 1, 0.5),
                 square.center());
}

void Cover::paintBadge(QPainter& painter) const
{
    const FontTable::Font font = FontTable::font(11, QFont::DemiBold);
    const QString text = L("Реклама", "Ad");
    const QRectF badge(10, 10, font.width(text) + 16, font.height() + 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.55));
    painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
    painter.setPen(Qt::white);
    font.draw(painter, badge, Qt::AlignCenter, text);
}
