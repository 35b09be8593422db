/*
 * Draws the pull tab and animates its look from the drawer's hover, press, open and edge state and
 * the player's track and tint. Model signals lead to follow(), which gives each animated value its
 * new target; as the values move, their callbacks change the transform, repaint the tab or fade
 * the equalizer bars, a child item. Painting has two paths: one cached picture of the whole tab at
 * rest, and separate cached layers with live glyphs while a value moves. Both must give the same
 * picture once the values settle.
 */
#include "drawer/views/tabhandle.h"

#include "drawer/controls/equalizerbars.h"
#include "drawer/controls/glyphs.h"
#include "drawer/controls/tones.h"
#include "drawer/controls/shadow.h"
#include "drawer/drawermodel.h"
#include "drawer/geometry/drawergeometry.h"
#include "player/playermodel.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
const QRectF capsule(0, 0, DrawerGeometry::tabW, DrawerGeometry::tabH);
constexpr double radius = DrawerGeometry::tabW / 2;

// Mixes each channel linearly and makes the result opaque: 0.5 toward white by 0.18 gives 0.59.
QColor blend(const QColor& c, const QColor& toward, double f)
{
    return QColor::fromRgbF(c.redF() + (toward.redF() - c.redF()) * f, c.greenF() + (toward.greenF() - c.greenF()) * f,
                            c.blueF() + (toward.blueF() - c.blueF()) * f, 1);
}

} // namespace

// The animated values start at the current state, so nothing animates on creation. Their
// initialisers call glyph(), which reads m_player and m_drawer; those two must be declared before
// them in the class.
TabHandle::TabHandle(PlayerModel& player, DrawerModel& drawer, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_player(player)
    , m_drawer(drawer)
    , m_bars(new EqualizerBars(!player.staticRender, this))
    , m_hover(this, drawer.hover(), Motion::spring(0.3, 0.7), [this](double) { updateTransform(); })
    , m_press(this, drawer.pressed(), Motion::spring(0.3, 0.7), [this](double) { updateTransform(); })
    , m_glow(this, player.track().playing, Motion::easeInOut(0.25), [this](double) { update(); })
    , m_chevron(this, glyph() == Glyph::chevron, Motion::spring(0.3, 0.7), [this](double) { update(); })
    , m_equalizer(this, glyph() == Glyph::equalizer, Motion::easeInOut(0.25),
                  [this](double v) {
                      m_bars->setOpacity(v);
                      // Hides the bars completely once faded out, rather than leaving a
                      // transparent item in the scene.
                      m_bars->setVisible(v > 0);
                  })
    , m_dots(this, glyph() == Glyph::dots, Motion::easeInOut(0.25), [this](double) { update(); })
{
    m_hover.setRescaling(true);
    m_press.setRescaling(true);
    const QRectF bars = m_bars->boundingRect();
    m_bars->setPos((capsule.width() - bars.width()) / 2, (capsule.height() - bars.height()) / 2);
    m_bars->setVisible(m_equalizer.value() > 0);
    for (auto signal : {&DrawerModel::hoverChanged, &DrawerModel::pressedChanged, &DrawerModel::openChanged,
                        &DrawerModel::edgeChanged})
        connect(&drawer, signal, this, &TabHandle::refresh);
    // Polls repeat the track with a new time: the animated values repaint when they move.
    connect(&player, &PlayerModel::trackChanged, this, &TabHandle::follow);
    connect(&player, &PlayerModel::tintChanged, this, [this] { update(); });
    connect(&player, &PlayerModel::skinChanged, this, [this] { update(); });
    connect(&player, &PlayerModel::finishIndexChanged, this, [this] { update(); });
    updateTransform();
}

bool TabHandle::animated() const
{
    return !m_player.staticRender;
}

TabHandle::Glyph TabHandle::glyph() const
{
    // Hover or a press takes precedence over the track's state, so the chevron replaces the
    // equalizer even during playback.
    if (m_drawer.hover() || m_drawer.pressed())
        return Glyph::chevron;
    return m_player.track().playing ? Glyph::equalizer : Glyph::dots;
}

bool TabHandle::chevronPointsLeft() const
{
    // The chevron points the way the drawer would move. On the right edge it points left when
    // closed and right when open; on the left edge the two are swapped.
    return (m_drawer.edge() == Edge::right) != m_drawer.open();
}

QColor TabHandle::tint() const
{
    QColor tint = m_player.tabTint().toRgb();
    // The tint is made opaque here; the glow sets its own alpha, and the cache keys take the
    // colour with this one.
    tint.setAlphaF(1);
    return tint;
}

void TabHandle::refresh()
{
    // follow() alone may move no value, as when the edge changes, yet the chevron's direction or
    // the rim may differ, hence the explicit repaint.
    follow();
    update();
}

void TabHandle::follow()
{
    const bool animate = animated();
    const Glyph g = glyph();
    m_hover.set(m_drawer.hover(), animate);
    m_press.set(m_drawer.pressed(), animate);
    m_glow.set(m_player.track().playing, animate);
    m_chevron.set(g == Glyph::chevron, animate);
    m_equalizer.set(g == Glyph::equalizer, animate);
    m_dots.set(g == Glyph::dots, animate);
    m_bars->setAnimated(animate);
    // A change of edge moves the hover's anchor without moving any value, so no callback would
    // bring the transform up to date.
    updateTransform();
}

// Hover widens the tab from its outer side; a press shrinks it about its centre.
void TabHandle::updateTransform()
{
    const double h = m_hover.value();
    // The side facing the card stays fixed, x = 16 on the right edge and 0 on the left, so the tab
    // widens away from the card.
    const double anchorX = m_drawer.edge() == Edge::right ? capsule.width() : 0;
    const QPointF centre = capsule.center();
    QTransform hover;
    hover.translate(anchorX, centre.y());
    // At full hover the 16 by 78 capsule becomes 19.2 by 81.9.
    hover.scale(1 + 0.2 * h, 1 + 0.05 * h);
    hover.translate(-anchorX, -centre.y());
    // At full press both sides shrink to 0.93 of their size.
    const double p = 1 - 0.07 * m_press.value();
    QTransform press;
    press.translate(centre.x(), centre.y());
    press.scale(p, p);
    press.translate(-centre.x(), -centre.y());
    // QTransform multiplies left to right: the hover is applied first, then the press about the
    // capsule's unscaled centre.
    setTransform(hover * press);
}

QRectF TabHandle::boundingRect() const
{
    return capsule.adjusted(-24, -24, 24, 24); // room for the shadow and the glow
}

// At rest the tab is one cached picture per look, copied 1:1; while a value moves its pictures
// are scaled and faded.
void TabHandle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // m_equalizer is left out because it fades only the bars, a child item that paints itself; the
    // tab's own picture does not depend on it.
    for (const AnimatedValue* v : {&m_hover, &m_press, &m_glow, &m_chevron, &m_dots})
        if (v->animating()) {
            paintMoving(*painter);
            return;
        }
    // The key must hold everything paintTab() draws from. A value left out would keep showing the
    // old picture after it changed.
    const LayerCache::Key key = LayerCache::key(tint().rgba(), m_glow.value(), m_chevron.value(), m_dots.value(),
                                                m_drawer.hover(), chevronPointsLeft());
    m_still.paint(*painter, boundingRect(), key, [this](QPainter& p) { paintTab(p); });
}

