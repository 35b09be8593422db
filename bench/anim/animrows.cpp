#include "animrows.h"

#include "animstage.h"
#include "drawer/controls/equalizerbars.h"
#include "drawer/drawercontroller.h"
#include "drawer/views/cardplace.h"
#include "motiontiming.h"
#include "skins/digitalpad.h"
#include "skins/keys.h"
#include "xuser.h"

#include <QApplication>
#include <QGraphicsObject>
#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
constexpr double frame60 = 1.0 / 60;


// The stage and the hand every step acts through; steps keep a copy, as they outlive the list's
// builder.
struct Hand {
    AnimStage& s;
    XUser& p;
};

using Find = std::function<const QGraphicsObject*(const Hand&)>;
using Act = std::function<bool()>;

Find byClass(const char* cls)
{
    return [cls](const Hand& h) { return h.s.item(cls); };
}

using Timing = std::function<MotionTiming::Span()>;

Timing spring(double response, double damping)
{
    return [=] { return MotionTiming::spring(response, damping); };
}

Timing eased(double seconds)
{
    return [=] { return MotionTiming::Span {seconds, seconds}; };
}

QPointF circle(double radius, double fromDegrees, double turns, double u)
{
    const double a0 = qDegreesToRadians(fromDegrees);
    const double a = a0 + u * turns * 2 * M_PI;
    return {radius * (std::cos(a) - std::cos(a0)), radius * (std::sin(a) - std::sin(a0))};
}

const QGraphicsObject* padKey(const Hand& h, RoundKey& (DigitalPad::*key)() const)
{
    auto* pad = qobject_cast<DigitalPad*>(h.s.item("DigitalPad"));
    return pad ? &(pad->*key)() : nullptr;
}

// Items are scaled with the card: a length in the item's own points, on screen.
double onScreen(const Hand& h, const char* cls, double fraction, bool width)
{
    const QGraphicsObject* item = h.s.item(cls);
    if (!item)
        return 0;
    const QRectF r = item->mapRectToScene(item->boundingRect());
    return fraction * (width ? r.width() : r.height());
}

class Rows {
public:
    Rows(AnimStage& stage, XUser& pointer) : h {stage, pointer} {}

    QList<AnimRow> list;
    Hand h;

    AnimRow& add(const QString& name, double tail, Timing timing = {})
    {
        list.append(AnimRow {name, {}, tail, std::move(timing), false, {}, false});
        return list.last();
    }

    // Does what the hand does at a point of an item; not done while the item is not there.
    Act atItem(Find find, QPointF f, std::function<void(const Hand&, QPointF)> act) const
    {
        return [h = h, find, f, act] {
            const auto at = h.s.at(find(h), f);
            if (at)
                act(h, *at);
            return at.has_value();
        };
    }
    Act moveTo(Find find, QPointF f = {0.5, 0.5}) const
    {
        return atItem(find, f, [](const Hand& h, QPointF at) { h.p.move(at); });
    }
    Act clickOn(Find find, QPointF f = {0.5, 0.5}) const
    {
        return atItem(find, f, [](const Hand& h, QPointF at) { h.p.click(at); });
    }
    Act away() const
    {
        return [h = h] {
            h.p.move(h.s.away());
            return true;
        };
    }
    // The secondary click that opens the skin menu.
    Act openMenu() const
    {
        return [h = h] {
            const auto at = h.s.cardBody();
            if (at)
                h.p.click(*at, 3);
            return at.has_value();
        };
    }
    Act menuEntry(const QString& name) const
    {
        return [h = h, name] { return h.s.clickMenuEntry(h.p, name); };
    }

    // The pointer comes over an item and leaves it again.
    void hover(const QString& name, Find find, Timing timing, QPointF f = {0.5, 0.5})
    {
        AnimRow& row = add(name, 0.9, std::move(timing));
        row.steps = {{0, true, moveTo(find, f)}, {0.7, true, away()}};
    }

    // Presses a key, holds it, slides off it and lets go there: the key sinks and springs back
    // without acting, so the next rows find the player as it was.
    void press(const QString& name, Find key, Timing timing, double hold = 0.35)
    {
        AnimRow& row = add(name, 0.9, std::move(timing));
        row.steps = {{0, true, atItem(key, {0.5, 0.5}, [](const Hand& h, QPointF at) {
                          h.p.move(at);
                          h.p.press();
                      })},
                     {hold, true, [h = h] {
                          h.p.move(h.s.away());
                          h.p.release();
                          return true;
                      }}};
    }

