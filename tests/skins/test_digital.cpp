/*
 * Drives a digital player in a graphics scene with simulated mouse events and checks what it
 * reports, shows and draws. Each test builds a Rig, which stages a model in a named state and
 * collects commands, sounds and list toggles as text in one log, so a single comparison covers
 * both what happened and in which order. The drawing tests render items to images and compare
 * single pixels or whole pictures. Most tests change the model by taking a copy of its track,
 * editing that and setting it back.
 */
#include "test_digital.h"

#include "../drawer/cardstage.h"
#include "drawer/controls/marquee.h"
#include "drawer/controls/scrubber.h"
#include "player/playermodel.h"
#include "scenemouse.h"
#include "skinpictures.h"
#include "skins/arttile.h"
#include "skins/digitalpad.h"
#include "skins/digitalplayer.h"
#include "skins/digitalscreen.h"
#include "skins/keys.h"
#include "skins/primitives.h"

#include <QGraphicsScene>
#include <QtTest>
#include <cmath>
#include <limits>
#include <numbers>

using namespace SkinPictures;

namespace {
// Turns a command into the text the log expects, such as "volume 47" or plain "next" for a command
// without a value.
QString describe(const Command& c)
{
    // Indexed by the number of the command's kind, so the order here must match the order of the
    // enum; a new kind needs its name at the same place.
    static const char* names[] = {"seek", "volume", "toggle", "next", "previous", "like"};
    QString s = QString::fromLatin1(names[int(c.kind)]);
    if (c.hasValue())
        s += QLatin1Char(' ') + QString::number(c.value);
    return s;
}

// A digital player on a scene at a card scale, with its commands, sounds and list toggles
// written into one log in the order they happen.
struct Rig {
    // The order of the members matters. The log and the scene come before the sounds and the mouse
    // built on them, and the model comes before the scene, so that it is destroyed after the scene
    // and the player in it.
    PlayerModel m;
    QGraphicsScene scene;
    DigitalPlayer* player;
    QStringList log;
    SoundLog sounds{log};
    SceneMouse mouse{scene};

    explicit Rig(const QString& state, double scale = 1)
    {
        // Staged before the callbacks are set, so nothing that staging causes ends up in the log.
        CardStage::stage(m, state);
        // The callbacks capture this, so a Rig has to stay where it was built and cannot be copied
        // or moved.
        m.onCommand = [this](const Command& c) { log.append(describe(c)); };
        m.onToggleList = [this] { log.append(QStringLiteral("list")); };
        player = new DigitalPlayer(m, false);
        player->setScale(scale);
        // The scene owns the player from here on and deletes it; the raw pointer is only for
        // access.
        scene.addItem(player);
    }

    // A scene point on the wheel, with 0° at the right and angles growing clockwise because y
    // points down: 90° is the bottom. The radius is in the wheel's own units, and mapToScene
    // brings in the card's scale, so the same call fits 1.0 and 1.4.
    QPointF wheelPoint(double degrees, double radius) const
    {
        const double a = degrees * std::numbers::pi / 180;
        const double half = DigitalPad::wheelSide / 2;
        return player->pad().wheel().mapToScene(QPointF(half + radius * std::cos(a), half + radius * std::sin(a)));
    }

    // Presses on the ring, starts the drag with a short outward move (no turn), turns by degrees
    // in 1° steps; the release is left to the caller.
    void turn(double from, double degrees)
    {
        mouse.press(wheelPoint(from, 60));
        mouse.move(wheelPoint(from, 66));
        // Rounded up, so no step is larger than 1° and the last one lands exactly on the end
        // angle: 90° takes 90 steps, 12.5° would take 13. Steps this small leave no doubt which
        // way the wheel turns.
        const int steps = int(std::ceil(std::abs(degrees)));
        for (int i = 1; i <= steps; ++i)
            mouse.move(wheelPoint(from + degrees * i / steps, 66));
    }

    // Lets go where the last move ended, so the release itself adds no turn.
    void release() { mouse.release(mouse.last()); }

    // Takes the middle of the item's shape, which the scene uses for hit testing, and not of its
    // bounding rectangle, which may be larger.
    QPointF centreOf(QGraphicsItem& item) const { return item.mapToScene(item.shape().boundingRect().center()); }
};
} // namespace

