#include "test_cassette.h"

#include "cardstage.h"
#include "platform/framedriver.h"
#include "player/playermodel.h"
#include "scenemouse.h"
#include "skinpictures.h"
#include "skins/arttile.h"
#include "skins/cassette.h"
#include "skins/cassetteplayer.h"
#include "skins/deckparts.h"
#include "skins/devicecard.h"
#include "skins/keys.h"
#include "skinstage.h"
#include "drawer/controls/layercache.h"

#include <QGraphicsScene>
#include <QtTest>
#include <cmath>

namespace {
// A cassette deck on a playing track (1:23 of 4:03, volume 70) with a cover, in its own scene,
// through the card host at a card scale.
struct Stage {
    PlayerModel model;
    QGraphicsScene scene;
    DeviceCard* card;
    CassettePlayer* deck;
    TestClock clock;
    explicit Stage(bool running = true, const QString& state = QStringLiteral("playing"), int finish = 0,
                   double scale = 1)
    {
        model.setSkin(Skin::cassette, finish);
        CardStage::stage(model, state);
        card = new DeviceCard(model, running);
        card->setScale(scale);
        scene.addItem(card);
        deck = static_cast<CassettePlayer*>(card->view());
        deck->cassette().clock = [this] { return clock.now; };
        deck->cassette().reels().clock = [this] { return clock.now; };
    }
    // A point on the cassette's label, in scene coordinates.
    QPointF onLabel(double dx = 0) const
    {
        return deck->cassette().mapToScene(QPointF(126 + dx, 60));
    }
    QImage picture(double density = 2) const
    {
        return SkinPictures::render(*deck, QSizeF(CassettePlayer::width, CassettePlayer::height), density);
    }
    PianoKey& key(const QString& name) const
    {
        return name == QLatin1String("stop")   ? deck->stopKey()
               : name == QLatin1String("play") ? deck->playKey()
               : name == QLatin1String("rew")  ? deck->rewindKey()
                                               : deck->forwardKey();
    }
};

double number(const QString& entry)
{
    return entry.section(QLatin1Char(' '), 1).toDouble();
}
} // namespace

void CassetteTest::rendersEveryFinish()
{
    for (int finish = 0; finish < 4; ++finish) {
        Stage s(false, QStringLiteral("playing"), finish);
        QVERIFY(s.deck->cassette().tile().isVisible());
        SkinPictures::save(s.picture(), QStringLiteral("cassette-%1").arg(finish));
    }
    Stage s(false, QStringLiteral("long"));
    SkinPictures::save(s.picture(), QStringLiteral("cassette-long"));
}

void CassetteTest::tapePacks_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("leftPack");
    QTest::addColumn<QString>("picture");
    QTest::newRow("0 %") << 0.0 << 200.0 << 31.0 << "cassette-start";
    QTest::newRow("50 %") << 100.0 << 200.0 << 21.0 << "cassette-half";
    QTest::newRow("100 %") << 200.0 << 200.0 << 11.0 << "cassette-end";
    QTest::newRow("beyond the end") << 260.0 << 200.0 << 11.0 << "";
    QTest::newRow("no duration") << 50.0 << 0.0 << 31.0 << "";
}

void CassetteTest::tapePacks()
{
    QFETCH(double, time);
    QFETCH(double, duration);
    QFETCH(double, leftPack);
    QFETCH(QString, picture);
    Stage s(false);
    s.model.showArt(QImage(), QString()); // no cover: the label has the whole row for the title
    Track t = s.model.track();
    t.time = time;
    t.duration = duration;
    s.model.setTrack(t);
    QVERIFY(!s.deck->cassette().tile().isVisible());
    const Reels& reels = s.deck->cassette().reels();
    QCOMPARE(Reels::packRadius(reels.frac(), true), leftPack);
    QCOMPARE(Reels::packRadius(reels.frac(), false), 42 - leftPack);
    if (!picture.isEmpty())
        SkinPictures::save(s.picture(), picture);
}

void CassetteTest::winding_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("dx"); // cassette points
    QTest::newRow("right") << 1.0 << 50.0;
    QTest::newRow("left") << 1.0 << -50.0;
    QTest::newRow("right at card scale 1.4") << 1.4 << 50.0;
}