    // A drag along path (the run's fraction → an offset from where it starts, in screen points),
    // 60 moves a second.
    void drag(const QString& name, const char* cls, QPointF f, double seconds, std::function<QPointF(double)> path)
    {
        AnimRow& row = add(name, 0.8);
        auto start = std::make_shared<QPointF>();
        row.steps.append({0, true, atItem(byClass(cls), f, [start](const Hand& h, QPointF at) {
                              *start = at;
                              h.p.move(at);
                              h.p.press();
                          })});
        const int moves = int(seconds / frame60);
        for (int i = 1; i <= moves; ++i)
            row.steps.append({frame60, true, [h = h, start, path, u = double(i) / moves] {
                                  h.p.move(*start + path(u));
                                  return true;
                              }});
        row.steps.append({frame60, true, [h = h] {
                              h.p.release();
                              h.p.move(h.s.away());
                              return true;
                          }});
    }

    // Drags the resize grip diagonally until the card reaches scale to, easing in and out, and
    // prints the card's scale before and after. Leaves the card at scale to.
    void resize(const QString& name, double to)
    {
        auto from = std::make_shared<double>();
        drag(name, "ResizeHandle", {0.5, 0.5}, 1.0, [h = h, from, to](double u) {
            if (*from == 0) // the first move: the card is still as the drag found it
                *from = h.s.drawer().scale();
            // The controller's rule: the scale grows by 1.6 for a drag of (dx − dy) equal to the
            // base width plus height; inwards (dx) and down (−dy) grow it.
            const QSizeF base = shownSkin(h.s.player().skin()).baseSize();
            const double d = (to / *from - 1) * (base.width() + base.height()) / 1.6 / 2;
            const double eased = (1 - std::cos(u * M_PI)) / 2;
            return QPointF(-d, d) * eased;
        });
        AnimRow& row = list.last();
        row.after = [h = h, name, from, to] {
            std::printf("%s: scale %.3f → %.3f\n", qPrintable(name), *from, h.s.drawer().scale());
            *from = 0;
            h.s.drawer().setScale(to); // exactly, for the rows after it
        };
    }

    // Opens the skin menu with a secondary click on the card, then picks the skin (its first
    // finish): the way the app's menu starts the fade.
    void crossFade(const QString& from, const QString& to, bool hasFinishes)
    {
        // A long tail: a fade whose frames are slow runs long, and the next row needs it ended.
        AnimRow& row = add(QStringLiteral("skin cross-fade %1 → %2").arg(from, to), 2.5, spring(0.45, 0.75));
        row.steps = {{0, false, openMenu()}, {0.3, !hasFinishes, menuEntry(to)}};
        if (hasFinishes)
            row.steps.append({0.3, true, menuEntry(QStringLiteral("0"))});
        row.after = away();
        row.setsStage = true;
    }

    void drawerToggle(const QString& name)
    {
        DrawerController* d = &h.s.drawer();
        // The click also presses the tab, whose press spring (0.3 s, 0.7) springs back beside the
        // drawer's: the row runs until the later of the two.
        AnimRow& row = add(name, 1.2, [d] {
            const double travel = d->geometry().travel();
            const double t = MotionTiming::drawerSpring(d->reveal(), d->isOpen() ? 0 : travel, travel);
            const MotionTiming::Span press = MotionTiming::spring(0.3, 0.7);
            return MotionTiming::Span {std::max(t, press.from), std::max(t, press.to)};
        });
        // The pointer stays on the tab, as a hand does.
        row.steps = {{0, true, clickOn(byClass("TabHandle"))}};
        row.after = away();
        row.setsStage = true;
    }

    // The panel's presence spring: opening, it runs to its rest; closing, it fades out, and
    // nothing shows once its opacity first reaches 0.
    void menuKeyLibrary(const QString& name, bool opens)
    {
        Timing timing = spring(0.38, 0.78);
        if (!opens)
            timing = [] {
                const double gone = MotionTiming::firstReach(0.38, 0.78);
                return MotionTiming::Span {gone, gone};
            };
        AnimRow& row = add(name, 1.2, std::move(timing));
        row.steps = {{0, true, clickOn([](const Hand& h) { return padKey(h, &DigitalPad::menuKey); })}};
        row.after = away();
        row.setsStage = true;
    }

    // A change a poll brings.
    void poll(const QString& name, Timing timing, std::function<void(AnimStage&)> change)
    {
        AnimRow& row = add(name, 1.3, std::move(timing));
        row.steps = {{0, true, [h = h, change] {
                          change(h.s);
                          return true;
                      }}};
    }
};
} // namespace

