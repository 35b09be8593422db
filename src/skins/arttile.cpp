/*
 * Draws a square cover tile with rounded corners and a soft shadow, going through a layer that is
 * looked up by a key naming what the picture shows. Model signals lead to refresh, which asks for
 * a repaint only when that key has changed, and paint hands the same key to the layer. The shadow
 * and the tile are separate steps, so paintTile also works alone on another painter.
 */
#include "skins/arttile.h"

#include "drawer/controls/glyphs.h"
#include "drawer/controls/shadow.h"
#include "player/playermodel.h"
#include "skins/colours.h"

#include <QPainter>

using namespace Colours;

namespace {
constexpr double shadowBlur = 8;
constexpr double shadowDrop = 4;
} // namespace

ArtTile::ArtTile(PlayerModel& m, double side, double radius, QGraphicsItem* parent)
    : TapItem(parent)
    , m_m(m)
    , m_side(side)
    , m_radius(radius)
{
    for (auto signal : {&PlayerModel::artChanged, &PlayerModel::tintChanged, &PlayerModel::trackChanged,
                        &PlayerModel::pageReadyChanged})
        connect(&m_m, signal, this, &ArtTile::refresh);
    // Start from the present state, so a first signal that changes nothing causes no repaint.
    m_shown = key();
}

LayerCache::Key ArtTile::key() const
{
    const QImage& art = m_m.art();
    // With a cover the tint is left out, since it is hidden; without one the symbol counts, so a
    // change in needLogin repaints.
    return art.isNull() ? LayerCache::key(m_m.tint().rgba(), placeholderSymbol(), m_side, m_radius)
                        : LayerCache::key(art.cacheKey(), m_side, m_radius);
}

// Polls repeat the same state: repaint only when the picture would differ.
void ArtTile::refresh()
{
    const LayerCache::Key now = key();
    if (now == m_shown)
        return;
    m_shown = now;
    update();
}

QString ArtTile::placeholderSymbol() const
{
    return m_m.needLogin() ? QStringLiteral("person.crop.circle.badge.questionmark") : QStringLiteral("music.note");
}

QRectF ArtTile::boundingRect() const
{
    const double reach = 3 * Shadow::sigma(shadowBlur) + 1;
    // The shadow falls downwards, so only the bottom edge gets the extra drop.
    return QRectF(0, 0, m_side, m_side).adjusted(-reach, -reach, reach, reach + shadowDrop);
}

QPainterPath ArtTile::shape() const
{
    QPainterPath p;
    p.addRoundedRect(QRectF(0, 0, m_side, m_side), m_radius, m_radius);
    return p;
}

void ArtTile::paintTile(QPainter& painter) const
{
    const QRectF square(0, 0, m_side, m_side);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(square, m_radius, m_radius);
    painter.setClipPath(clip, Qt::IntersectClip);
    const QImage& art = m_m.art();
    if (!art.isNull()) {
        // Aspect fill, centred.
        const double k = std::max(m_side / art.width(), m_side / art.height());
        // A 200 × 100 cover on a side of 50 gives k = max(0.25, 0.5) = 0.5 and is drawn at 100 ×
        // 50; the clip cuts 25 from each side.
        const QSizeF shown(art.width() * k, art.height() * k);
        painter.drawImage(QRectF(square.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), art);
    } else {
        const QColor tint = m_m.tint();
        painter.fillRect(square, diagonal(square, even({tint, towardsBlack(tint, 0.6)})));
        Glyphs::draw(painter, placeholderSymbol(), 0.38 * m_side, Glyphs::Weight::light, white(0.55), square.center());
    }
    painter.restore();
}

void ArtTile::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    m_layer.paint(*painter, boundingRect(), key(), [this](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        Shadow::draw(p, QRectF(0, 0, m_side, m_side), m_radius, black(0.4), shadowBlur, QPointF(0, shadowDrop));
        paintTile(p);
    });
}
