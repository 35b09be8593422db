/*
 * Lays out the face of a cassette player, draws its still parts and ties its controls to the
 * playback model. One column of row positions, worked out from font heights, serves both the
 * constructor, which places the child items, and drawStill, which paints the body and the captions
 * around them. Controls send commands to the model; the model's signals then run refresh, which
 * brings the play key, heart, counter, wheel and reels in line with the track. The still parts sit
 * in a layer keyed by the finish, so playback alone does not redraw them.
 */
#include "skins/cassetteplayer.h"

#include "drawer/controls/fonttable.h"
#include "player/playermodel.h"
#include "skins/cassette.h"
#include "skins/colours.h"
#include "skins/deckparts.h"
#include "skins/keys.h"
#include "skins/primitives.h"
#include "skins/shownfinish.h"

#include <QPainter>
#include <optional>

using namespace Colours;

namespace {
// The face, top to bottom: keys 2 below the top, the body from 36, then the rows with their
// gaps: 46 legends, 14 window, 16 deck legend, 20 counter row, 20 volume row, 22 brand row.
constexpr double left = (CassettePlayer::width - 300) / 2;
// With left at 6 the body spans 6 to 306 across and 36 to 514 down.
const QRectF bodyRect(left, 36, 300, 478);
constexpr double bodyDepth = 9;
constexpr double keysTop = 2;
constexpr double keyGap = 8;
constexpr double legendsTop = 46;
constexpr double windowW = 272;
constexpr double windowH = 200;
constexpr double sidePad = 26;
constexpr double wellKeySide = 34;
constexpr double grilleW = 110;
constexpr double grilleH = 60;

FontTable::Font legendFont() { return FontTable::font(7.5, QFont::ExtraBold, FontTable::Design::standard, false, 1); }
FontTable::Font deckFont() { return FontTable::font(7.5, QFont::Bold, FontTable::Design::standard, false, 1.2); }
FontTable::Font counterFont() { return FontTable::font(6.5, QFont::ExtraBold, FontTable::Design::standard, false, 1); }
FontTable::Font brandFont() { return FontTable::font(20, QFont::Black, FontTable::Design::standard, true); }

// Rounded up, so a row is never lower than its font: a height of 9.3 takes 10.
double lineH(const FontTable::Font& font) { return std::ceil(font.height()); }

// The tops of the rows in the item's coordinates. The counter row also carries its height, since
// the keys are centred in it and the volume row starts below it.
struct Layout {
    double windowTop;
    double deckTop;
    double counterTop;
    double counterRowH;
    double volumeTop;
    double brandTop;
};

// The counter row holds the counter over its caption, beside two keys with their wells.
Layout layout()
{
    Layout l;
    // Each row builds on the one above, so a changed gap or font moves everything below it. With
    // text lines of 10 the window starts at 46 + 10 + 14 = 70, the deck legend at 286 and the
    // counter row at 316.
    l.windowTop = legendsTop + lineH(legendFont()) + 14;
    l.deckTop = l.windowTop + windowH + 16;
    l.counterTop = l.deckTop + lineH(deckFont()) + 20;
    // The taller of the two columns decides: the counter with its caption, or a key with its well.
    // The 4 is the gap that drawStill leaves above the caption.
    l.counterRowH = std::max(TapeCounter::drumH + 8 + 4 + lineH(counterFont()), wellKeySide + WellKey::wellMargin);
    l.volumeTop = l.counterTop + l.counterRowH + 20;
    l.brandTop = l.volumeTop + ThumbWheel::height + 22;
    return l;
}

QColor ink(const Finish& f, double a)
{
    // The finish's own opacity is kept as a factor: an ink at 0.8 asked for at 0.75 comes out at
    // 0.6.
    QColor c = f.ink;
    c.setAlphaF(float(c.alphaF() * a));
    return c;
}

// The window glass over the cassette; it takes no clicks.
class WindowGlass final : public QGraphicsItem {
public:
    explicit WindowGlass(QGraphicsItem* parent)
        : QGraphicsItem(parent)
    {
        setAcceptedMouseButtons(Qt::NoButton);
    }
    QRectF boundingRect() const override { return {0, 0, windowW, windowH}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // The key is constant because the glass depends on no state; it is the same picture for
        // every finish and track.
        m_layer.paint(*painter, boundingRect(), 0, [this](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(diagonal(boundingRect(), {{0, white(0.2)}, {0.42, Qt::transparent}}));
            p.drawRoundedRect(boundingRect(), 16, 16);
        });
    }

private:
    LayerCache m_layer{LayerCache::Copy::plain, "cassette window glass"};
};
} // namespace