void TabHandle::paintMoving(QPainter& painter)
{
    const QRectF rect = boundingRect();
    const QColor tint = this->tint();
    // The glow's picture at full strength, faded as the glow value moves.
    if (const double glow = m_glow.value(); glow > 0) {
        painter.save();
        painter.setOpacity(painter.opacity() * std::min(glow, 1.0));
        // The opacity is set on the painter and is not part of the key, so a moving glow reuses
        // one picture per tint.
        m_glowLayer.paint(painter, rect, LayerCache::key(tint.rgba()), [&tint](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            Shadow::draw(p, capsule, radius, withAlpha(tint, 0.55), 10, QPointF(0, 0));
        });
        painter.restore();
    }
    // Drawn over the glow, as in paintTab(). Hover belongs to the key because it brightens the
    // rim.
    m_bodyLayer.paint(painter, rect, LayerCache::key(tint.rgba(), m_drawer.hover()), [this](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        paintBody(p);
    });
    paintGlyphs(painter);
}

void TabHandle::paintTab(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Here the glow's strength goes into the shadow's alpha; at 1 it is 0.55, the same as the full
    // layer in paintMoving().
    Shadow::draw(painter, capsule, radius, withAlpha(tint(), 0.55 * m_glow.value()), 10, QPointF(0, 0));
    paintBody(painter);
    paintGlyphs(painter);
}

// The shadow, the capsule and its rim: everything but the glow and the glyph.
void TabHandle::paintBody(QPainter& painter) const
{
    const QColor tint = this->tint();
    Shadow::draw(painter, capsule, radius, QColor::fromRgbF(0, 0, 0, 0.38), 7, QPointF(0, 2));

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.1, 0.1, 0.1));
    painter.drawRoundedRect(capsule, radius, radius);
    QLinearGradient fill(capsule.topLeft(), capsule.bottomLeft());
    // Lighter at the top and darker at the bottom, which gives the flat tint a rounded look.
    fill.setColorAt(0, blend(tint, Qt::white, 0.18));
    fill.setColorAt(1, blend(tint, Qt::black, 0.45));
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, radius, radius);

    QLinearGradient rim(capsule.topLeft(), capsule.bottomLeft());
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, m_drawer.hover() ? 0.6 : 0.42));
    rim.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.35));
    painter.setPen(QPen(QBrush(rim), 1));
    painter.setBrush(Qt::NoBrush);
    // The inset of half the pen's width keeps the rim inside the capsule, and the radius shrinks
    // by as much to keep the curves parallel.
    painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.setPen(Qt::NoPen);
}

// The chevron and the dots: plain shapes, cheap to draw live as they scale and fade.
void TabHandle::paintGlyphs(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre = capsule.center();
    if (const double c = m_chevron.value(); c > 0) {
        painter.save();
        // Opacity stops at 1, while the scale below may go past it if the spring overshoots.
        painter.setOpacity(painter.opacity() * std::min(c, 1.0));
        painter.translate(centre);
        // The chevron grows as it appears: at 0.5 it has 0.8 of its size, at 1 its full size.
        painter.scale(0.6 + 0.4 * c, 0.6 + 0.4 * c);
        const QString symbol = chevronPointsLeft() ? QStringLiteral("chevron.compact.left")
                                                   : QStringLiteral("chevron.compact.right");
        Glyphs::draw(painter, symbol, 13, Glyphs::Weight::bold, QColor::fromRgbF(1, 1, 1, 0.9), QPointF(0, 0));
        painter.restore();
    }
    if (const double d = m_dots.value(); d > 0) {
        painter.save();
        painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.6 * std::min(d, 1.0)));
        // With the centre at y 39, the dots lie at 32, 39 and 46.
        for (int i = -1; i <= 1; ++i)
            painter.drawEllipse(QPointF(centre.x(), centre.y() + i * 7), 1.5, 1.5);
        painter.restore();
    }
}
