#include "test_controls.h"

#include "drawer/controls/equalizerbars.h"
#include "drawer/controls/glyphs.h"
#include "drawer/controls/iconbutton.h"
#include "drawer/controls/marquee.h"
#include "drawer/controls/scrubber.h"
#include "drawer/controls/slim.h"
#include "drawer/controls/uifont.h"
#include "fetched.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QtTest>

namespace {
// Sends a scene mouse event straight to an item, at a point in its own coordinates.
void mouse(QGraphicsScene& scene, QGraphicsItem* item, QEvent::Type type, QPointF pos)
{
    QGraphicsSceneMouseEvent event(type);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setPos(pos);
    event.setScenePos(item->mapToScene(pos));
    event.setButtonDownPos(Qt::LeftButton, pos);
    event.setAccepted(true);
    scene.sendEvent(item, &event);
}
} // namespace

void ControlsTest::scrubberDragPreviewsThenSeeksOnce_data()
{
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<double>("seek");
    QTest::newRow("click") << QList<double>{50} << 50.0;
    QTest::newRow("drag") << QList<double>{10, 120, 150} << 150.0;
    QTest::newRow("past the start") << QList<double>{40, -30} << 0.0;
    QTest::newRow("past the end") << QList<double>{40, 300} << 200.0;
}

void ControlsTest::scrubberDragPreviewsThenSeeksOnce()
{
    QFETCH(QList<double>, xs);
    QGraphicsScene scene;
    auto* s = new Scrubber(200);
    scene.addItem(s);
    s->setDuration(200);
    s->setTime(20);
    QList<double> seeks;
    s->onSeek = [&](double t) { seeks.append(t); };
    mouse(scene, s, QEvent::GraphicsSceneMousePress, {xs.first(), 6});
    for (double x : xs.mid(1))
        mouse(scene, s, QEvent::GraphicsSceneMouseMove, {x, 6});
    QCOMPARE(s->shownTime(), fetched<double>("seek"));
    QCOMPARE(s->barHeight(), 9.0);
    QVERIFY(seeks.isEmpty());
    mouse(scene, s, QEvent::GraphicsSceneMouseRelease, {xs.last(), 6});
    QCOMPARE(seeks, QList<double>{fetched<double>("seek")});
    QCOMPARE(s->shownTime(), 20.0); // the playback position takes over again
    QCOMPARE(s->barHeight(), 5.0);
}

void ControlsTest::scrubberWithoutLengthOrDisabledIgnoresDrags()
{
    QGraphicsScene scene;
    auto* s = new Scrubber(200);
    scene.addItem(s);
    int seeks = 0;
    s->onSeek = [&](double) { ++seeks; };
    mouse(scene, s, QEvent::GraphicsSceneMousePress, {50, 6});
    mouse(scene, s, QEvent::GraphicsSceneMouseRelease, {80, 6});
    QCOMPARE(seeks, 0);
    QCOMPARE(s->fraction(), 0.0);

    QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
    scene.sendEvent(s, &enter);
    QCOMPARE(s->barHeight(), 7.0); // hover still raises an enabled bar
    s->setEnabled(false);
    QCOMPARE(s->barHeight(), 5.0);
    s->setDuration(100);
    scene.sendEvent(s, &enter);
    QCOMPARE(s->barHeight(), 5.0);
}

void ControlsTest::scrubberLabels_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QString>("elapsed");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<double>("fraction");
    QTest::newRow("nothing") << 0.0 << 0.0 << "0:00" << QString::fromUtf8("\u22120:00") << 0.0;
    QTest::newRow("middle") << 83.0 << 243.0 << "1:23" << QString::fromUtf8("\u22122:40") << 83.0 / 243;
    QTest::newRow("beyond the end") << 300.0 << 243.0 << "5:00" << QString::fromUtf8("\u22120:00") << 1.0;
}

void ControlsTest::scrubberLabels()
{
    Scrubber s(200);
    s.setTime(fetched<double>("time"));
    s.setDuration(fetched<double>("duration"));
    QCOMPARE(s.elapsedText(), fetched<QString>("elapsed"));
    QCOMPARE(s.remainingText(), fetched<QString>("remaining"));
    QCOMPARE(s.fraction(), fetched<double>("fraction"));
}

