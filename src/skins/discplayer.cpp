/*
 * Builds the round player card from child items and keeps them in step with the player model. The
 * constructor wires keys, roller and disc to the model, and refresh() carries changes of track,
 * scrub and finish back into them. Drags on the disc go through scratchChange() and end in
 * scratchEnd(), which turn angles into rotation, scrubbing and sound. paint() draws the parts that
 * stand still through a cached layer; the children paint over it, except the roller, which lies
 * behind.
 */
#include "skins/discplayer.h"

#include "platform/mediaclock.h"
#include "player/playermodel.h"
#include "skins/colours.h"
#include "skins/discparts.h"
#include "skins/keys.h"
#include "skins/primitives.h"
#include "skins/shownfinish.h"
#include "skins/skinsounds.h"
#include "skins/softshadow.h"
#include "skins/spinningdisc.h"
#include "drawer/controls/shadow.h"

#include <QPainter>
#include <numbers>

using namespace Colours;

namespace {
// The body: a 300-point circle at the top of the 320 × 330 card, the window 34 above its centre,
// the display 98 below it.
const QPointF bodyCenter(DiscPlayer::width / 2, 150);
constexpr double bodySide = 300;
constexpr double bodyDepth = 10;
// With the centre at (160, 150) this spans x 10 to 310 and y 0 to 300. These constants are set
// from top to bottom, so bodyCenter must stay above the ones built on it.
const QRectF bodyRect(bodyCenter.x() - bodySide / 2, 0, bodySide, bodySide);
constexpr double ringSide = DiscPlayer::discSize + 20;
constexpr double wellSide = DiscPlayer::discSize + 10;
const QPointF displayCenter = bodyCenter + QPointF(0, 98);
const QString legend = QStringLiteral("WRENFOLD  ·  COMPACT DISC PLAYER");

QRectF around(QPointF center, double w, double h)
{
    return {center.x() - w / 2, center.y() - h / 2, w, h};
}

QRectF around(QPointF center, double side)
{
    return around(center, side, side);
}

// The cover glass over the disc and its key; it takes no clicks.
class CoverGlass final : public QGraphicsItem {
public:
    explicit CoverGlass(QGraphicsItem* parent)
        : QGraphicsItem(parent)
    {
        setAcceptedMouseButtons(Qt::NoButton);
    }
    QRectF boundingRect() const override { return {0, 0, wellSide, wellSide}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        m_layer.paint(*painter, boundingRect(), 0, [this](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(diagonal(boundingRect(),
                                {{0, white(0.26)}, {0.42, white(0.04)}, {0.55, Qt::transparent}, {1, white(0.08)}}));
            p.drawEllipse(boundingRect());
        });
    }

private:
    LayerCache m_layer{LayerCache::Copy::plain, "disc cover glass"};
};

WellKey* key(const Finish& f, double size, bool well, KeyLabel label, QPointF center, QGraphicsItem* parent)
{
    auto* k = new WellKey(f, size, well, std::move(label), parent);
    // side() counts the well's margin as well as the cap, so both end up centred on the point
    // given.
    k->setPos(center - QPointF(k->side() / 2, k->side() / 2));
    return k;
}
} // namespace

