/*
 * Builds a control pad: a ring that is turned to scrub, four arrows and a centre key over it, and
 * two captioned side keys. The keys act on the player model directly, while the ring passes its
 * drag points to wheelChanged(), which opens a scrub and turns the angle travelled into steps, and
 * wheelEnded() closes it. Track and finish changes both arrive at refresh(), which compares them
 * with what was last shown. The pad item itself paints nothing: the ring's body and the captions
 * come from paintStill(), on a painter its caller supplies.
 */
#include "skins/digitalpad.h"

#include "drawer/controls/fonttable.h"
#include "player/playermodel.h"
#include "shared/lang.h"
#include "skins/colours.h"
#include "skins/dragtracker.h"
#include "skins/keys.h"
#include "skins/primitives.h"
#include "skins/shownfinish.h"
#include "skins/skinmaths.h"
#include "skins/skinsounds.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

using namespace Colours;

namespace {
// Offsets from the pad's centre.
const QPointF centre(DigitalPad::width / 2, DigitalPad::height / 2);
// An arrow spans 45 to 79 from the centre along its axis (62 ± 17), clear of the centre key, whose
// radius is 33.
constexpr double arrowReach = 62;
constexpr double arrowSide = 34;
constexpr double centreSide = 66;
constexpr double sideKey = 46;
const QPointF menuAt(-100, -64);
const QPointF likeAt(100, -64);
constexpr double captionGap = 4;
// Initialised from centre, so it has to stay below it: such constants in one file are set up in
// the order they are written.
const QRectF wheelRect(centre.x() - DigitalPad::wheelSide / 2, centre.y() - DigitalPad::wheelSide / 2,
                       DigitalPad::wheelSide, DigitalPad::wheelSide);

FontTable::Font captionFont()
{
    return FontTable::font(8.5, QFont::DemiBold);
}

double captionHeight()
{
    return captionFont().height();
}

// The caption over a side key and the key itself, stacked and centred on at.
QRectF captionRect(const QPointF& at)
{
    const double h = captionHeight() + captionGap + sideKey;
    // As wide as the whole pad and centred on the key, so a caption wider than its key still sits
    // in the middle.
    return {centre.x() + at.x() - DigitalPad::width / 2, centre.y() + at.y() - h / 2, DigitalPad::width, captionHeight()};
}

// Gives the key's top left corner. The stack height is the one captionRect() uses; if only one of
// them changes, caption and key drift apart.
QPointF sideKeyPos(const QPointF& at)
{
    const double h = captionHeight() + captionGap + sideKey;
    return centre + at + QPointF(-sideKey / 2, -h / 2 + captionHeight() + captionGap);
}

// The turning ring: its own circle takes the drag, the keys above it take their presses.
class Wheel final : public QGraphicsObject {
public:
    Wheel(DigitalPad& pad, QGraphicsItem* parent)
        : QGraphicsObject(parent)
        , m_pad(pad)
    {
        setAcceptedMouseButtons(Qt::LeftButton);
    }
    QRectF boundingRect() const override { return {0, 0, DigitalPad::wheelSide, DigitalPad::wheelSide}; }
    QPainterPath shape() const override { return SkinShape::circle().path(boundingRect()); }
    // The ring's look is in paintStill(); this item is there to catch the pointer.
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        if (m_drag.press(event->pos()))
            m_pad.wheelChanged(event->pos());
        event->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override
    {
        // Moves the tracker does not accept as a drag never reach the pad, so they turn nothing.
        if (m_drag.move(event->pos()))
            m_pad.wheelChanged(event->pos());
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        // Only a release that ends a drag closes the scrub; a plain click does not.
        if (m_drag.release(event->pos()) == DragTracker::End::drag)
            m_pad.wheelEnded();
    }
    bool sceneEvent(QEvent* event) override
    {
        // A drag cut short (the card hid, another grab) still ends the scrub.
        if (event->type() == QEvent::UngrabMouse && m_drag.pressed()) {
            // Asked before cancel() drops the drag, so that wheelEnded() still runs for one that
            // had started.
            const bool started = m_drag.dragging();
            m_drag.cancel();
            if (started)
                m_pad.wheelEnded();
        }
        return QGraphicsObject::sceneEvent(event);
    }

private:
    DigitalPad& m_pad;
    DragTracker m_drag{DragTracker::clickSlop};
};

// An arrow on the wheel: a symbol with the press style that clicks softly before it acts.
class ArrowKey final : public PressButton {
public:
    ArrowKey(const QString& symbol, const QColor& ink, QGraphicsItem* parent)
        : PressButton(QSizeF(arrowSide, arrowSide), parent)
        , m_symbol(symbol)
        , m_ink(ink)
    {
    }
    void setInk(const QColor& ink)
    {
        m_ink = ink;
        update();
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        Glyphs::draw(*painter, m_symbol, 9, Glyphs::Weight::regular, m_ink, boundingRect().center());
    }

protected:
    void trigger() override
    {
        SkinSounds::current().tick(true);
        action();
    }

private:
    QString m_symbol;
    QColor m_ink;
};

QColor inkAt(const Finish& f, double a)
{
    QColor c = f.ink;
    // Scales the ink's own alpha instead of replacing it: an ink at 0.5 with a of 0.65 comes out
    // at 0.325.
    c.setAlphaF(float(c.alphaF() * a));
    return c;
}
} // namespace