// Qt Test calls this before each row as well, so no row depends on pictures that an earlier one
// left in the caches.
void DigitalTest::init()
{
    dropSkinCaches();
}

// The rows pin a notch at 15° and 2 s: 90° gives 90 / 15 = 6 ticks and 6 × 2 = 12 s, a full turn
// 24 ticks and 48 s. Turning back gives as many ticks but negative seconds.
void DigitalTest::wheelTurns_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("moved");
    for (double scale : {1.0, 1.4}) {
        // Row names need to differ between the two scales, or a failure would not tell which card
        // size it came from.
        const QByteArray at = scale == 1 ? "" : " @1.4";
        QTest::newRow("quarter clockwise" + at) << -45.0 << 90.0 << scale << 6 << 12.0;
        QTest::newRow("quarter anticlockwise" + at) << 45.0 << -90.0 << scale << 6 << -12.0;
        // From 150° to 240° the pointer passes 180°, where an angle from atan2 jumps from +180° to
        // −180°. Taken as it stands, that jump would count as nearly a full turn the other way.
        QTest::newRow("across the seam clockwise" + at) << 150.0 << 90.0 << scale << 6 << 12.0;
        QTest::newRow("across the seam back" + at) << 240.0 << -90.0 << scale << 6 << -12.0;
        // One degree short of a notch: no tick and no change of time, yet the test still expects
        // the pause, a seek to the unchanged time and the resume.
        QTest::newRow("14 degrees" + at) << -45.0 << 14.0 << scale << 0 << 0.0;
        QTest::newRow("a full turn" + at) << -45.0 << 360.0 << scale << 24 << 48.0;
    }
}

void DigitalTest::wheelTurns()
{
    QFETCH(double, from);
    QFETCH(double, turn);
    QFETCH(double, scale);
    QFETCH(int, ticks);
    QFETCH(double, moved);
    Rig rig(QStringLiteral("playing"), scale);
    // Read before the turn, as the preview and the seek are both measured from where the track
    // stood.
    const double time = rig.m.track().time;
    rig.turn(from, turn);
    // Paused for the turn; each notch a full tick and 2 s of preview.
    QCOMPARE(rig.log.takeFirst(), QStringLiteral("toggle"));
    QCOMPARE(rig.log, QStringList(ticks, QStringLiteral("tick")));
    // Has to come before the value is read: a failed QVERIFY leaves the test, so an empty optional
    // is never dereferenced.
    QVERIFY(rig.m.scrubTime());
    QCOMPARE(*rig.m.scrubTime(), time + moved);
    QCOMPARE(rig.player->screen().statusSymbol(), QStringLiteral("backward.forward"));
    // The scrubber follows the preview while the wheel is held, although no seek has been sent
    // yet.
    QCOMPARE(rig.player->screen().scrubber().shownTime(), time + moved);
    rig.log.clear();
    rig.release();
    // One seek at the release, then playing again.
    QCOMPARE(rig.log, QStringList({QStringLiteral("seek %1").arg(time + moved), QStringLiteral("toggle")}));
    // The release clears the preview and the wheel's own state. This holds for the 14° row too,
    // which ends between two notches: nothing of it may carry over into the next turn.
    QVERIFY(!rig.m.scrubTime());
    QVERIFY(!rig.player->pad().lastAngle());
    QCOMPARE(rig.player->pad().acc(), 0.0);
    QCOMPARE(rig.player->screen().statusSymbol(), QStringLiteral("play.fill"));
}

// With a duration of 0 the wheel still ticks at each notch, 90 / 15 = 6 times, but it neither
// pauses nor previews nor seeks, and the track's time stays as it was.
void DigitalTest::wheelWithNothingToScrub()
{
    Rig rig(QStringLiteral("playing"));
    Track track = rig.m.track();
    track.duration = 0; // nothing known to seek in
    rig.m.setTrack(track);
    rig.turn(-45, 90);
    rig.release();
    QCOMPARE(rig.log, QStringList(6, QStringLiteral("tick"))); // ticks, no pause, no seek
    QVERIFY(!rig.m.scrubTime());
    QCOMPARE(rig.m.track().time, track.time);
}

