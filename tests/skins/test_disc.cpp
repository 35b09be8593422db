#include "test_disc.h"

#include "cardstage.h"
#include "platform/framedriver.h"
#include "player/playermodel.h"
#include "scenemouse.h"
#include "skinpictures.h"
#include "skins/discparts.h"
#include "skins/discplayer.h"
#include "skins/devicecard.h"
#include "skins/keys.h"
#include "skins/spinningdisc.h"
#include "skins/turnimage.h"
#include "skinstage.h"
#include "drawer/controls/layercache.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr double pi = std::numbers::pi;

// A disc player on a playing track (1:23 of 4:03, volume 70) with a cover, in its own scene.
struct Stage {
    PlayerModel model;
    QGraphicsScene scene;
    DiscPlayer* player;
    TestClock clock;
    explicit Stage(bool running = true, const QString& state = QStringLiteral("playing"), int finish = 0)
    {
        model.setSkin(Skin::disc, finish);
        CardStage::stage(model, state);
        player = new DiscPlayer(model, running);
        player->setClock([this] { return clock.now; });
        scene.addItem(player);
    }
    // A point on the disc, r from its centre at an angle (radians, clockwise from the right).
    static QPointF onDisc(double angle, double r = 70)
    {
        return DiscPlayer::windowCenter() + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
};

// Turns the disc by hand from one angle to another in steps of about 5°, 10 ms apart.
void turn(Stage& s, SceneMouse& mouse, double from, double to)
{
    mouse.press(Stage::onDisc(from));
    const int steps = std::max(1, int(std::abs(to - from) / (5 * pi / 180)));
    for (int i = 1; i <= steps; ++i) {
        s.clock.now += 0.01;
        mouse.move(Stage::onDisc(from + (to - from) * i / steps));
    }
}
} // namespace

void DiscTest::rendersEveryFinish()
{
    for (int finish = 0; finish < 4; ++finish) {
        Stage s(false, QStringLiteral("playing"), finish);
        s.player->spin().angle = 30;
        const QImage image = SkinPictures::render(*s.player, QSizeF(DiscPlayer::width, DiscPlayer::height), 2);
        SkinPictures::save(image, QStringLiteral("disc-%1").arg(finish));
        // The cover prints on the disc: orange-red just right of the label, not the pink placeholder.
        const QColor print = image.pixelColor(QPointF(DiscPlayer::windowCenter() + QPointF(0, -60)).toPoint() * 2);
        QVERIFY2(print.red() > print.blue() + 40, qPrintable(print.name()));
    }
}

void DiscTest::rendersPausedAndMidScratch()
{
    Stage paused(true, QStringLiteral("paused"));
    QVERIFY(!paused.player->disc().spinning());
    SkinPictures::save(SkinPictures::render(*paused.player, QSizeF(DiscPlayer::width, DiscPlayer::height), 2),
                       QStringLiteral("disc-paused"));

    Stage s;
    s.model.showArt(QImage(), QString()); // the pink print
    SceneMouse mouse(s.scene);
    QStringList log;
    SoundLog sounds(log);
    turn(s, mouse, 0, pi / 3);
    // Mid-scratch: the seek arrows show and the disc turns only by hand.
    QCOMPARE(s.player->display().status(), QStringLiteral("backward.forward"));
    QVERIFY(!s.player->disc().spinning());
    QVERIFY(s.model.scrubTime().has_value());
    SkinPictures::save(SkinPictures::render(*s.player, QSizeF(DiscPlayer::width, DiscPlayer::height), 2),
                       QStringLiteral("disc-scratch"));
    mouse.release(Stage::onDisc(pi / 3));
    QCOMPARE(s.player->display().status(), QStringLiteral("play.fill"));
    QVERIFY(s.player->disc().spinning());
}

void DiscTest::turnedPictureMatchesThePainter_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("offset");
    // Not 0°: QPainter snaps an unturned picture to whole pixels instead of resampling it.
    QTest::newRow("a little") << 7.5 << 1.0 << QPointF(20, 20);
    QTest::newRow("quarter") << 90.0 << 1.0 << QPointF(20, 20);
    QTest::newRow("back, between pixels") << -150.0 << 1.0 << QPointF(20.3, 19.6);
    QTest::newRow("enlarged") << 200.0 << 1.4 << QPointF(27.2, 26.7);
}

