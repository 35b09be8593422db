/*
 * Drives round, piano and well keys inside short-lived graphics scenes and checks their sound,
 * action, shape, latch and look. Behaviour tests click through SceneMouse and, where order
 * matters, let the sound and the action write to one string list, so a single comparison covers
 * both. Picture tests render a key to an image and read pixels or draw counts back, waiting for
 * the springs where a press is involved. A scene owns the keys added to it, so the plain pointers
 * here are good only while that scene lives.
 */
#include "test_keys.h"

#include "scenemouse.h"
#include "skinpictures.h"
#include "skins/keys.h"
#include "skins/primitives.h"
#include "sound/sfx.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QtTest>
#include <array>
#include <cmath>

using namespace SkinPictures;

namespace {
Finish digitalBlue()
{
    return Skin(Skin::digital).finishes().first();
}

Finish clearPurple()
{
    return Skin(Skin::disc).finishes()[2];
}

void settle()
{
    QTest::qWait(450); // the key springs come to rest
}

// The mean of each colour component over a disc of the picture, in 0 … 255.
std::array<double, 3> meanOver(const QImage& image, const QPointF& centre, double radius)
{
    std::array<double, 3> sum {};
    int n = 0;
    for (int y = int(centre.y() - radius); y <= int(centre.y() + radius); ++y)
        for (int x = int(centre.x() - radius); x <= int(centre.x() + radius); ++x) {
            // Measures from the pixel's centre, hence the 0.5. The disc must lie inside the
            // picture and cover at least one pixel centre, or the mean below would divide by zero.
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) > radius)
                continue;
            const QColor c = image.pixelColor(x, y);
            sum[0] += c.red();
            sum[1] += c.green();
            sum[2] += c.blue();
            ++n;
        }
    for (double& s : sum)
        s /= n;
    return sum;
}
} // namespace

void KeysTest::soundBeforeActionReleaseOutsideNothing()
{
    // Sounds and actions share this list, so comparing it with sound then action also proves the
    // order.
    QStringList log;
    SoundLog sounds(log);
    QGraphicsScene scene;
    auto* round = new RoundKey(digitalBlue(), 46, KeyLabels::symbol(QStringLiteral("heart"), 15));
    auto* piano = new PianoKey(QStringLiteral("play.fill"), false);
    auto* well = new WellKey(clearPurple(), 34, true, KeyLabels::symbol(QStringLiteral("forward.fill"), 12));
    struct Case {
        PressButton* key;
        QString sound;
    };
    const QList<Case> cases{{round, "soft tick"}, {piano, "clunk"}, {well, "soft tick"}};
    double x = 0;
    for (const Case& c : cases) {
        scene.addItem(c.key);
        c.key->setPos(x, 0);
        // Puts the keys at 0, 120 and 240, far enough apart that a click meant for one does not
        // land on its neighbour.
        x += 120;
        c.key->action = [&log] { log.append(QStringLiteral("action")); };
    }
    SceneMouse mouse(scene);
    for (const Case& c : cases) {
        log.clear();
        const QPointF middle = c.key->mapToScene(c.key->shape().boundingRect().center());
        mouse.click(middle);
        QCOMPARE(log, QStringList({c.sound, QStringLiteral("action")}));
        // Pressed on the key, released off it: no sound, no action.
        log.clear();
        mouse.press(middle);
        mouse.move(middle + QPointF(0, 80));
        mouse.release(middle + QPointF(0, 80));
        QVERIFY(log.isEmpty());
        // A round key's corner is outside its circle.
        if (c.key == round) {
            // The circle has radius 23 about (23, 23); the point (2, 2) is about 29.7 from that
            // centre, though still inside the bounding square.
            mouse.click(round->mapToScene(QPointF(2, 2)));
            QVERIFY(log.isEmpty());
        }
    }
}

void KeysTest::soundsOffActionsStillRun()
{
    SFX::shared().setEnabled(false);
    QGraphicsScene scene;
    int runs = 0;
    auto* key = new RoundKey(digitalBlue(), 66, KeyLabels::symbol(QStringLiteral("play.fill"), 13));
    auto* piano = new PianoKey(QStringLiteral("stop.fill"), false, true);
    scene.addItem(key);
    scene.addItem(piano);
    piano->setPos(100, 0);
    key->action = piano->action = [&runs] { ++runs; };
    SceneMouse mouse(scene);
    // The 66-point round key sits at the origin, so (33, 33) is its middle; (130, 20) is (30, 20)
    // within the piano key placed at x = 100.
    mouse.click(QPointF(33, 33));
    mouse.click(QPointF(130, 20));
    QCOMPARE(runs, 2);
    QVERIFY(!SFX::shared().running());
    // The switch belongs to one shared object, so it is turned back on for the tests that run
    // after this one.
    SFX::shared().setEnabled(true);
}