// A track that is already paused gets no toggle, neither at the start nor at the release, so the
// wheel does not start it playing. Here −30° is two notches back, hence two ticks and a seek to 4
// s earlier.
void DigitalTest::wheelPausedTrackSeeksOnly()
{
    Rig rig(QStringLiteral("paused"));
    const double time = rig.m.track().time;
    rig.turn(-45, -30);
    rig.release();
    QCOMPARE(rig.log, QStringList({QStringLiteral("tick"), QStringLiteral("tick"), QStringLiteral("seek %1").arg(time - 4)}));
    QVERIFY(!rig.m.track().playing);
}

void DigitalTest::padKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("volume");
    QTest::addColumn<QStringList>("heard"); // what a click logs: the key's sound first, then what it did
    const QString tick = QStringLiteral("soft tick");
    // The arrows move the volume by 10 and stop at the ends of 0 to 100: 95 + 10 is held at 100, 5
    // − 10 at 0, while 37 simply becomes 47.
    QTest::newRow("up at 95 stops at 100") << "up" << 95.0 << QStringList {tick, "volume 100"};
    QTest::newRow("up at 37") << "up" << 37.0 << QStringList {tick, "volume 47"};
    QTest::newRow("down at 5 stops at 0") << "down" << 5.0 << QStringList {tick, "volume 0"};
    QTest::newRow("left") << "left" << 70.0 << QStringList {tick, "previous"};
    QTest::newRow("right") << "right" << 70.0 << QStringList {tick, "next"};
    QTest::newRow("centre") << "centre" << 70.0 << QStringList {tick, "toggle"};
    QTest::newRow("menu") << "menu" << 70.0 << QStringList {tick, "list"};
    QTest::newRow("like") << "like" << 70.0 << QStringList {tick, "like"};
    // The cover is big enough to let go on it after a drag: that is no tap.
    QTest::newRow("cover") << "cover" << 70.0 << QStringList {"list"};
}

// Puts one key through four gestures at both card scales: a click, a press that slips a little, a
// drag away, and a release far off without a move. The first two must log the same, the last two
// nothing at all.
void DigitalTest::padKeys()
{
    QFETCH(QString, key);
    QFETCH(double, volume);
    QFETCH(QStringList, heard);
    for (double scale : {1.0, 1.4}) {
        Rig rig(QStringLiteral("playing"), scale);
        // Called again before the second click, so that both start from the row's volume and the
        // same expected text fits: 37 gives 47 each time, not 47 and then 57.
        const auto atVolume = [&] {
            Track track = rig.m.track();
            track.volume = volume;
            rig.m.setTrack(track);
        };
        atVolume();
        DigitalPad& pad = rig.player->pad();
        // The casts give the conditional the common base type, as the items on the pad and the
        // cover are of different classes.
        QGraphicsItem* item = key == "up"       ? static_cast<QGraphicsItem*>(&pad.arrow(0))
                              : key == "down"   ? &pad.arrow(1)
                              : key == "left"   ? &pad.arrow(2)
                              : key == "right"  ? &pad.arrow(3)
                              : key == "centre" ? &pad.centreKey()
                              : key == "menu"   ? &pad.menuKey()
                              : key == "cover"  ? static_cast<QGraphicsItem*>(&rig.player->screen().art())
                                                : &pad.likeKey();
        const QPointF centre = rig.centreOf(*item);
        rig.mouse.click(centre);
        QCOMPARE(rig.log, heard);
        // A press that slips by less than a drag's start is still a click.
        rig.log.clear();
        atVolume();
        rig.mouse.press(centre);
        // The offsets grow with the card, so a slip of 2 and a drag of 40 mean the same distance
        // in the card's own units at either scale.
        rig.mouse.move(centre + QPointF(0, 2 * scale));
        rig.mouse.release(centre + QPointF(0, 2 * scale));
        QCOMPARE(rig.log, heard);
        // Pressed on the key, dragged 40 points away: nothing.
        rig.log.clear();
        rig.mouse.press(centre);
        rig.mouse.move(centre + QPointF(0, 40 * scale));
        rig.mouse.release(centre + QPointF(0, 40 * scale));
        // An empty log also shows that the key's sound belongs to the finished click: the press
        // alone makes none.
        QVERIFY2(rig.log.isEmpty(), qPrintable(rig.log.join(',')));
        // Let go 40 points away with no move between: nothing either.
        rig.mouse.press(centre);
        rig.mouse.release(centre + QPointF(0, 40 * scale));
        QVERIFY2(rig.log.isEmpty(), qPrintable(rig.log.join(',')));
    }
}