void CassetteTest::winding()
{
    QFETCH(double, scale);
    QFETCH(double, dx);
    Stage s(true, QStringLiteral("playing"), 0, scale);
    CommandLog commands(s.model);
    QStringList log;
    SoundLog sounds(log);
    SceneMouse mouse(s.scene);
    const double travel0 = s.deck->tapeSpin().angle;

    mouse.press(s.onLabel());
    mouse.move(s.onLabel(4)); // past 3 points: the first sample, which moves nothing
    QCOMPARE(log, QStringList {"clunk"});
    QCOMPARE(s.deck->tapeSpin().angle, travel0);
    QVERIFY(!s.deck->cassette().reels().spinning());
    s.clock.now += 0.1;
    mouse.move(s.onLabel(4 + dx));
    QVERIFY(std::abs(s.deck->tapeSpin().angle - travel0 - 18 * dx) < 1e-6);
    QVERIFY(std::abs(*s.model.scrubTime() - (83 + 0.4 * dx)) < 1e-6);
    QCOMPARE(sounds.speeds.size(), 1);
    QVERIFY(std::abs(sounds.speeds[0] - dx / 0.1 / 700) < 1e-6);
    // Two changes in the same instant: dt counts as 1 ms.
    mouse.move(s.onLabel(4 + dx + 1));
    QVERIFY(std::abs(sounds.speeds[1] - 1 / 0.001 / 700) < 1e-6);
    mouse.release(s.onLabel(4 + dx + 1));
    QCOMPARE(log, (QStringList {"clunk", "drive", "drive", "stop drive", "clunk"}));
    QCOMPARE(commands.entries.size(), 3);
    QCOMPARE(commands.entries[0], QStringLiteral("toggle"));
    QVERIFY(std::abs(number(commands.entries[1]) - (83 + 0.4 * (dx + 1))) < 1e-3);
    QCOMPARE(commands.entries[2], QStringLiteral("toggle"));
    QVERIFY(s.deck->cassette().reels().spinning());
}

void CassetteTest::clickTogglesTheList()
{
    Stage s;
    CommandLog commands(s.model);
    QStringList log;
    SoundLog sounds(log);
    int toggled = 0;
    s.model.onToggleList = [&] { ++toggled; };
    SceneMouse mouse(s.scene);
    mouse.press(s.onLabel());
    mouse.move(s.onLabel(2)); // under 3 points: still a click
    mouse.release(s.onLabel(2));
    QCOMPARE(toggled, 1);
    // Let go 40 points off with no move between: neither a click nor a wind.
    mouse.press(s.onLabel());
    mouse.release(s.onLabel(40));
    QCOMPARE(toggled, 1);
    QVERIFY(log.isEmpty());
    QVERIFY(commands.entries.isEmpty());
}

void CassetteTest::windingWithoutScrubbingStillTurns()
{
    Stage s;
    Track t = s.model.track();
    t.title.clear();
    s.model.setTrack(t);
    CommandLog commands(s.model);
    QStringList log;
    SoundLog sounds(log);
    SceneMouse mouse(s.scene);
    mouse.press(s.onLabel());
    mouse.move(s.onLabel(4));
    mouse.move(s.onLabel(24));
    mouse.release(s.onLabel(24));
    QCOMPARE(s.deck->tapeSpin().angle, 360.0);
    QCOMPARE(log, (QStringList {"clunk", "drive", "stop drive", "clunk"}));
    QVERIFY(commands.entries.isEmpty());
}