QList<AnimRow> animRows(AnimStage& stage, XUser& pointer)
{
    Rows r(stage, pointer);
    const Hand h = r.h;
    const auto pressStyle = spring(0.22, 0.6);

    r.drawerToggle(QStringLiteral("drawer open (tab click)"));
    AnimRow& steady = r.add(QStringLiteral("steady playback, nothing else moving"), 1.5);
    steady.steady = true;
    steady.pace = EqualizerBars::minInterval;
    steady.steps = {{0, true, [] { return true; }}};
    r.hover(QStringLiteral("tab hover"), byClass("TabHandle"), spring(0.3, 0.7));

    // The digital player.
    r.press(QStringLiteral("round key press (like)"),
            [](const Hand& h) { return padKey(h, &DigitalPad::likeKey); }, pressStyle);
    // Between the arrow keys, round three quarters of the wheel.
    r.drag(QStringLiteral("click wheel turn"), "DigitalPad", {0.5 + 0.25 * M_SQRT1_2, 0.5 + 0.25 * M_SQRT1_2}, 1.0,
           [h](double u) { return circle(onScreen(h, "DigitalPad", 0.25, true), 45, 0.75, u); });
    r.menuKeyLibrary(QStringLiteral("library open (MENU key)"), true);
    {
        // Sixteen notches down and eight back up, 30 a second, over the queue.
        AnimRow& scroll = r.add(QStringLiteral("library list scroll"), 0.6);
        scroll.steps.append({0, true, r.moveTo(byClass("RowList"))});
        for (int i = 0; i < 24; ++i)
            scroll.steps.append({1.0 / 30, true, [h, down = i < 16] {
                                     h.p.wheel(down);
                                     return true;
                                 }});
        scroll.after = r.away();
    }
    {
        AnimRow& tabs = r.add(QStringLiteral("library tab switch"), 0.9, spring(0.3, 0.8));
        tabs.steps = {{0, true, r.clickOn(byClass("TabBar"), {0.5, 0.5})},
                      {0.7, true, r.clickOn(byClass("TabBar"), {1.0 / 6, 0.5})}};
        tabs.after = r.away();
    }
    r.menuKeyLibrary(QStringLiteral("library close (MENU key)"), false);
    {
        AnimRow& menu = r.add(QStringLiteral("skin menu (open, then Escape)"), 0.5);
        menu.steps = {{0, true, r.openMenu()}, {0.5, true, [h] {
                           if (!QApplication::activePopupWidget())
                               return false;
                           h.p.escape();
                           return true;
                       }}};
    }
    r.crossFade(QStringLiteral("digital"), QStringLiteral("disc"), true);

    // The disc player.
    {
        // A card of another size has the skins not shown drawn anew once it holds still (1 s):
        // the spinning disc's frames go on meanwhile.
        auto scale = std::make_shared<double>();
        AnimRow& ahead = r.add(QStringLiteral("disc spinning, skins drawn ahead"), 3.0);
        ahead.steady = true;
        ahead.steps = {{0, false, [h, scale] {
                            *scale = h.s.drawer().scale();
                            h.s.drawer().setScale(*scale * 0.9);
                            return true;
                        }},
                       {0.5, true, [] { return true; }}};
        ahead.after = [h, scale] { h.s.drawer().setScale(*scale); };
    }
    // A well key beside the disc: the play key in its middle repaints with the spinning disc.
    r.press(QStringLiteral("well key press"), [](const Hand& h) { return h.s.item("WellKey", "SpinningDisc"); },
            spring(0.18, 0.7));
    r.drag(QStringLiteral("disc scratch"), "SpinningDisc", {0.5, 0.15}, 1.0,
           [h](double u) { return circle(onScreen(h, "SpinningDisc", 0.35, false), -90, 0.5, u); });
    r.crossFade(QStringLiteral("disc"), QStringLiteral("cassette"), true);

    // The cassette deck.
    r.press(QStringLiteral("piano key press"), byClass("PianoKey"), spring(0.18, 0.55));
    r.drag(QStringLiteral("cassette wind"), "Cassette", {0.5, 0.5}, 1.0,
           [](double u) { return QPointF(90 * std::sin(u * M_PI), 0); });
    r.crossFade(QStringLiteral("cassette"), QStringLiteral("glass"), false);

    // The glass card: the pause spring and the playing ease run together.
    r.poll(QStringLiteral("glass pause (poll)"), spring(0.5, 0.66), [](AnimStage& s) { s.setPlaying(false); });
    r.poll(QStringLiteral("glass play (poll)"), spring(0.5, 0.66), [](AnimStage& s) { s.setPlaying(true); });
    r.poll(QStringLiteral("track change (poll, glass)"), eased(0.7), [](AnimStage& s) { s.changeTrack(); });
    r.press(QStringLiteral("play key held"), byClass("PlayKey"), pressStyle, 0.6);
    r.hover(QStringLiteral("icon button hover"), byClass("IconButton"), eased(0.15));
    r.hover(QStringLiteral("scrubber hover"), byClass("Scrubber"), spring(0.25, 0.75), {0.5, 0.2});
    r.drag(QStringLiteral("scrub"), "Scrubber", {0.3, 0.3}, 1.0,
           [h](double u) { return QPointF(onScreen(h, "Scrubber", 0.4, true) * std::sin(u * M_PI / 2), 0); });
    r.resize(QStringLiteral("drawer resize drag (shrink)"), 1.0);
    r.resize(QStringLiteral("drawer resize drag (grow)"), 1.4);
    r.crossFade(QStringLiteral("glass"), QStringLiteral("digital"), true);
    r.drawerToggle(QStringLiteral("drawer close (tab click)"));
    return r.list;
}