// A round picture with four coloured quarters (so a wrong turn or mirror shows) and a soft ring,
// turned about its centre by our loop and by QPainter, then a sheen screened over both.
void DiscTest::turnedPictureMatchesThePainter()
{
    QFETCH(double, angle);
    QFETCH(double, scale);
    QFETCH(QPointF, offset);
    QImage picture(28, 28, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF round(2, 2, 24, 24);
        const QColor quarters[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(quarters[i]);
            p.drawPie(round, i * 90 * 16, 90 * 16);
        }
        p.setPen(QPen(QColor(255, 255, 255, 140), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(round.adjusted(6, 6, -6, -6));
    }
    QTransform turn = QTransform::fromTranslate(-14, -14);
    turn *= QTransform().rotate(angle);
    turn *= QTransform::fromScale(scale, scale);
    turn *= QTransform::fromTranslate(offset.x(), offset.y());

    QImage sheen(56, 56, QImage::Format_ARGB32_Premultiplied);
    sheen.fill(Qt::transparent);
    {
        QPainter p(&sheen);
        p.fillRect(QRect(0, 0, 56, 30), QColor(60, 20, 90, 90));
    }
    QImage ours(56, 56, QImage::Format_ARGB32_Premultiplied);
    TurnImage::round(ours, picture, turn, &sheen);
    QImage painted(ours.size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    {
        QPainter p(&painted);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(turn);
        p.drawImage(0, 0, picture);
    }
    {
        QPainter p(&painted);
        p.setCompositionMode(QPainter::CompositionMode_Screen);
        p.drawImage(0, 0, sheen);
    }

    // Qt weighs its samples more coarsely: small differences at sharp edges, none elsewhere.
    int worst = 0;
    double total = 0;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = painted.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            worst = std::max(worst, d);
            total += d;
        }
    }
    const double mean = total / (ours.width() * ours.height());
    QVERIFY2(worst <= 16, qPrintable(QStringLiteral("worst %1").arg(worst)));
    QVERIFY2(mean < 1, qPrintable(QStringLiteral("mean %1").arg(mean)));
}

void DiscTest::pressAndReleaseSeeksInPlace()
{
    Stage s;
    CommandLog commands(s.model);
    QStringList log;
    SoundLog sounds(log);
    SceneMouse mouse(s.scene);
    mouse.press(Stage::onDisc(1));
    QVERIFY(s.model.scrubTime().has_value());
    mouse.release(Stage::onDisc(1));
    QCOMPARE(commands.entries, (QStringList {"toggle", "seek 83", "toggle"}));
    QVERIFY(!log.contains(QStringLiteral("drive")));
    QCOMPARE(s.player->spin().angle, 0.0);
    QCOMPARE(s.player->redraw(), 0);
    QVERIFY(s.model.track().playing);
}

void DiscTest::scratchSeeksTenSecondsPerTurn_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("seconds");
    QTest::newRow("quarter clockwise") << 0.0 << pi / 2 << 2.5;
    QTest::newRow("quarter anticlockwise") << pi / 2 << 0.0 << -2.5;
    // Across the left side the angle jumps from +π to −π: the short way, a small step.
    QTest::newRow("across the left side") << 170 * pi / 180 << 190 * pi / 180 << 20.0 / 360 * 10;
}

void DiscTest::scratchSeeksTenSecondsPerTurn()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, seconds);
    Stage s;
    CommandLog commands(s.model);
    QStringList log;
    SoundLog sounds(log);
    SceneMouse mouse(s.scene);
    turn(s, mouse, from, to);
    QVERIFY(std::abs(*s.model.scrubTime() - (83 + seconds)) < 1e-6);
    QVERIFY(std::abs(s.player->spin().angle - seconds * 36) < 1e-6);
    QVERIFY(s.player->redraw() > 0);
    mouse.release(Stage::onDisc(to));
    QCOMPARE(commands.entries.size(), 3);
    QCOMPARE(commands.entries[1].left(5), QStringLiteral("seek "));
    QVERIFY(std::abs(commands.entries[1].mid(5).toDouble() - (83 + seconds)) < 1e-3);
    QCOMPARE(log.first(), QStringLiteral("drive"));
    QCOMPARE(log.last(), QStringLiteral("stop drive"));
    QVERIFY(!log.contains(QStringLiteral("tick")));
}

void DiscTest::scratchWithoutScrubbingStillTurns()
{
    Stage s;
    Track ad = s.model.track();
    ad.ad = true;
    s.model.setTrack(ad);
    CommandLog commands(s.model);
    QStringList log;
    SoundLog sounds(log);
    SceneMouse mouse(s.scene);
    turn(s, mouse, 0, pi / 2);
    QVERIFY(!s.model.scrubTime().has_value());
    QVERIFY(std::abs(s.player->spin().angle - 90) < 1e-6);
    QVERIFY(log.contains(QStringLiteral("drive")));
    mouse.release(Stage::onDisc(pi / 2));
    QVERIFY(commands.entries.isEmpty());
    QCOMPARE(s.model.track().time, 83.0);
}