void CassetteTest::transportKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<double>("y"); // where the click lands, from the top of the key at rest
    QTest::addColumn<bool>("held"); // the press is held until the key has sunk, and slips a point
    QTest::addColumn<bool>("clunk"); // the click hits the key
    QTest::addColumn<QStringList>("sent");
    // The upper part of a key stands out above the body; a latched key is drawn 11 points lower.
    QTest::newRow("STOP playing") << "stop" << true << 8.0 << false << true << QStringList {"toggle"};
    QTest::newRow("STOP paused") << "stop" << false << 8.0 << false << true << QStringList {};
    QTest::newRow("PLAY playing") << "play" << true << 19.0 << false << true << QStringList {};
    QTest::newRow("PLAY paused") << "play" << false << 8.0 << false << true << QStringList {"toggle"};
    QTest::newRow("REW playing") << "rew" << true << 8.0 << false << true << QStringList {"previous"};
    QTest::newRow("REW paused") << "rew" << false << 8.0 << false << true << QStringList {"previous"};
    QTest::newRow("FF playing") << "ff" << true << 8.0 << false << true << QStringList {"next"};
    QTest::newRow("FF paused") << "ff" << false << 8.0 << false << true << QStringList {"next"};
    // Where a latched key rests no more, it takes no click.
    QTest::newRow("PLAY playing above its sunk top") << "play" << true << 5.0 << false << false << QStringList {};
    // A press is tracked where the key was pressed, however far the key sinks under it.
    QTest::newRow("PLAY paused held on its top") << "play" << false << 5.0 << true << true << QStringList {"toggle"};
}

void CassetteTest::transportKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, playing);
    QFETCH(double, y);
    QFETCH(bool, held);
    QFETCH(bool, clunk);
    QFETCH(QStringList, sent);
    Stage s(true, playing ? QStringLiteral("playing") : QStringLiteral("paused"));
    QCOMPARE(s.deck->playKey().style().latched(), playing);
    CommandLog commands(s.model);
    QStringList log;
    SoundLog sounds(log);
    SceneMouse mouse(s.scene);
    PianoKey& k = s.key(key);
    const QPointF at = k.mapToScene(QPointF(k.boundingRect().center().x(), y));
    if (held) {
        mouse.press(at);
        QVERIFY(QTest::qWaitFor([&] { return k.style().offset() > KeyStyle::sink - 0.5; }, 2000));
        mouse.move(at + QPointF(0, 1));
        mouse.release(at + QPointF(0, 1));
    } else {
        mouse.click(at);
    }
    QCOMPARE(commands.entries, sent);
    QCOMPARE(log, clunk ? QStringList {"clunk"} : QStringList {});
    // The play key's latch follows the model at once.
    QCOMPARE(s.deck->playKey().style().latched(), s.model.track().playing);
}

void CassetteTest::keysAnswerOnlyWhereTheyShow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("state");
    for (const char* key : {"stop", "rew", "play", "ff"})
        for (const char* state : {"resting", "pressed"})
            QTest::addRow("%s %s", key, state) << QString::fromLatin1(key) << QString::fromLatin1(state);
    QTest::newRow("play latched") << "play" << "latched";
}

// The body lies in front of the keys: a press on it, or on its legends, reaches no key however
// far the key has sunk behind it.
void CassetteTest::keysAnswerOnlyWhereTheyShow()
{
    QFETCH(QString, key);
    QFETCH(QString, state);
    Stage s(true, state == QLatin1String("latched") ? QStringLiteral("playing") : QStringLiteral("paused"));
    CommandLog commands(s.model);
    QStringList log;
    SoundLog sounds(log);
    SceneMouse mouse(s.scene);
    PianoKey& k = s.key(key);
    if (state == QLatin1String("pressed"))
        holdDown(s.scene, k);
    const double sunk = state == QLatin1String("resting") ? 0 : KeyStyle::sink;
    QVERIFY(QTest::qWaitFor([&] { return std::abs(k.style().offset() - sunk) < 0.01; }, 2000));
    const QRectF drawn = k.mapRectToScene(QRectF(0, sunk, k.size().width(), PianoKey::height));
    const double bodyTop = s.deck->mapToScene(QPointF(0, 36)).y();

    for (double y : {bodyTop + 0.5, bodyTop + 4, bodyTop + 10, drawn.bottom() - 0.5, drawn.bottom() + 2})
        for (double x : {drawn.left() + 1, drawn.center().x(), drawn.right() - 1}) {
            mouse.press(QPointF(x, y));
            QVERIFY2(!s.scene.mouseGrabberItem(), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            mouse.release(QPointF(x, y));
        }
    QCOMPARE(log, QStringList {});
    QCOMPARE(commands.entries, QStringList {});

    // What shows of the key, from its top down to the body's edge, still answers.
    for (double y : {drawn.top() + 1, bodyTop - 0.5})
        mouse.click(QPointF(drawn.center().x(), y));
    QCOMPARE(log, (QStringList {"clunk", "clunk"}));
}

void CassetteTest::thumbWheel()
{
    Stage s;
    CommandLog commands(s.model);
    SceneMouse mouse(s.scene);
    ThumbWheel& wheel = s.deck->volume();
    const double y = ThumbWheel::height / 2;
    mouse.click(wheel.mapToScene(QPointF(75, y)));
    QCOMPARE(commands.entries, QStringList {"volume 50"});
    QVERIFY(!wheel.drag().has_value());
    QCOMPARE(wheel.shown(), 0.5); // the model already holds the new volume: no jump back

    commands.entries.clear();
    mouse.press(wheel.mapToScene(QPointF(140, y)));
    mouse.move(wheel.mapToScene(QPointF(190, y)));
    QCOMPARE(*wheel.drag(), 1.0);
    mouse.move(wheel.mapToScene(QPointF(-40, y)));
    mouse.release(wheel.mapToScene(QPointF(-40, y)));
    QCOMPARE(commands.entries.last(), QStringLiteral("volume 0"));
    QCOMPARE(commands.entries[1], QStringLiteral("volume 100"));

    wheel.setValue(0);
    QCOMPARE(wheel.markerX(), 2.0);
    QCOMPARE(wheel.ribShift(), -5.5);
    wheel.setValue(1);
    QCOMPARE(wheel.markerX(), 145.0);
    QCOMPARE(wheel.ribShift(), 0.0);
}

void CassetteTest::counter_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("62:05") << 62 * 60 + 5.0 << QStringList {"6", "2", ":", "0", "5"};
    QTest::newRow("100 min") << 6000.0 << QStringList {"9", "9", ":", "0", "0"};
}

