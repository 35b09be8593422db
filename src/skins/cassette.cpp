/*
 * Draws a cassette with two turning reels and turns sideways drags into winding. The shell, the
 * label and the reel window go through layers keyed by what they show, so an ordinary frame draws
 * only the hub spokes anew. Model signals run Cassette::refresh, which hands the played fraction
 * to the reels and repaints the shell only when its label differs. Cassette and Reels share one
 * spin state: a drag moves its angle directly, while turning reels advance it during painting. A
 * drag opens a scrub on the model with its first sample, moves it with the later ones and closes
 * it in windEnd.
 */
#include "skins/cassette.h"

#include "drawer/controls/fonttable.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/shadow.h"
#include "shared/lang.h"
#include "platform/mediaclock.h"
#include "player/playermodel.h"
#include "skins/arttile.h"
#include "skins/colours.h"
#include "skins/skinmaths.h"
#include "skins/skinshape.h"
#include "skins/skinsounds.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

using namespace Colours;

namespace {
// The cassette's layout, top to bottom: 9 + 108 label, the reel window 72 from the top, the
// head opening on the bottom edge.
constexpr double corner = 9;
const QRectF shellRect(0, 0, Cassette::width, Cassette::height);
const QRectF labelRect((Cassette::width - 232) / 2, 9, 232, 108);
constexpr double labelCorner = 5;
constexpr double stripH = 20;
constexpr double titleTop = stripH + 4;
constexpr double titleSide = 9;
// The title row runs from 33 to 65 in the cassette's coordinates, which leaves 7 points above the
// reel window at 72.
constexpr double titleRowH = 32;
constexpr double titleLineH = 18;
constexpr double tileSide = 28;
constexpr double tileGap = 8;
// The window starts at (252 - 138) / 2 = 57 and ends at 72 + 38 = 110, inside the label, which
// ends at 117. The reels are a child item, so they paint over it.
const QPointF reelsAt((Cassette::width - Reels::width) / 2, 72);
const QRectF headRect((Cassette::width - 150) / 2, Cassette::height - 26, 150, 26);
constexpr double screw = 5;
// The x values count from the cassette's middle, the y values give a screw's top edge: {-116, 8}
// puts the centre at (126 - 116, 8 + 2.5) = (10, 10.5).
const QPointF screws[] = {{-116, 8}, {116, 8}, {-116, 150}, {116, 150}};

constexpr double windTravel = 18; // tape travel per point dragged
constexpr double windSeconds = 0.4; // track seconds per point dragged
constexpr double windSpeedFull = 700; // points per second that drive the tape voice fully

const QColor paper = srgb(1, 0.97, 0.9);
const QColor stripBlue = srgb(0.16, 0.36, 0.72);
const QColor titleInk = srgb(0.12, 0.14, 0.4);

void roundedFill(QPainter& p, const QRectF& r, double corner, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawRoundedRect(r, corner, corner);
}

} // namespace