void DiscTest::scratchSpeedFollowsTheHand()
{
    Stage s;
    QStringList log;
    SoundLog sounds(log);
    SceneMouse mouse(s.scene);
    mouse.press(Stage::onDisc(0));
    s.clock.now += 0.05;
    mouse.move(Stage::onDisc(0.1)); // 0.1 rad in 50 ms: 2 rad/s
    mouse.move(Stage::onDisc(0.2)); // the same instant: dt counts as 1 ms
    mouse.release(Stage::onDisc(0.2));
    QCOMPARE(sounds.speeds.size(), 2);
    QVERIFY(std::abs(sounds.speeds[0] - 0.1 / 0.05 / 14) < 1e-9);
    QVERIFY(std::abs(sounds.speeds[1] - 0.1 / 0.001 / 14) < 1e-9);
}

void DiscTest::discTurnsWhilePlayingAndRunning()
{
    Stage s;
    SpinningDisc& disc = s.player->disc();
    QVERIFY(disc.spinning());
    QVERIFY(disc.turning().subscribed());
    // One second of frames at 60 Hz turns 150°; the first only notes the time.
    QCOMPARE(disc.angleAt(100), 0.0);
    for (int i = 1; i <= 60; ++i)
        disc.angleAt(100 + i / 60.0);
    QVERIFY(std::abs(s.player->spin().angle - 150) < 1e-9);
    // A stall counts 0.1 s.
    QVERIFY(std::abs(disc.angleAt(106) - 165) < 1e-9);
    // One render evaluates the timeline once.
    s.clock.now = 106.5;
    SkinPictures::render(*s.player, QSizeF(DiscPlayer::width, DiscPlayer::height), 1);
    QVERIFY(std::abs(s.player->spin().angle - 180) < 1e-9);
    // A repaint within the same frame (a key pressed over the disc) shows the same angle.
    s.clock.now = 106.505;
    SkinPictures::render(*s.player, QSizeF(DiscPlayer::width, DiscPlayer::height), 1);
    QVERIFY(std::abs(s.player->spin().angle - 180) < 1e-9);
    s.clock.now = 106.5 + Turning::interval;
    SkinPictures::render(*s.player, QSizeF(DiscPlayer::width, DiscPlayer::height), 1);
    QVERIFY(std::abs(s.player->spin().angle - 182.5) < 1e-9);

    // Not running: the disc stands, and no frame timer is alive.
    s.player->setRunning(false);
    QVERIFY(!disc.spinning());
    QVERIFY(QTest::qWaitFor([] { return FrameDriver::shared().idle(); }, 1000));
    const double still = s.player->spin().angle;
    s.clock.now = 110;
    SkinPictures::render(*s.player, QSizeF(DiscPlayer::width, DiscPlayer::height), 1);
    QCOMPARE(s.player->spin().angle, still);

    // Through the card host: a closed drawer keeps every timer off.
    PlayerModel model;
    model.setSkin(Skin::disc, 0);
    CardStage::stage(model, QStringLiteral("playing"));
    model.staticRender = false;
    DeviceCard card(model, false);
    QVERIFY(QTest::qWaitFor([] { return FrameDriver::shared().idle(); }, 1000));
    card.setRunning(true);
    QVERIFY(!FrameDriver::shared().idle());
    card.setRunning(false);
    QVERIFY(QTest::qWaitFor([] { return FrameDriver::shared().idle(); }, 1000));
}

void DiscTest::controls()
{
    Stage s;
    CommandLog commands(s.model);
    QStringList log;
    SoundLog sounds(log);
    int toggled = 0;
    s.model.onToggleList = [&] { ++toggled; };
    SceneMouse mouse(s.scene);
    auto centre = [](QGraphicsItem& item) { return item.sceneBoundingRect().center(); };

    mouse.click(DiscPlayer::windowCenter()); // the centre key lies over the disc
    QCOMPARE(commands.entries, QStringList {"toggle"});
    QVERIFY(!s.model.scrubTime().has_value());
    mouse.click(centre(s.player->likeKey()));
    mouse.click(centre(s.player->previousKey()));
    mouse.click(centre(s.player->nextKey()));
    QCOMPARE(commands.entries, (QStringList {"toggle", "like", "previous", "next"}));
    QCOMPARE(log, (QStringList {"soft tick", "soft tick", "soft tick", "soft tick"}));

    mouse.click(centre(s.player->display()));
    QCOMPARE(toggled, 1);
    QCOMPARE(log.size(), 4); // the display clicks silently
    // A press dragged across the display and let go on it is no tap.
    const QPointF left = s.player->display().sceneBoundingRect().center() - QPointF(40, 0);
    mouse.press(left);
    mouse.move(left + QPointF(60, 0));
    mouse.release(left + QPointF(60, 0));
    QCOMPARE(toggled, 1);
    // So is one let go as far off with no move between.
    mouse.press(left);
    mouse.release(left + QPointF(60, 0));
    QCOMPARE(toggled, 1);
    mouse.click(centre(s.player->listKey()));
    QCOMPARE(toggled, 2);
    QCOMPARE(log.size(), 5);
}