void CassetteTest::counter()
{
    QFETCH(double, seconds);
    QFETCH(QStringList, cells);
    Stage s;
    Track t = s.model.track();
    t.time = seconds;
    t.duration = 7000;
    s.model.setTrack(t);
    QCOMPARE(s.deck->counter().cells(), cells);
}

void CassetteTest::reelsTurnWhilePlaying()
{
    Stage s;
    Reels& reels = s.deck->cassette().reels();
    Track t = s.model.track();
    t.time = 0;
    s.model.setTrack(t);
    QVERIFY(reels.spinning());
    QCOMPARE(reels.travelAt(100), 0.0);
    for (int i = 1; i <= 60; ++i)
        reels.travelAt(100 + i / 60.0);
    const double travel = s.deck->tapeSpin().angle;
    QVERIFY(std::abs(travel - 1600) < 1e-6);
    QVERIFY(std::abs(Reels::hubAngle(travel, 0, true) - 51.6) < 0.05);
    QVERIFY(std::abs(Reels::hubAngle(travel, 0, false) - 145.5) < 0.05);

    // Paused or not running: standing reels and no frame timer.
    s.card->setRunning(false);
    QVERIFY(!reels.spinning());
    QVERIFY(QTest::qWaitFor([] { return FrameDriver::shared().idle(); }, 1000));
    s.card->setRunning(true);
    QVERIFY(reels.spinning());
    CardStage::stage(s.model, QStringLiteral("paused"));
    QVERIFY(!reels.spinning());
    QVERIFY(QTest::qWaitFor([] { return FrameDriver::shared().idle(); }, 1000));
}

// While the tape plays only the hubs' spokes are drawn: the window and the counter's drums stay
// pictures. A wind's move draws the window once for its new packs, and the counter its digits.
void CassetteTest::framesDrawOnlyWhatMoves()
{
    Stage s;
    Reels& reels = s.deck->cassette().reels();
    s.picture();
    const int drawn = LayerCache::totalDraws();
    for (int i = 1; i <= 10; ++i) {
        s.clock.now += 1.0 / 60;
        s.picture();
    }
    QCOMPARE(LayerCache::totalDraws(), drawn);
    s.deck->cassette().setSpinning(false);
    for (int i = 1; i <= 5; ++i) {
        reels.setFrac(reels.frac() + 0.01);
        s.deck->counter().setSeconds(83 + 2 * i);
        s.picture();
        QCOMPARE(LayerCache::totalDraws(), drawn + i);
    }
}