QPainterPath Trapezoid::path(const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left() + 12, r.top());
    path.lineTo(r.right() - 12, r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

// Reels

Reels::Reels(SpinState& spin, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_spin(spin)
    , m_turning(this)
    , m_window(std::make_unique<LayerCache>(LayerCache::Copy::plain))
{
    // Presses over the reel window must reach the cassette beneath, which does the winding.
    setAcceptedMouseButtons(Qt::NoButton);
}

// Defined here, where LayerCache is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
Reels::~Reels() = default;

double Reels::packRadius(double frac, bool left)
{
    const double f = frac > 0 ? std::min(frac, 1.0) : 0; // also NaN → 0
    // The two radii add up to 42 at every fraction: at 0.25 the left pack is 26 and the right one
    // 16.
    return left ? 31 - 20 * f : 11 + 20 * f;
}

double Reels::hubAngle(double travel, double frac, bool left)
{
    // The radius is at least 11, so the division is always defined. At the start a travel of 1600
    // turns the left hub by 1600 / 31 ≈ 51.6° and the right one by 1600 / 11 ≈ 145.5°. The
    // remainder keeps the sign of the travel, so winding back past zero turns the hubs the other
    // way.
    return std::fmod(travel / packRadius(frac, left), 360);
}

void Reels::setFrac(double frac)
{
    if (frac == m_frac)
        return;
    m_frac = frac;
    update();
}

void Reels::setSpinning(bool spinning)
{
    if (spinning != m_turning.turning())
        m_turning.setTurning(spinning);
}

void Reels::setRedraw(int redraw)
{
    // Painting does not read the number. The call is there for its update, which comes even when
    // the number is unchanged: a drag moves the shared angle while the reels stand, and nothing
    // else here would repaint them then.
    m_redraw = redraw;
    update();
}

double Reels::travelAt(double now)
{
    // Standing reels read no clock: a still render shows exactly the travel it was given.
    if (!m_turning.turning())
        return m_spin.angle;
    return m_spin.advance(now, rate);
}

QRectF Reels::boundingRect() const
{
    return {0, 0, width, height};
}

// Only the hubs' spokes turn: the window with its packs, hub discs, tape and rim is one picture
// per fraction played, and the spokes, clear of the window's edge and of the tape, go over it.
void Reels::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const std::optional<double> now = m_turning.frameTime([this] { return clock ? clock() : mediaClock(); });
    // Work out the travel once per paint, so that both hubs show the same moment. Without a frame
    // time the stored angle is drawn as it is.
    const double travel = now ? travelAt(*now) : m_spin.angle;
    m_window->paint(*painter, boundingRect(), LayerCache::key(m_frac), [this](QPainter& p) { drawWindow(p); });
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(grey(0.92));
    for (const bool left : {true, false}) {
        painter->save();
        // Move first, then rotate: the other way round the hub would circle the item's origin
        // instead of turning about its own centre.
        painter->translate(hubCentre(left));
        painter->rotate(hubAngle(travel, m_frac, left));
        for (int k = 0; k < 6; ++k) {
            painter->save();
            painter->rotate(60 * k);
            // A spoke covers 7.5 to 12.5 from the hub's centre, so it starts on the disc of radius
            // 9 and sticks out by 3.5. Even pointing straight down it ends short of the tape,
            // which begins 16 below the centre.
            painter->drawRoundedRect(QRectF(-1.5, -10 - 2.5, 3, 5), 1, 1);
            painter->restore();
        }
        painter->restore();
    }
    painter->restore();
}

QPointF Reels::hubCentre(bool left)
{
    // The centres lie at x 25 and 113, both at y 19.
    return {width / 2 + (left ? -44 : 44), height / 2};
}

void Reels::drawWindow(QPainter& p) const
{
    const QRectF r = boundingRect();
    const SkinShape window = SkinShape::rounded(7);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    // A full pack has a radius of 31 but its centre is only 19 from the window's top and bottom,
    // so without the clip it would spill over the label.
    p.setClipPath(window.path(r), Qt::IntersectClip);
    p.fillRect(r, grey(0.12));
    for (const bool left : {true, false}) {
        const double radius = packRadius(m_frac, left);
        const QPointF c = hubCentre(left);
        QRadialGradient pack(c, radius);
        pack.setFocalRadius(2);
        pack.setColorAt(0, srgb(0.42, 0.27, 0.16));
        pack.setColorAt(1, srgb(0.25, 0.15, 0.08));
        p.setPen(Qt::NoPen);
        p.setBrush(pack);
        p.drawEllipse(c, radius, radius);
        // A hub's disc and hole look the same at any angle: only its spokes turn.
        p.setBrush(grey(0.92));
        p.drawEllipse(c, 9, 9);
        p.setBrush(grey(0.12));
        p.drawEllipse(c, 4, 4);
    }
    p.fillRect(QRectF(0, r.center().y() + 17 - 1, width, 2), srgb(0.32, 0.2, 0.12));
    p.restore();
    // The rim comes last, with the clip already dropped, so that it lies over the packs and the
    // tape and keeps its full line.
    window.strokeInside(p, r, 1, white(0.25));
}

// Cassette

Cassette::Cassette(PlayerModel& model, SpinState& spin, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_model(model)
    , m_spin(spin)
    , m_reels(new Reels(spin, this))
    , m_layer(std::make_unique<LayerCache>(LayerCache::Copy::plain, "cassette shell"))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setToolTip(L("Потяните кассету влево-вправо — перемотка", "Drag the cassette left or right to wind"));
    m_reels->setPos(reelsAt);
    // The cover on the label; clicks and drags on it belong to the cassette.
    m_tile = new ArtTile(model, tileSide, 3, this);
    m_tile->setAcceptedMouseButtons(Qt::NoButton);
    // This puts the tile at (242 - 9 - 28, 9 + 24 + 2) = (205, 35), centred in the title row's
    // height. drawLabel keeps the same room free beside the text, so the two must change together.
    m_tile->setPos(labelRect.right() - titleSide - tileSide, labelRect.top() + titleTop + (titleRowH - tileSide) / 2);
    for (auto signal : {&PlayerModel::trackChanged, &PlayerModel::scrubTimeChanged, &PlayerModel::artChanged,
                        &PlayerModel::noticeChanged, &PlayerModel::pageReadyChanged, &PlayerModel::sourceChanged})
        connect(&m_model, signal, this, &Cassette::refresh);
    // Refresh uses both the reels and the tile, so it can run only once they exist.
    refresh();
}

Cassette::~Cassette() = default;

void Cassette::setSpinning(bool spinning)
{
    m_reels->setSpinning(spinning);
}

void Cassette::refresh()
{
    const Track& t = m_model.track();
    // A track without a positive duration shows the tape at its start, and a time past the end
    // counts as the end. 45 of 180 seconds gives 0.25.
    m_reels->setFrac(t.duration > 0 ? std::clamp(m_model.shownTime() / t.duration, 0.0, 1.0) : 0);
    m_tile->setVisible(!m_model.art().isNull());
    const LayerCache::Key label = labelKey();
    // A signal that moves only the time stops here; the reels have already asked for their own
    // repaint.
    if (label != m_labelShown) {
        m_labelShown = label;
        update();
    }
}

LayerCache::Key Cassette::labelKey() const
{
    const PlayerModel::Display display = m_model.display();
    // Only the presence of a cover counts, not which one: the tile paints the picture, while the
    // label merely narrows its text for it. A new cover alone leaves this key as it was.
    return LayerCache::key(display.title, display.subtitle, m_model.art().isNull());
}

QRectF Cassette::boundingRect() const
{
    return shellRect.adjusted(-12, -12, 12, 18); // room for the shadow
}

QPainterPath Cassette::shape() const
{
    // Without the shadow's margin, so a press beside the shell does not start a drag.
    return SkinShape::rounded(corner).path(shellRect);
}

void Cassette::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    m_layer->paint(*painter, boundingRect(), labelKey(), [this](QPainter& p) { drawStill(p); });
}

