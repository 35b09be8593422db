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
    setTransformOriginPoint(side / 2, side / 2);
    setScale(1 - (1 - pausedScale) * m_pause.value());
    connect(&model, &PlayerModel::trackChanged, this, &Cover::refresh);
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

void Cover::refresh()
{
    const bool animate = !m_model.staticRender;
    m_fade.setIdentity(m_model.track().artURL, m_fade.shown(m_model.art()), animate);
    m_pause.set(paused() ? 1 : 0, animate);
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

// At rest, one cached picture per cover, tint and look; the pause spring and cross-fades draw live.
void Cover::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_pause.animating() || m_fade.progress() < 1) {
        paintLayer(*painter);
        return;
    }
    const LayerCache::Key key = LayerCache::key(m_model.art().cacheKey(), quint64(m_model.tint().rgba64()),
                                                m_pause.value(), placeholderSymbol(), m_model.track().ad, m_side);
    m_layer.paint(*painter, boundingRect(), key, [this](QPainter& p) { paintLayer(p); });
}

void Cover::paintLayer(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    if (!m_bound.isEmpty())
        painter.setClipPath(mapFromParent(m_bound), Qt::IntersectClip);
    const QRectF square(0, 0, m_side, m_side);
    // The two shadows cross-fade with the paused look; each is blurred once and kept.
    const double p = std::clamp(m_pause.value(), 0.0, 1.0);
    Shadow::draw(painter, square, corner, QColor::fromRgbF(0, 0, 0, 0.5 * (1 - p)), 22, QPointF(0, 14));
    Shadow::draw(painter, square, corner, QColor::fromRgbF(0, 0, 0, 0.3 * p), 10, QPointF(0, 5));

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(square, corner, corner);
    painter.setClipPath(clip, Qt::IntersectClip);
    paintPlaceholder(painter);
    const double fade = m_fade.progress();
    if (fade < 1)
        paintPicture(painter, m_fade.previous(), 1 - fade);
    paintPicture(painter, m_model.art(), fade);
    painter.restore();

    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), corner - 0.5, corner - 0.5);
    if (m_model.track().ad)
        paintBadge(painter);
    painter.restore();
}

// Aspect fill of the square.
void Cover::paintPicture(QPainter& painter, const QImage& image, double opacity) const
{
    if (image.isNull() || opacity <= 0)
        return;
    const double fill = std::max(m_side / image.width(), m_side / image.height());
    QRectF target(0, 0, image.width() * fill, image.height() * fill);
    target.moveCenter(QPointF(m_side / 2, m_side / 2));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(target, image);
    painter.restore();
}

void Cover::paintPlaceholder(QPainter& painter) const
{
    const QRectF square(0, 0, m_side, m_side);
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