DiscPlayer::DiscPlayer(PlayerModel& m, bool running, QGraphicsItem* parent)
    : CardItem(parent)
    , m_model(m)
    , m_finish(new ShownFinish(m, this))
    , m_running(running)
{
    const Finish f = m_finish->finish();
    const QPointF w = windowCenter();

    m_dial = new VolumeDial(this);
    // The roller spans x 5 to 19 while the body's edge is near x 12 there, so the body in front
    // hides roughly its inner half.
    m_dial->setFlag(ItemStacksBehindParent);
    m_dial->setPos(around(bodyCenter + QPointF(-148, 22), VolumeDial::width, VolumeDial::height).topLeft());
    m_dial->onChange = [&m](double v) { m.send(Command::volume(v)); };

    m_disc = new SpinningDisc(m, m_spin, discSize, this);
    m_disc->setPos(around(w, discSize).topLeft());
    m_disc->onDragChange = [this](QPointF at) { scratchChange(at); };
    m_disc->onDragEnd = [this] { scratchEnd(); };
    // Siblings stack in the order they are made: disc, then play key, then glass. Moving one of
    // these changes what covers what.
    m_play = key(f, 46, false, {}, w, this);
    m_play->action = [&m] { m.send(Command::toggle()); };
    auto* glass = new CoverGlass(this);
    glass->setPos(around(w, wellSide).topLeft());

    m_lcd = new DiscLCD(m, running, this);
    m_lcd->setPos(around(displayCenter, DiscLCD::width, DiscLCD::height).topLeft());

    const Glyphs::Weight bold = Glyphs::Weight::bold;
    m_like = key(f, 26, true, {}, bodyCenter + QPointF(-121, -54), this);
    m_like->action = [&m] { m.send(Command::like()); };
    m_list = key(f, 26, true, KeyLabels::symbol(QStringLiteral("list.bullet"), 10, bold),
                 bodyCenter + QPointF(121, -54), this);
    m_list->action = [&m] { m.onToggleList(); };
    m_previous = key(f, 34, true, KeyLabels::symbol(QStringLiteral("backward.end.alt.fill"), 11, bold),
                     bodyCenter + QPointF(-106, 54), this);
    m_previous->action = [&m] { m.send(Command::previous()); };
    m_next = key(f, 34, true, KeyLabels::symbol(QStringLiteral("forward.end.alt.fill"), 11, bold),
                 bodyCenter + QPointF(106, 54), this);
    m_next->action = [&m] { m.send(Command::next()); };

    for (auto signal : {&PlayerModel::trackChanged, &PlayerModel::scrubTimeChanged})
        connect(&m_model, signal, this, &DiscPlayer::refresh);
    connect(m_finish, &ShownFinish::changed, this, &DiscPlayer::refresh);
    // The play and like keys were made without labels. Nothing has been shown yet, so each
    // comparison in refresh() finds a difference and fills them in.
    refresh();
}

QPointF DiscPlayer::windowCenter()
{
    return bodyCenter + QPointF(0, windowY);
}

void DiscPlayer::setClock(std::function<double()> clock)
{
    // Copied first, then moved: the other way round could leave this player without the clock.
    m_clock = clock;
    m_disc->clock = std::move(clock);
}

void DiscPlayer::setRunning(bool running)
{
    m_running = running;
    m_lcd->setRunning(running);
    refresh();
}

void DiscPlayer::refresh()
{
    const Track& t = m_model.track();
    const Glyphs::Weight bold = Glyphs::Weight::bold;
    // Only what changed repaints: a poll that moves the time alone leaves the keys be.
    if (m_finishShown != m_finish->index()) {
        m_finishShown = m_finish->index();
        const Finish f = m_finish->finish();
        for (WellKey* k : {m_play, m_like, m_list, m_previous, m_next})
            k->setFinish(f);
        update();
    }
    if (m_likedShown != t.liked) {
        m_likedShown = t.liked;
        m_like->setLabel(KeyLabels::symbol(t.liked ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 10, bold));
    }
    if (m_playingShown != t.playing) {
        m_playingShown = t.playing;
        // The play symbol sits 1.5 to the right to look centred; the pause bars need no nudge.
        if (t.playing) {
            m_play->setLabel(KeyLabels::symbol(QStringLiteral("pause.fill"), 15, bold));
        } else {
            const KeyLabel play = KeyLabels::symbol(QStringLiteral("play.fill"), 15, bold);
            m_play->setLabel(
                [play](QPainter& p, const QRectF& box, const QColor& c) { play(p, box.translated(1.5, 0), c); });
        }
    }
    m_dial->setValue(t.volume);
    // While a scrub time is set the disc does not turn by itself, so playback does not turn it
    // under the hand.
    m_disc->setSpinning(t.playing && m_running && !m_model.scrubTime());
}

// Turns the change of angle since the last sample into rotation, scrubbing and sound. A quarter
// turn within 0.1 s gives d = π / 2: 90 degrees of rotation, 2.5 s of track and a sound speed of
// about 15.7 / 14 = 1.12. The sign of d carries through all three, so turning back scrubs back.
void DiscPlayer::scratchChange(QPointF location)
{
    const double c = discSize * 0.5;
    const double a = angleOf(location, QPointF(c, c));
    const double now = m_clock ? m_clock() : mediaClock();
    if (!m_last) {
        m_last = Sample {a, now};
        m_model.beginScrub(); // the press itself neither sounds nor turns
        return;
    }
    const double d = angleDelta(a, m_last->a);
    const double t0 = m_last->t;
    m_last = Sample {a, now};
    m_spin.angle += 180 * d / std::numbers::pi;
    m_disc->setRedraw(++m_redraw);
    // Two events can carry the same time; the floor of 1 ms keeps the division below finite.
    const double dt = std::max(0.001, now - t0);
    m_model.scrub(d / (2 * std::numbers::pi) * 10);
    SkinSounds::current().drive(Voice::scratch, d / dt / 14);
}