CassettePlayer::CassettePlayer(PlayerModel& m, bool running, QGraphicsItem* parent)
    : CardItem(parent)
    , m_model(m)
    , m_finish(new ShownFinish(m, this))
    , m_running(running)
{
    const Layout l = layout();
    const Finish f = m_finish->finish();

    // The lever keys stand behind the body: their lower 10 points hide under its top edge.
    double x = (width - (3 * 52 + 66 + 3 * keyGap)) / 2;
    // Each call places a key and moves x on, so the order of the calls is the order from left to
    // right. The row is 3 × 52 + 66 + 24 = 246 wide and starts at 33, which puts the keys at 33,
    // 93, 153 and 227.
    auto lever = [&](const QString& symbol, bool wide, bool latched = false) {
        auto* k = new PianoKey(symbol, latched, wide, this);
        k->setFlag(ItemStacksBehindParent);
        k->setPos(x, keysTop);
        x += (wide ? 66 : 52) + keyGap;
        return k;
    };
    m_stop = lever(QStringLiteral("stop.fill"), false);
    m_rewind = lever(QStringLiteral("backward.fill"), false);
    m_play = lever(QStringLiteral("play.fill"), true, m.track().playing);
    m_forward = lever(QStringLiteral("forward.fill"), false);
    // Stop and play both send the same toggle, so each first looks at the state when pressed;
    // without that, stop on a standing tape would start it.
    m_stop->action = [&m] {
        if (m.track().playing)
            m.send(Command::toggle());
    };
    m_rewind->action = [&m] { m.send(Command::previous()); };
    m_play->action = [&m] {
        if (!m.track().playing)
            m.send(Command::toggle());
    };
    m_forward->action = [&m] { m.send(Command::next()); };

    const QPointF windowAt((width - windowW) / 2, l.windowTop);
    m_cassette = new Cassette(m, m_tapeSpin, this);
    // The cassette is centred in the window with 10 points free on each side and 19 above and
    // below.
    m_cassette->setPos(windowAt + QPointF((windowW - Cassette::width) / 2, (windowH - Cassette::height) / 2));
    // Created after the cassette, so that as a later sibling it lies on top of it.
    auto* glass = new WindowGlass(this);
    glass->setPos(windowAt);

    m_counter = new TapeCounter(this);
    // The column is as wide as the wider of the counter and its caption, and the counter is
    // centred in it, so neither starts left of the side padding.
    const double counterColumn = std::max(m_counter->size().width(),
                                          counterFont().width(QStringLiteral("TAPE COUNTER")));
    m_counter->setPos(left + sidePad + (counterColumn - m_counter->size().width()) / 2, l.counterTop);

    const double keySide = wellKeySide + WellKey::wellMargin;
    // The keys are set from the right: list ends at 306 - 26 = 280, and like stands 14 to the left
    // of it.
    const double keysRight = left + 300 - sidePad;
    const Glyphs::Weight bold = Glyphs::Weight::bold;
    m_list = new WellKey(f, wellKeySide, true, KeyLabels::symbol(QStringLiteral("list.bullet"), 12, bold), this);
    m_list->setPos(keysRight - keySide, l.counterTop + (l.counterRowH - keySide) / 2);
    m_list->action = [&m] { m.onToggleList(); };
    // The label stays empty here; the first refresh puts the heart in.
    m_like = new WellKey(f, wellKeySide, true, {}, this);
    m_like->setPos(keysRight - 2 * keySide - 14, l.counterTop + (l.counterRowH - keySide) / 2);
    m_like->action = [&m] { m.send(Command::like()); };

    m_wheel = new ThumbWheel(this);
    const double volumeW = legendFont().width(QStringLiteral("VOLUME"));
    // The caption, a gap of 10 and the wheel are centred as one group. drawStill ends the caption
    // 10 before the wheel, so both places must use the same gap.
    m_wheel->setPos((width - (volumeW + 10 + ThumbWheel::width)) / 2 + volumeW + 10, l.volumeTop);
    // The command takes a hundred times the wheel's value: 0.35 is sent as 35. The way back, in
    // refresh, divides by 100.
    m_wheel->onChange = [&m](double v) { m.send(Command::volume(v * 100)); };

    for (auto signal : {&PlayerModel::trackChanged, &PlayerModel::scrubTimeChanged})
        connect(&m_model, signal, this, &CassettePlayer::refresh);
    connect(m_finish, &ShownFinish::changed, this, &CassettePlayer::refresh);
    // Refresh touches the keys, the counter, the wheel and the cassette, so it must come after all
    // of them are made.
    refresh();
}