void KeysTest::latchedPianoKeyStaysDown()
{
    QStringList log;
    SoundLog sounds(log);
    QGraphicsScene scene;
    auto* key = new PianoKey(QStringLiteral("play.fill"), true);
    scene.addItem(key);
    int runs = 0;
    key->action = [&runs] { ++runs; };
    QCOMPARE(key->style().offset(), KeyStyle::sink); // a key made latched starts down
    SceneMouse mouse(scene);
    // The key is already down, yet a click must still sound and run the action once.
    mouse.click(QPointF(26, 20));
    QCOMPARE(runs, 1);
    QCOMPARE(log, QStringList{QStringLiteral("clunk")});
    QTest::qWait(100); // the press sank no further and let go
    QTRY_COMPARE(key->style().offset(), KeyStyle::sink); // still latched after the press
    key->setLatched(false);
    // QTRY_COMPARE keeps polling while the event loop runs, which gives the key time to rise.
    QTRY_COMPARE(key->style().offset(), 0.0);
}

void KeysTest::candyWellKeyCapIsOpaque()
{
    // The same cap over two different grounds: an opaque cap hides the ground entirely.
    const auto capOver = [](const QColor& ground) {
        QGraphicsScene scene;
        auto* key = new WellKey(clearPurple(), 34, false, {});
        scene.addItem(key);
        return render(*key, QSizeF(34, 34), 2, ground);
    };
    const QImage red = capOver(Qt::red);
    const QImage blue = capOver(Qt::blue);
    // At scale 2 these pixels are the points (17, 17), (10, 15), (23, 20) and (17, 6), all within
    // 11 points of the cap's centre and so clear of its edge. Even one step of difference means
    // that the ground shows through.
    for (QPoint p : {QPoint(34, 34), QPoint(20, 30), QPoint(46, 40), QPoint(34, 12)})
        QVERIFY2(distance(red.pixelColor(p), blue.pixelColor(p)) == 0, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
}

void KeysTest::inkDecidesTheLabel()
{
    QVERIFY(WellKey::lightInk(Qt::white));
    QVERIFY(WellKey::lightInk(Colours::grey(0.88)));
    QVERIFY(!WellKey::lightInk(rgb(70, 72, 82)));
    QVERIFY(!WellKey::lightInk(QColor())); // an ink that cannot be read counts as dark
}

// Held down, a well key's cap is 0.08 less bright: each component 20 of 255 lower wherever it
// can go that far, where a veil of black 0.08 would take away only 8 % of it.
void KeysTest::pressedWellKeyLosesBrightness()
{
    const Finish gunmetal = Skin(Skin::disc).finishes()[1];
    const double scale = 4;
    const auto capMean = [&](bool pressed) {
        QGraphicsScene scene;
        auto* key = new WellKey(gunmetal, 34, false, {});
        scene.addItem(key);
        if (pressed)
            holdDown(scene, *key);
        // The scale and drop read below change while the springs move, so they are read only once
        // the key is at rest.
        settle();
        // The middle of the cap, where the press has shrunk and lowered it.
        const double s = key->wellPress().scale();
        // Follows the cap as it sinks and shrinks, so both pictures are averaged over the same
        // part of it. With no drop and a scale of 1 this is pixel (68, 68) with a radius of 40
        // pixels.
        const QPointF centre = (QPointF(17, 17) + QPointF(0, key->wellPress().drop())) * scale;
        return meanOver(render(*key, QSizeF(34, 34), scale), centre, 10 * s * scale);
    };
    const std::array<double, 3> rest = capMean(false);
    const std::array<double, 3> held = capMean(true);
    for (int i = 0; i < 3; ++i) {
        // The press takes off 20.4, so a component starting above 40 cannot be cut short at zero
        // and spoil the comparison.
        QVERIFY2(rest[i] > 40, qPrintable(QString::number(rest[i])));
        // A component of 100 at rest must come out near 79.6; a black veil of 0.08 would leave 92
        // and fail.
        QVERIFY2(std::abs(held[i] - (rest[i] - 0.08 * 255)) < 3,
                 qPrintable(QStringLiteral("%1 at rest, %2 held").arg(rest[i]).arg(held[i])));
    }
}

void KeysTest::pressFramesDrawTheKeyOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("round key") << "round";
    QTest::newRow("well key") << "well";
    QTest::newRow("centre key, no well") << "bare";
}