// Forgetting the last sample makes the next press start afresh; kept, the gap between the old and
// the new point would count as a turn.
void DiscPlayer::scratchEnd()
{
    m_last.reset();
    SkinSounds::current().stopDrive();
    m_model.endScrub();
}

QRectF DiscPlayer::boundingRect() const
{
    return Body3D::reach(bodyRect, bodyDepth).united(QRectF(0, 0, width, height));
}

QPainterPath DiscPlayer::shape() const
{
    QPainterPath path;
    path.addEllipse(bodyRect);
    path.addRect(m_dial->mapRectToParent(m_dial->boundingRect()));
    return path;
}

QPainterPath DiscPlayer::opaqueArea() const
{
    static const QPainterPath solid = Body3D::solid(SkinShape::circle(), bodyRect, bodyDepth);
    return solid;
}

void DiscPlayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The disc is opaque within its circle: the body under the square inside it need not be copied.
    const QRectF underDisc = around(windowCenter(), discSize / std::numbers::sqrt2);
    // The square's sides are 186 / √2, about 131.5, so its corners just touch the disc's edge, 93
    // from the centre.
    m_layer.paint(*painter, boundingRect(), stillKey(), [this](QPainter& p) { drawStill(p); }, underDisc);
}

LayerCache::Key DiscPlayer::stillKey() const
{
    const Finish f = m_finish->finish();
    // paint() and drawNextAhead() share this key, or the second would ask for a picture the first
    // never stores. A new index or a change in either colour has the layer drawn again.
    return LayerCache::key(m_finish->index(), f.hi.rgba(), f.lo.rgba());
}

Body3D DiscPlayer::body() const
{
    // The last point is the window's centre as a fraction of the body: 0.5 - 34 / 300 puts it
    // about 0.387 of the way down.
    return {SkinShape::circle(), m_finish->finish(), bodyDepth, QPointF(0.5, 0.5 + windowY / bodySide)};
}

// The body's picture, shadows and all, is half of the still layer's first drawing.
bool DiscPlayer::drawNextAhead(const QTransform& device)
{
    return !m_layer.holds(device, boundingRect(), stillKey()) && body().drawAhead(device, bodyRect);
}

void DiscPlayer::drawStill(QPainter& p) const
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const Finish f = m_finish->finish();
    const SkinShape circle = SkinShape::circle();
    // Painted back to front: the body, the legend on it, the ring, then the recess over the ring's
    // middle. Another order would bury one under the next.
    body().paint(p, bodyRect);
    circle.strokeInside(p, bodyRect, 1, black(0.22), 9);
    circle.strokeInside(p, bodyRect, 1, white(0.28), 10);

    const QPointF w = windowCenter();
    QColor ink = f.ink;
    const QColor shade = f.material == BodyMaterial::candy ? QColor(Qt::transparent) : white(0.35);
    ink.setAlphaF(ink.alphaF() * 0.75f);
    CurvedText {legend, 112, 7.6, 1.8, shade, false}.paint(p, w + QPointF(0, 0.6));
    CurvedText {legend, 112, 7.6, 1.8, ink, false}.paint(p, w);

    const QRectF ring = around(w, ringSide);
    Shadow::draw(p, ring, ringSide / 2, black(0.35), 2, QPointF(0, 1));
    p.setPen(Qt::NoPen);
    // The first and last greys match, so the sweep closes without a seam where it meets itself.
    p.setBrush(angular(w, std::numbers::pi / 6, even({grey(0.98), grey(0.55), grey(0.92), grey(0.45), grey(0.98)})));
    p.drawEllipse(ring);
    Recess {circle, grey(0.04)}.paint(p, around(w, wellSide));

    // The cut is 12 larger than the display each way, which leaves a rim of 6 around it.
    MachinedCut {SkinShape::rounded(13)}.paint(p, around(displayCenter, 144, 56));
}