void CassettePlayer::setRunning(bool running)
{
    m_running = running;
    refresh();
}

void CassettePlayer::refresh()
{
    const Track& t = m_model.track();
    const Finish f = m_finish->finish();
    m_play->setLatched(t.playing);
    // Only what changed repaints: a poll that moves the time alone turns the counter only.
    if (m_finishShown != m_finish->index()) {
        m_finishShown = m_finish->index();
        m_like->setFinish(f);
        m_list->setFinish(f);
        update();
    }
    // Empty at first, which equals neither true nor false, so the first refresh sets a heart
    // whatever the track says.
    if (m_likedShown != t.liked) {
        m_likedShown = t.liked;
        m_like->setLabel(KeyLabels::symbol(t.liked ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 12,
                                           Glyphs::Weight::bold));
    }
    m_counter->setSeconds(m_model.shownTime());
    m_wheel->setValue(t.volume / 100);
    // The reels turn by themselves only while the track plays, the skin is running and no scrub
    // time is set. During a scrub the drag alone moves the tape; otherwise playing and winding
    // would both change the same angle.
    m_cassette->setSpinning(t.playing && m_running && !m_model.scrubTime());
}

QRectF CassettePlayer::boundingRect() const
{
    // The body's reach alone is not enough: the lever keys begin at 2, well above the body's top
    // edge at 36.
    return Body3D::reach(bodyRect, bodyDepth).united(QRectF(0, 0, width, height));
}

QPainterPath CassettePlayer::shape() const
{
    QPainterPath path = SkinShape::rounded(24).path(bodyRect);
    // The lever keys count as one rectangle from x 33 to 279, with the gaps between them included.
    // The 52 is the width of the forward key, a narrow one.
    path.addRect(QRectF(m_stop->pos(), QSizeF(m_forward->pos().x() + 52 - m_stop->pos().x(), PianoKey::height)));
    return path.simplified();
}

QPainterPath CassettePlayer::opaqueArea() const
{
    // Built once and shared by all instances, which holds only as long as the outline depends on
    // nothing but constants.
    static const QPainterPath solid = Body3D::solid(SkinShape::rounded(24), bodyRect, bodyDepth);
    return solid;
}

void CassettePlayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    m_layer.paint(*painter, boundingRect(), stillKey(), [this](QPainter& p) { drawStill(p); });
}

LayerCache::Key CassettePlayer::stillKey() const
{
    const Finish f = m_finish->finish();
    // The two colours are part of the key, so a finish that keeps its index but changes either of
    // them gets a new picture.
    return LayerCache::key(m_finish->index(), f.hi.rgba(), f.lo.rgba());
}