DigitalPad::DigitalPad(PlayerModel& m, const ShownFinish& finish, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_m(m)
    , m_finish(finish)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(ItemHasNoContents);
    const Finish f = finish.finish();
    // Made before the keys: later siblings stack higher in Qt, so the keys get the presses that
    // fall on them.
    m_wheel = new Wheel(*this, this);
    m_wheel->setPos(wheelRect.topLeft());

    struct Arrow {
        const char* symbol;
        QPointF at;
        std::function<void()> action;
    };
    // The volume actions read the track when pressed, not when built, and stop at the ends: 95
    // goes to 100 and 4 goes to 0. The actions hold the model by reference, so it must outlive the
    // pad.
    const Arrow arrows[4] = {
        {"arrowtriangle.up.fill", {0, -arrowReach},
         [&m] { m.send(Command::volume(std::min(m.track().volume + 10, 100.0))); }},
        {"arrowtriangle.down.fill", {0, arrowReach},
         [&m] { m.send(Command::volume(std::max(m.track().volume - 10, 0.0))); }},
        {"arrowtriangle.left.fill", {-arrowReach, 0}, [&m] { m.send(Command::previous()); }},
        {"arrowtriangle.right.fill", {arrowReach, 0}, [&m] { m.send(Command::next()); }},
    };
    for (int i = 0; i < 4; ++i) {
        auto* key = new ArrowKey(QString::fromLatin1(arrows[i].symbol), inkAt(f, 0.65), this);
        key->setPos(centre + arrows[i].at - QPointF(arrowSide / 2, arrowSide / 2));
        key->action = arrows[i].action;
        m_arrows[i] = key;
    }

    m_centre = new RoundKey(f, centreSide,
                            KeyLabels::symbols({QStringLiteral("play.fill"), QStringLiteral("pause.fill")}, 13,
                                               Glyphs::Weight::bold, 1),
                            this);
    m_centre->setPos(centre - QPointF(centreSide / 2, centreSide / 2));
    m_centre->action = [&m] { m.send(Command::toggle()); };

    m_menu = new RoundKey(f, sideKey, KeyLabels::text(L("МЕНЮ", "MENU"), FontTable::font(9, QFont::Bold)), this);
    m_menu->setPos(sideKeyPos(menuAt));
    m_menu->action = [&m] { m.onToggleList(); };

    // Starts without a label; the refresh() at the end of the constructor gives it its heart.
    m_like = new RoundKey(f, sideKey, {}, this);
    m_like->setPos(sideKeyPos(likeAt));
    m_like->action = [&m] { m.send(Command::like()); };

    connect(&m_m, &PlayerModel::trackChanged, this, &DigitalPad::refresh);
    connect(&finish, &ShownFinish::changed, this, &DigitalPad::refresh);
    m_liked = !m.track().liked; // so the first refresh sets the label
    refresh();
}

void DigitalPad::refresh()
{
    // Polls repeat the same state: touch only what changed, so nothing else repaints.
    const Finish f = m_finish.finish();
    if (cacheKey(f) != m_finishShown) {
        m_finishShown = cacheKey(f);
        for (RoundKey* key : {m_centre, m_menu, m_like})
            key->setFinish(f);
        // The array holds the base type, but the constructor puts an ArrowKey in every slot, which
        // is what makes this cast valid.
        for (PressButton* arrow : m_arrows)
            static_cast<ArrowKey*>(arrow)->setInk(inkAt(f, 0.65));
    }
    if (m_liked != m_m.track().liked) {
        m_liked = m_m.track().liked;
        m_like->setLabel(KeyLabels::symbol(m_liked ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 15,
                                           Glyphs::Weight::bold));
    }
}

void DigitalPad::wheelChanged(const QPointF& p)
{
    const double half = wheelSide / 2;
    const double a = angleOf(p, QPointF(half, half));
    // The first point of a drag only opens the scrub and sets the angle to measure from; turning
    // counts from the next point on.
    if (!m_lastAngle) {
        m_lastAngle = a;
        m_m.beginScrub();
        return;
    }
    m_acc += angleDelta(a, *m_lastAngle) * 180 / std::numbers::pi;
    m_lastAngle = a;
    // A turn of exactly n notches sums to a hair below n · 15 in floating point: let it count.
    constexpr double rounding = 1e-9;
    // One move can cover several notches, and the rest carries over: 32 degrees give two steps and
    // leave 2, while -20 gives one step back and leaves -5.
    while (std::abs(m_acc) >= notch - rounding) {
        const double s = m_acc > 0 ? 1 : -1;
        m_acc -= notch * s;
        SkinSounds::current().tick(false);
        m_m.scrub(notchSeconds * s);
    }
}

void DigitalPad::wheelEnded()
{
    // Without this reset the next drag would measure from the old angle and never call
    // beginScrub(). The unfinished part of a notch is dropped as well.
    m_lastAngle.reset();
    m_acc = 0;
    m_m.endScrub();
}

QRectF DigitalPad::boundingRect() const
{
    return {0, 0, width, height};
}

// ItemHasNoContents keeps Qt from calling this, but the base class declares it pure virtual, so it
// needs a body.
void DigitalPad::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
}

// Draws in the pad's own coordinates with the finish of the moment. refresh() does not repaint
// this part, so the caller has to draw it again when the finish changes.
void DigitalPad::paintStill(QPainter& p) const
{
    const Finish f = m_finish.finish();
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QColor floor = towardsBlack(f.lo, 0.25);
    // Multiplied, so a finish colour that is already translucent stays in proportion.
    floor.setAlphaF(floor.alphaF() * 0.55f);
    Recess{SkinShape::circle(), floor}.paint(p, wheelRect);
    SkinShape::circle().strokeInside(p, wheelRect.adjusted(14, 14, -14, -14), 1, inkAt(f, 0.18));
    const FontTable::Font caption = captionFont();
    p.setPen(inkAt(f, 0.8));
    caption.draw(p, captionRect(menuAt), Qt::AlignCenter, L("МУЗЫКА", "MUSIC"));
    caption.draw(p, captionRect(likeAt), Qt::AlignCenter, L("ЛАЙК", "LIKE"));
}