void Cassette::drawStill(QPainter& p) const
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    Shadow::draw(p, shellRect, corner, black(0.45), 6, QPointF(0, 4));
    const SkinShape shell = SkinShape::rounded(corner);
    roundedFill(p, shellRect, corner, vertical(shellRect, even({grey(0.96), grey(0.8)})));
    shell.strokeInside(p, shellRect, 1, white(0.8));

    drawLabel(p, labelRect);

    // The tape-head opening.
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.72));
    p.drawPath(Trapezoid::path(headRect));
    const double widths[] = {8, 14, 14, 8};
    // The four holes and three gaps take 44 + 48 = 92, so the row starts at 126 - 46 = 80 and ends
    // at 172.
    double x = headRect.center().x() - (8 + 14 + 14 + 8 + 3 * 16) / 2;
    for (double w : widths) {
        roundedFill(p, QRectF(x, headRect.center().y() - 4, w, 8), 2, black(0.55));
        x += w + 16;
    }

    p.setBrush(grey(0.6));
    for (const QPointF& at : screws)
        p.drawEllipse(QPointF(width / 2 + at.x(), screw / 2 + at.y()), screw / 2, screw / 2);
}

void Cassette::drawLabel(QPainter& p, const QRectF& label) const
{
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(label, labelCorner, labelCorner);
    p.setClipPath(clip);
    roundedFill(p, label, labelCorner, paper);

    // The strip: side A, the tape type.
    const QRectF strip(label.left(), label.top(), label.width(), stripH);
    p.fillRect(strip, stripBlue);
    p.setPen(Qt::white);
    const QRectF stripText = strip.adjusted(8, 0, -8, 0);
    FontTable::font(13, QFont::Black).draw(p, stripText, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("A"));
    FontTable::font(7.5, QFont::Bold, FontTable::Design::standard, false, 0.8)
        .draw(p, stripText, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("C-90  ·  TYPE II"));

    // The title row: two handwritten lines, and the cover when there is one.
    const QRectF row(label.left() + titleSide, label.top() + titleTop, label.width() - 2 * titleSide, titleRowH);
    const bool tile = !m_model.art().isNull();
    // The row is 232 - 18 = 214 wide; a cover takes 28 + 8 of it and leaves 178 for the text. Both
    // lines are shortened to this width.
    const double textW = row.width() - (tile ? tileSide + tileGap : 0);
    const PlayerModel::Display display = m_model.display();
    const FontTable::Font titleFont = FontTable::font(14, QFont::Normal, FontTable::Design::handwriting);
    const FontTable::Font subtitleFont = FontTable::font(10.5, QFont::Normal, FontTable::Design::handwriting);
    // Intersect rather than replace, so the label's rounded clip stays in force as well.
    p.setClipRect(row, Qt::IntersectClip);
    p.setPen(titleInk);
    titleFont.draw(p, QRectF(row.left(), row.top(), textW, titleLineH), Qt::AlignLeft | Qt::AlignVCenter,
                   titleFont.elided(display.title, textW));
    QColor sub = titleInk;
    sub.setAlphaF(0.75f);
    p.setPen(sub);
    subtitleFont.draw(p, QRectF(row.left(), row.top() + titleLineH, textW, titleRowH - titleLineH),
                      Qt::AlignLeft | Qt::AlignVCenter, subtitleFont.elided(display.subtitle, textW));
    // This also drops the label's clip; the head opening and the screws drawn next lie outside the
    // label and would vanish under it.
    p.restore();
}