// The frames of a press and its release move, scale and darken the key drawn at rest: one
// drawing however many frames the springs take.
void KeysTest::pressFramesDrawTheKeyOnce()
{
    QFETCH(QString, kind);
    QStringList sounds;
    SoundLog log(sounds);
    QGraphicsScene scene;
    PressButton* key = nullptr;
    // The two key classes report their draw count and motion differently; these wrappers let one
    // test body serve both.
    std::function<int()> draws;
    std::function<bool()> between;
    if (kind == QLatin1String("round")) {
        auto* round = new RoundKey(digitalBlue(), 46, KeyLabels::symbol(QStringLiteral("play.fill"), 13));
        draws = [round] { return round->pressDraws(); };
        between = [round] { return round->scale() != 1 && round->scale() != PressStyle::pressedScale; };
        key = round;
    } else {
        auto* well = new WellKey(clearPurple(), kind == QLatin1String("well") ? 34 : 46, kind == QLatin1String("well"),
                                 KeyLabels::symbol(QStringLiteral("play.fill"), 15));
        draws = [well] { return well->pressDraws(); };
        between = [well] { return well->wellPress().moving(); };
        key = well;
    }
    scene.addItem(key);
    // The scene over where the key rests, as a view shows it.
    const QRectF area = key->boundingRect();
    QImage image((area.size() * 2.8).toSize(), QImage::Format_ARGB32_Premultiplied);
    const auto frame = [&] {
        image.fill(Qt::darkGray);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        scene.render(&p, QRectF(image.rect()), area);
    };
    // Draws the key at rest before the press, so the single drawing allowed by the final check is
    // already spent when the springs start.
    frame();
    int moving = 0;
    const auto frames = [&] {
        // Forty waits of 10 ms give the springs at least 400 ms for each half of the press.
        for (int i = 0; i < 40; ++i) {
            frame();
            // The counter goes up only on frames caught between rest and fully pressed; the third
            // of them is saved as a sample picture.
            if (between() && moving++ == 2)
                save(image, QStringLiteral("press-%1").arg(kind));
            QTest::qWait(10);
        }
    };
    holdDown(scene, *key);
    frames();
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    release.setPos(key->shape().boundingRect().center());
    scene.sendEvent(key, &release);
    frames();
    // Without enough frames caught in motion, a draw count of one would prove nothing about the
    // springs.
    QVERIFY2(moving > 4, qPrintable(QString::number(moving)));
    QCOMPARE(draws(), 1);
}

// Makes a picture to look at: the first row at rest, the second held down, the third with its
// narrow piano key latched. The only check is that a picture came out.
void KeysTest::sheet()
{
    QGraphicsScene scene;
    scene.setBackgroundBrush(QColor(150, 154, 164));
    // The rows index this joined list up to 6, so the two skins together must offer at least seven
    // finishes.
    const QList<Finish> finishes = Skin(Skin::digital).finishes() + Skin(Skin::disc).finishes();
    QList<PressButton*> pressed;
    QList<PianoKey*> latched;
    for (int row = 0; row < 3; ++row) {
        const double y = 20 + row * 80;
        auto* round = new RoundKey(finishes[row], 46, KeyLabels::symbol(QStringLiteral("heart.fill"), 15, Glyphs::Weight::bold));
        round->setPos(20, y);
        auto* centre = new RoundKey(finishes[row + 1], 66,
                                    KeyLabels::symbols({QStringLiteral("play.fill"), QStringLiteral("pause.fill")}, 13,
                                                       Glyphs::Weight::bold, 1));
        centre->setPos(80, y - 10);
        auto* piano = new PianoKey(QStringLiteral("play.fill"), row == 2);
        piano->setPos(170, y);
        auto* wide = new PianoKey(QStringLiteral("pause.fill"), false, true);
        wide->setPos(230, y);
        auto* well = new WellKey(finishes[4 + row], 34, true, KeyLabels::symbol(QStringLiteral("forward.fill"), 12, Glyphs::Weight::bold));
        well->setPos(320, y);
        auto* bare = new WellKey(finishes[4 + row], 34, false, KeyLabels::symbol(QStringLiteral("backward.fill"), 12, Glyphs::Weight::bold));
        bare->setPos(380, y + 4);
        auto* candy = new WellKey(finishes[6], 44, true, KeyLabels::symbol(QStringLiteral("play.fill"), 14, Glyphs::Weight::bold));
        candy->setPos(430, y - 6);
        // The element type is spelled out because the pointers have different classes, from which
        // a bare braced list could not deduce one.
        for (PressButton* k : std::initializer_list<PressButton*>{round, centre, piano, wide, well, bare, candy}) {
            scene.addItem(k);
            if (row == 1)
                pressed.append(k);
        }
        if (row == 2)
            latched.append(piano);
    }
    // Held down together.
    for (PressButton* k : pressed)
        holdDown(scene, *k);
    settle();
    // With neither pen nor brush it paints nothing itself; it only gives render an item as large
    // as the whole sheet.
    QGraphicsRectItem frame(0, 0, 520, 260);
    frame.setPen(Qt::NoPen);
    scene.addItem(&frame);
    const QImage image = render(frame, QSizeF(520, 260), 2, QColor(150, 154, 164));
    // Hands the stack item back from the scene, which would otherwise still count it among the
    // items it owns.
    scene.removeItem(&frame);
    save(image, "keys-sheet");
    QVERIFY(!image.isNull());
}