Body3D CassettePlayer::body() const
{
    // Both drawNextAhead and drawStill take the body from here, so what is drawn ahead has the
    // same shape, finish and depth as what is painted later. The corner of 24 also stands in shape
    // and opaqueArea and must agree with them.
    return {SkinShape::rounded(24), m_finish->finish(), bodyDepth};
}

// The body's picture, shadows and all, is most of the still layer's first drawing.
bool CassettePlayer::drawNextAhead(const QTransform& device)
{
    // Once the layer holds the current picture for this transform the answer is false and the body
    // is not touched; until then the answer is the body's own.
    return !m_layer.holds(device, boundingRect(), stillKey()) && body().drawAhead(device, bodyRect);
}

void CassettePlayer::drawStill(QPainter& p) const
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const Finish f = m_finish->finish();
    const Layout l = layout();
    // The body goes first, since everything below is drawn on top of it.
    body().paint(p, bodyRect);

    // The key legends, each centred under its key.
    const FontTable::Font legend = legendFont();
    p.setPen(ink(f, 0.75));
    // Position and width come from the key items themselves, so a legend follows its key when the
    // row in the constructor changes, and PLAY is centred under the wider one.
    for (const PianoKey* k : {m_stop, m_rewind, m_play, m_forward}) {
        const QString name = k == m_stop ? QStringLiteral("STOP")
                             : k == m_rewind ? QStringLiteral("REW")
                             : k == m_play ? QStringLiteral("PLAY")
                                           : QStringLiteral("FF");
        legend.draw(p, QRectF(k->pos().x(), legendsTop, k->boundingRect().width(), lineH(legend)), Qt::AlignCenter, name);
    }

    // The same rectangle and corner as the glass, so the recess and its glass cover each other
    // exactly.
    Recess {SkinShape::rounded(16), black(0.7)}.paint(p, QRectF((width - windowW) / 2, l.windowTop, windowW, windowH));

    const FontTable::Font deck = deckFont();
    p.setPen(ink(f, 0.6));
    deck.draw(p, QRectF(0, l.deckTop, width, lineH(deck)), Qt::AlignCenter,
              QStringLiteral("AUTO REVERSE  ·  STEREO CASSETTE PLAYER"));

    const FontTable::Font counterLegend = counterFont();
    const QRectF counter = m_counter->mapRectToParent(m_counter->boundingRect());
    // The field of 120 is centred on the counter, so a caption wider than the counter sticks out
    // evenly on both sides.
    counterLegend.draw(p, QRectF(counter.center().x() - 60, counter.bottom() + 4, 120, lineH(counterLegend)),
                       Qt::AlignCenter, QStringLiteral("TAPE COUNTER"));

    p.setPen(ink(f, 0.7));
    const QRectF wheel = m_wheel->mapRectToParent(m_wheel->boundingRect());
    legend.draw(p, QRectF(0, wheel.top(), wheel.left() - 10, wheel.height()), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("VOLUME"));

    // The brand, stamped: a hard dark edge just above the letters.
    const QRectF grille(left + 300 - sidePad - grilleW, l.brandTop, grilleW, grilleH);
    const FontTable::Font brand = brandFont();
    // The lowest strokes of the letters end level with the grille's bottom edge: with a descent of
    // 5 the baseline lies 55 below brandTop.
    const double baseline = grille.bottom() - brand.descent();
    // The dark copy must come first: the letters in ink then cover all of it but a rim 0.8 high.
    p.setPen(black(0.35));
    brand.draw(p, QPointF(left + sidePad, baseline - 0.8), QStringLiteral("wrenfold"));
    p.setPen(ink(f, 0.88));
    brand.draw(p, QPointF(left + sidePad, baseline), QStringLiteral("wrenfold"));
    Grille {ink(f, 0.35)}.paint(p, grille);
}
