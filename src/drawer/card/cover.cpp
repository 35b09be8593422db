#include "drawer/card/cover.h"

#include "drawer/controls/glyphs.h"
#include "drawer/controls/tones.h"
#include "drawer/controls/shadow.h"
#include "drawer/controls/fonttable.h"
#include "shared/lang.h"
#include "player/playermodel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
constexpr double corner = 20;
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
    m_pause.setRescaling(true);
    setTransformOriginPoint(side / 2, side / 2);
    setScale(1 - (1 - pausedScale) * m_pause.value());
    // What shows when the cover appears is where it starts, not a change to fade in.
    refresh(false);
    connect(&model, &PlayerModel::trackChanged, this, [this] { refresh(!m_model.staticRender); });
    connect(&model, &PlayerModel::artChanged, this, [this] { update(); });
    connect(&model, &PlayerModel::tintChanged, this, [this] { update(); });
}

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

void Cover::refresh(bool animated)
{
    m_fade.setIdentity(m_model.track().artURL, m_fade.shown(m_model.art()), animated);
    m_pause.set(paused() ? 1 : 0, animated);
    // What the picture shows of the track: the rest of a poll (the time) does not repaint it.
    const Look look {placeholderSymbol(), m_model.track().ad};
    if (look != m_look) {
        m_look = look;
        update();
    }
}

QRectF Cover::boundingRect() const
{
    return QRectF(0, 0, m_side, m_side).adjusted(-40, -40, 40, 50); // room for the shadow
}

// At rest, one cached picture per cover, tint, look and pause state. While the pause spring runs,
// the face is a picture of its own that scales with the item, over the two kept shadows faded by
// the spring. A new cover fades in as a picture of its own over the picture shown before it.
void Cover::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double fade = m_fade.progress();
    const QImage& under = fade < 1 ? m_fade.previous() : m_model.art();
    if (m_pause.animating()) {
        painter->save();
        clipToBound(*painter);
        paintShadows(*painter);
        painter->restore();
        paintFace(*painter, m_face, under);
    } else {
        m_layer.paint(*painter, boundingRect(), LayerCache::key(faceKey(under), m_pause.value()),
                      [&](QPainter& p) { paintLayer(p, under); });
    }
    if (fade < 1) {
        painter->save();
        painter->setOpacity(painter->opacity() * fade);
        paintFace(*painter, m_incoming, m_model.art());
        painter->restore();
    }
}

LayerCache::Key Cover::faceKey(const QImage& art) const
{
    return LayerCache::key(art.cacheKey(), quint64(m_model.tint().rgba64()), placeholderSymbol(), m_model.track().ad,
                           m_side);
}

void Cover::paintFace(QPainter& painter, LayerCache& layer, const QImage& art) const
{
    layer.paint(painter, square(), faceKey(art), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        paintFaceLayer(p, art);
    });
}

void Cover::clipToBound(QPainter& painter) const
{
    if (!m_bound.isEmpty())
        painter.setClipPath(mapFromParent(m_bound), Qt::IntersectClip);
}

// The two shadows cross-fade with the paused look; each is blurred once and kept.
void Cover::paintShadows(QPainter& painter) const
{
    const double p = std::clamp(m_pause.value(), 0.0, 1.0);
    Shadow::draw(painter, square(), corner, QColor::fromRgbF(0, 0, 0, 0.5 * (1 - p)), 22, QPointF(0, 14));
    Shadow::draw(painter, square(), corner, QColor::fromRgbF(0, 0, 0, 0.3 * p), 10, QPointF(0, 5));
}

void Cover::paintLayer(QPainter& painter, const QImage& art) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    clipToBound(painter);
    paintShadows(painter);
    paintFaceLayer(painter, art);
    painter.restore();
}

void Cover::paintFaceLayer(QPainter& painter, const QImage& art) const
{
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(square(), corner, corner);
    painter.setClipPath(clip, Qt::IntersectClip);
    paintPlaceholder(painter);
    paintPicture(painter, art);
    painter.restore();

    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square().adjusted(0.5, 0.5, -0.5, -0.5), corner - 0.5, corner - 0.5);
    if (m_model.track().ad)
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
    painter.drawImage(target, image);
    painter.restore();
}

void Cover::paintPlaceholder(QPainter& painter) const
{
    const QRectF square = this->square();
    const QColor tint = m_model.tint().toRgb();
    QLinearGradient fill(square.topLeft(), square.bottomRight());
    fill.setColorAt(0, withAlpha(tint, 0.95 * tint.alphaF()));
    fill.setColorAt(1, QColor::fromRgbF(tint.redF() * 0.4, tint.greenF() * 0.4, tint.blueF() * 0.4, tint.alphaF()));
    painter.fillRect(square, fill);
    Glyphs::draw(painter, placeholderSymbol(), 64, Glyphs::Weight::light, QColor::fromRgbF(1, 1, 1, 0.5),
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