void DiscTest::volumeRoller_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("last");
    QTest::addColumn<int>("sent");
    QTest::newRow("up 200 from 80") << 80.0 << -200.0 << 100.0 << 20;
    QTest::newRow("down 50 from 5") << 5.0 << 50.0 << 0.0 << 20;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("a volume that is not a number") << nan << -200.0 << nan << 0;
}

void DiscTest::volumeRoller()
{
    QFETCH(double, from);
    QFETCH(double, dy);
    QFETCH(double, last);
    QFETCH(int, sent);
    Stage s;
    Track t = s.model.track();
    t.volume = from;
    s.model.setTrack(t);
    CommandLog commands(s.model);
    SceneMouse mouse(s.scene);
    VolumeDial& dial = s.player->volume();
    const QPointF at = dial.mapToScene(QPointF(3, VolumeDial::height / 2)); // where it sticks out of the body
    mouse.press(at);
    const int steps = 20;
    for (int i = 1; i <= steps; ++i)
        mouse.move(at + QPointF(0, dy * i / steps));
    mouse.release(at + QPointF(0, dy));
    QCOMPARE(commands.entries.size(), sent);
    double previous = from;
    for (const QString& entry : commands.entries) {
        const double v = entry.mid(7).toDouble();
        QVERIFY(dy < 0 ? v >= previous : v <= previous);
        QVERIFY(v >= 0 && v <= 100);
        previous = v;
    }
    QCOMPARE(previous, last);
    // The knurls creep 0.4 per step and jump back every 10.
    dial.setValue(80);
    QCOMPARE(dial.knurlShift(), -2.0);
    dial.setValue(87.5);
    QVERIFY(std::abs(dial.knurlShift() - 1.0) < 1e-9);
}

void DiscTest::volumeRollerTurnsOnlyWhereItShows_data()
{
    QTest::addColumn<QPointF>("at"); // on the roller, in its own coordinates
    QTest::addColumn<bool>("turns");
    QTest::newRow("sticking out, high") << QPointF(2, 10) << true;
    QTest::newRow("sticking out, low") << QPointF(7, 55) << true;
    QTest::newRow("under the face, high") << QPointF(12, 10) << false;
    QTest::newRow("under the face, middle") << QPointF(12, 31) << false;
    QTest::newRow("under the side slab") << QPointF(10.5, 55) << false;
}

// The roller lies behind the body: a drag that starts on the body turns nothing.
void DiscTest::volumeRollerTurnsOnlyWhereItShows()
{
    QFETCH(QPointF, at);
    QFETCH(bool, turns);
    Stage s;
    CommandLog commands(s.model);
    SceneMouse mouse(s.scene);
    const QPointF start = s.player->volume().mapToScene(at);
    mouse.press(start);
    QCOMPARE(s.scene.mouseGrabberItem() == &s.player->volume(), turns);
    for (int dy = 2; dy <= 20; dy += 2)
        mouse.move(start - QPointF(0, dy));
    mouse.release(start - QPointF(0, 20));
    QCOMPARE(commands.entries.isEmpty(), !turns);
}

void DiscTest::metre_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("bars");
    QTest::newRow("9.99") << 9.99 << 0;
    QTest::newRow("10") << 10.0 << 1;
    QTest::newRow("89.9") << 89.9 << 4;
    QTest::newRow("90") << 90.0 << 5;
    QTest::newRow("100") << 100.0 << 5;
}

void DiscTest::metre()
{
    QFETCH(double, volume);
    QFETCH(int, bars);
    QCOMPARE(DiscLCD::litBars(volume), bars);
}

// A scratch's frames turn the disc and move the display's progress line; the display's lit row
// is drawn again only when the second it shows changes.
void DiscTest::scratchFramesDrawTheDisplayPerSecond()
{
    Stage s;
    SceneMouse mouse(s.scene);
    const auto render = [&s] { return SkinPictures::render(*s.player, QSizeF(DiscPlayer::width, DiscPlayer::height), 2); };
    mouse.press(Stage::onDisc(0));
    render();
    const int drawn = LayerCache::totalDraws();
    const auto second = [&s] { return std::floor(*s.model.scrubTime()); };
    QSet<double> shown {second()};
    // A quarter turn in 2° steps: 2.5 s of track, so the clock shows three or four seconds.
    for (int i = 1; i <= 45; ++i) {
        s.clock.now += 0.01;
        mouse.move(Stage::onDisc(i * 2 * pi / 180));
        render();
        shown.insert(second());
    }
    mouse.release(Stage::onDisc(pi / 2));
    QVERIFY2(shown.size() >= 3, qPrintable(QString::number(shown.size())));
    QCOMPARE(LayerCache::totalDraws() - drawn, shown.size() - 1);
}