// Compares the same pixel before and after a click. It must come close to the finish's ink and
// also move well away from its earlier colour, so a heart that looked filled from the start would
// fail.
void DigitalTest::likeShowsAtOnce()
{
    Rig rig(QStringLiteral("paused")); // not liked
    RoundKey& like = rig.player->pad().likeKey();
    const auto middle = [&] {
        // Drawn at 4 pixels per point, so pixel (92, 96) is the point (23, 24) on the 46-point
        // key.
        return render(like, QSizeF(46, 46), 4).pixelColor(92, 96); // the heart's centre
    };
    const QColor hollow = middle();
    rig.mouse.click(rig.centreOf(like));
    QVERIFY(rig.m.track().liked);
    const QColor filled = middle();
    QVERIFY2(distance(filled, rig.m.finish().ink) < 40, qPrintable(filled.name()));
    QVERIFY(distance(filled, hollow) > 60);
}

void DigitalTest::screenStates()
{
    {
        Rig rig(QStringLiteral("empty"));
        DigitalScreen& screen = rig.player->screen();
        QCOMPARE(screen.art().placeholderSymbol(), QStringLiteral("music.note"));
        QCOMPARE(screen.statusSymbol(), QStringLiteral("pause.fill"));
        // No backdrop: the violet gradient, darkest at the bottom of the glass.
        const QImage image = render(screen, QSizeF(DigitalScreen::width, DigitalScreen::height), 2);
        // At 2 pixels per point this is the point (20, 238), near the bottom edge of the glass.
        QVERIFY2(distance(image.pixelColor(40, 2 * 238), Colours::srgb(0.13, 0.105, 0.255)) < 24,
                 qPrintable(image.pixelColor(40, 476).name()));
        QVERIFY(!screen.scrubber().isEnabled());
    }
    {
        Rig rig(QStringLiteral("signin"));
        QCOMPARE(rig.player->screen().art().placeholderSymbol(),
                 QStringLiteral("person.crop.circle.badge.questionmark"));
    }
    {
        Rig rig(QStringLiteral("playing"));
        DigitalScreen& screen = rig.player->screen();
        QCOMPARE(screen.statusSymbol(), QStringLiteral("play.fill"));
        // With a backdrop: the blurred cover under black 0.38, no violet.
        const QImage image = render(screen, QSizeF(DigitalScreen::width, DigitalScreen::height), 2);
        // The same pixel as in the empty state, now required to be far from the violet.
        QVERIFY(distance(image.pixelColor(40, 476), Colours::srgb(0.13, 0.105, 0.255)) > 40);
        // Tapping the cover toggles the library panel.
        rig.mouse.click(rig.centreOf(screen.art()));
        QCOMPARE(rig.log, QStringList{QStringLiteral("list")});
    }
    {
        // A long title scrolls only while the card runs outside a static render.
        Rig rig(QStringLiteral("long"));
        Marquee& title = rig.player->screen().title();
        rig.player->setRunning(true);
        QVERIFY(!title.scrolls()); // the stage is a static render
        rig.m.staticRender = false;
        // Stopped and started again after the flag changes, so the check rests on a fresh start
        // and not on the change of the flag being noticed by itself.
        rig.player->setRunning(false);
        rig.player->setRunning(true);
        QVERIFY(title.scrolls());
        rig.player->setRunning(false);
        QVERIFY(!title.scrolls());
    }
}

// Fractions are cut off towards zero, so 37.9 shows 37 and −0.5 shows 0 where rounding down would
// give −1. Converting a NaN or a value outside the integer's range is undefined in C++, so these
// need answers of their own: 0, and a limit just inside the range of a 64-bit integer.
void DigitalTest::volumeShown_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<qlonglong>("shown");
    QTest::newRow("37.9") << 37.9 << 37LL;
    QTest::newRow("100") << 100.0 << 100LL;
    QTest::newRow("-0.5 towards zero") << -0.5 << 0LL;
    QTest::newRow("NaN") << std::nan("") << 0LL;
    QTest::newRow("1e300 saturates") << 1e300 << 9200000000000000000LL;
    QTest::newRow("-inf saturates") << -std::numeric_limits<double>::infinity() << -9200000000000000000LL;
}