void ControlsTest::slimReportsEveryMoveClamped()
{
    QGraphicsScene scene;
    auto* slim = new Slim(100);
    scene.addItem(slim);
    slim->setValue(1.7);
    QCOMPARE(slim->shownValue(), 1.0);
    QList<double> values;
    slim->onChange = [&](double v) { values.append(v); };
    mouse(scene, slim, QEvent::GraphicsSceneMousePress, {0, 8});
    QCOMPARE(slim->barHeight(), 7.0);
    for (double x : {25.0, 50.0, 100.0, 140.0})
        mouse(scene, slim, QEvent::GraphicsSceneMouseMove, {x, 8});
    mouse(scene, slim, QEvent::GraphicsSceneMouseRelease, {140, 8});
    QCOMPARE(values, (QList<double>{0, 0.25, 0.5, 1, 1}));
    QCOMPARE(slim->barHeight(), 4.0);
}

void ControlsTest::marqueeOffset_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("offset");
    // A 200-point text in a 150-point strip: distance 240, period 10.5 s.
    QTest::newRow("start") << 0.0 << 0.0;
    QTest::newRow("still resting") << 2.4 << 0.0;
    QTest::newRow("moving") << 6.5 << 120.0;
    QTest::newRow("next pass") << 10.5 << 0.0;
    QTest::newRow("negative") << -3.0 << 0.0;
}

void ControlsTest::marqueeOffset()
{
    QVERIFY(std::abs(Marquee::offset(fetched<double>("t"), 240) - fetched<double>("offset")) < 1e-9);
}

void ControlsTest::marqueeScrollsOnlyWhenRunningAndTooWide()
{
    const QFont font = uiFont(18);
    Marquee m(QStringLiteral("A title long enough not to fit in a narrow strip"), font, Qt::white, 23, false);
    m.setWidth(m.textWidth() - 10);
    QVERIFY(!m.scrolls());
    m.setRunning(true);
    QVERIFY(m.scrolls());
    m.setWidth(m.textWidth() - 1); // at most one point too wide: static
    QVERIFY(!m.scrolls());
    m.setText(QString());
    QCOMPARE(m.textWidth(), 0.0);
    QVERIFY(!m.scrolls());
}

void ControlsTest::equalizerStillHeights()
{
    const auto h = EqualizerBars::heights(EqualizerBars::stillTime);
    QVERIFY(std::abs(h[0] - 16.4) < 0.05);
    QVERIFY(std::abs(h[1] - 8.3) < 0.05);
    QVERIFY(std::abs(h[2] - 8.7) < 0.05);
    for (double t = 0; t < 50; t += 0.37)
        for (double v : EqualizerBars::heights(t))
            QVERIFY(v >= 7 && v <= 18);
}

void ControlsTest::pressStyleShrinksAndSpringsBack()
{
    QGraphicsScene scene;
    auto* button = new IconButton(QStringLiteral("heart"), 17);
    scene.addItem(button);
    int clicks = 0;
    button->action = [&] { ++clicks; };
    const QPointF c = button->boundingRect().center();
    mouse(scene, button, QEvent::GraphicsSceneMousePress, c);
    QVERIFY(QTest::qWaitFor([&] { return std::abs(button->scale() - PressStyle::pressedScale) < 0.005; }, 5000));
    mouse(scene, button, QEvent::GraphicsSceneMouseRelease, c);
    QCOMPARE(clicks, 1);
    QVERIFY(QTest::qWaitFor([&] { return std::abs(button->scale() - 1) < 0.005; }, 5000));
    // Released away from the button: no action.
    mouse(scene, button, QEvent::GraphicsSceneMousePress, c);
    mouse(scene, button, QEvent::GraphicsSceneMouseRelease, c + QPointF(100, 0));
    QCOMPARE(clicks, 1);
}

void ControlsTest::glyphsExistForEveryName()
{
    for (const char* name : {"chevron.compact.left", "chevron.compact.right", "heart", "heart.fill", "backward.fill",
                             "forward.fill", "play.fill", "pause.fill", "person.crop.circle.fill",
                             "person.crop.circle.badge.questionmark", "music.note", "music.note.list", "speaker.fill",
                             "speaker.wave.3.fill", "arrow.up.left.and.arrow.down.right"}) {
        const QPainterPath p = Glyphs::path(QString::fromLatin1(name), 20);
        QVERIFY2(!p.isEmpty(), name);
        QVERIFY2(p.boundingRect().width() <= 22 && p.boundingRect().height() <= 22, name);
    }
    QVERIFY(Glyphs::path(QStringLiteral("no.such.symbol"), 20).isEmpty());
}