// Winding

void Cassette::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_drag.press(event->pos());
}

void Cassette::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Until the tracker reports a drag the model hears nothing, so a press that ends as a click
    // leaves the play position alone.
    if (m_drag.move(event->pos()))
        windChange(event->pos().x());
}

void Cassette::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    switch (m_drag.release(event->pos())) {
    case DragTracker::End::drag: windEnd(); break;
    case DragTracker::End::click: m_model.onToggleList(); break;
    case DragTracker::End::none: break;
    }
}

bool Cassette::sceneEvent(QEvent* event)
{
    // Qt also sends this when the grab is lost without a release, for instance when the item is
    // hidden. A drag still open then must pass through windEnd, or the model would stay in its
    // scrub and the tape voice would go on.
    if (event->type() == QEvent::UngrabMouse) {
        if (m_drag.dragging()) {
            m_drag.cancel();
            windEnd();
        }
        m_drag.cancel();
    }
    return QGraphicsObject::sceneEvent(event);
}

void Cassette::windChange(double x)
{
    const double now = clock ? clock() : mediaClock();
    if (!m_lastX) {
        // The first sample only sets the starting point: the way the pointer went before the drag
        // was recognised is not wound, so the tape does not jump.
        m_lastX = Sample {x, now};
        m_model.beginScrub();
        SkinSounds::current().clunk();
        return; // the first sample moves nothing
    }
    const double dx = x - m_lastX->x;
    const double t0 = m_lastX->t;
    m_lastX = Sample {x, now};
    // For 10 points to the right in 0.02 seconds the tape travels 180, the track moves by 4
    // seconds and the voice is driven at 500 / 700 ≈ 0.71. Moving left makes all three negative.
    m_spin.angle += windTravel * dx;
    m_reels->setRedraw(++m_redraw);
    // Two moves can carry the same time; the floor of a millisecond keeps the speed below from
    // dividing by zero.
    const double dt = std::max(0.001, now - t0);
    m_model.scrub(windSeconds * dx);
    SkinSounds::current().drive(Voice::tape, dx / dt / windSpeedFull);
}

void Cassette::windEnd()
{
    // Forget the last point, so that the next drag begins with a fresh first sample and opens its
    // own scrub.
    m_lastX.reset();
    SkinSounds::current().stopDrive();
    SkinSounds::current().clunk();
    m_model.endScrub();
}