void DigitalTest::volumeShown()
{
    QFETCH(double, volume);
    QFETCH(qlonglong, shown);
    QCOMPARE(DigitalScreen::shownVolume(volume), shown);
    // And the status bar draws it without trouble.
    Rig rig(QStringLiteral("playing"));
    Track track = rig.m.track();
    track.volume = volume;
    rig.m.setTrack(track);
    QVERIFY(!render(rig.player->screen().statusBar(), QSizeF(244, 20), 2).isNull());
}

// The body, bezel, glass and status row are cached pictures: a change of what they show draws
// them again, and nothing else around them changes.
void DigitalTest::stillPartsFollowTheModel_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QRectF>("where"); // in the screen's coordinates
    QTest::newRow("backdrop: the glass") << QStringLiteral("backdrop") << QRectF(0, 0, 262, 254);
    QTest::newRow("volume: the status row") << QStringLiteral("volume") << QRectF(160, 10, 70, 20);
    QTest::newRow("play state: the status row") << QStringLiteral("pause") << QRectF(15, 10, 40, 20);
}

// Renders the whole player before and after one change and counts the differing pixels inside and
// outside the area that shows it. A stale picture leaves too few inside; a change that spills over
// shows up outside.
void DigitalTest::stillPartsFollowTheModel()
{
    QFETCH(QString, change);
    QFETCH(QRectF, where);
    Rig rig(QStringLiteral("playing"));
    const QSizeF size(DigitalPlayer::width, DigitalPlayer::height);
    const QImage before = render(*rig.player, size, 2);
    Track track = rig.m.track();
    if (change == QLatin1String("backdrop")) {
        QImage backdrop(8, 8, QImage::Format_ARGB32_Premultiplied);
        backdrop.fill(QColor(20, 200, 60));
        rig.m.setBackdrop(backdrop);
    } else if (change == QLatin1String("volume")) {
        track.volume = 5;
        rig.m.setTrack(track);
    } else {
        track.playing = false;
        rig.m.setTrack(track);
    }
    const QImage after = render(*rig.player, size, 2);
    // The row's area is in the screen's coordinates, while the images show the whole player, so it
    // is moved into the player's.
    const QRect inside = rig.player->screen().mapRectToParent(where).toRect();
    int changedInside = 0;
    int changedOutside = 0;
    // The images have 2 pixels per point, so x and y are halved before the lookup: pixel (101, 60)
    // belongs to point (50, 30). Colour distances up to 3 do not count as a change.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (distance(before.pixelColor(x, y), after.pixelColor(x, y)) > 3)
                ++(inside.contains(x / 2, y / 2) ? changedInside : changedOutside);
    QVERIFY2(changedInside > 20, qPrintable(QString::number(changedInside)));
    if (change != QLatin1String("pause")) // a paused track also shows on the centre key's state
        QCOMPARE(changedOutside, 0);
}

// Saves pictures to look at and compares nothing: the four finishes, then the states without a
// cover, signing in, scrubbing and with a long title.
void DigitalTest::pictures()
{
    for (int finish = 0; finish < 4; ++finish) {
        Rig rig(QStringLiteral("playing"));
        rig.m.setSkin(Skin::digital, finish);
        save(render(*rig.player, QSizeF(DigitalPlayer::width, DigitalPlayer::height), 2),
             QStringLiteral("digital-%1").arg(finish));
    }
    {
        Rig rig(QStringLiteral("empty"));
        save(render(*rig.player, QSizeF(DigitalPlayer::width, DigitalPlayer::height), 2), "digital-nocover");
    }
    {
        Rig rig(QStringLiteral("signin"));
        save(render(*rig.player, QSizeF(DigitalPlayer::width, DigitalPlayer::height), 2), "digital-signin");
    }
    {
        Rig rig(QStringLiteral("playing"));
        // 50° passes three notches, so the picture shows a preview 6 s ahead. It has to be taken
        // before the release, which ends the preview.
        rig.turn(-45, 50);
        save(render(*rig.player, QSizeF(DigitalPlayer::width, DigitalPlayer::height), 2), "digital-scrub");
        rig.release();
    }
    {
        Rig rig(QStringLiteral("long"));
        // The stage is a static render, so the title stands still even though the card runs.
        rig.player->setRunning(true);
        save(render(*rig.player, QSizeF(DigitalPlayer::width, DigitalPlayer::height), 2), "digital-long");
    }
}
