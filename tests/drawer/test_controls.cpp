#include "test_controls.h"

#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/backdrop.h"
#include "drawer/controls/equalizerbars.h"
#include "drawer/controls/glyphs.h"
#include "drawer/controls/iconbutton.h"
#include "drawer/controls/inbands.h"
#include "drawer/controls/afterframe.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/marquee.h"
#include "drawer/controls/picturememory.h"
#include "drawer/controls/pixelmix.h"
#include "drawer/controls/scrubber.h"
#include "drawer/controls/shadow.h"
#include "drawer/controls/slim.h"
#include "drawer/controls/fonttable.h"
#include "fetched.h"
#include "player/playermodel.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QElapsedTimer>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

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

// An antialiased picture with soft edges and text, the kind of still layer cards cache.
void drawSample(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.5));
    p.setBrush(QColor(200, 60, 30, 180));
    p.drawRoundedRect(QRectF(3.3, 4.6, 50, 30), 9, 9);
    FontTable::font(11).draw(p, QPointF(8, 26), QStringLiteral("Ag"));
}

QImage renderSample(const QTransform& world, double ratio, LayerCache* cache)
{
    QImage image(QSize(90, 80) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(40, 44, 52));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.setTransform(world);
    if (cache)
        cache->paint(p, QRectF(0, 0, 60, 40), LayerCache::key(1), drawSample);
    else
        drawSample(p);
    return image;
}

int largestChannelDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int((pa[x] >> shift) & 0xff) - int((pb[x] >> shift) & 0xff)));
    }
    return worst;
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

void ControlsTest::scrubberHoverIsTheBarOnly()
{
    QGraphicsScene scene;
    auto* s = new Scrubber(200);
    scene.addItem(s);
    s->setDuration(100);
    const auto hover = [&](QEvent::Type type, QPointF pos) {
        QGraphicsSceneHoverEvent event(type);
        event.setPos(pos);
        scene.sendEvent(s, &event);
        return s->barHeight();
    };
    QCOMPARE(hover(QEvent::GraphicsSceneHoverEnter, {50, 24}), 5.0); // in over the time labels
    QCOMPARE(hover(QEvent::GraphicsSceneHoverMove, {50, 6}), 7.0);
    QCOMPARE(hover(QEvent::GraphicsSceneHoverMove, {50, 20}), 5.0);
    QCOMPARE(hover(QEvent::GraphicsSceneHoverMove, {60, 4}), 7.0);
    QCOMPARE(hover(QEvent::GraphicsSceneHoverLeave, {60, -2}), 5.0);
}

void ControlsTest::symbolChangeIsAReplacement()
{
    const auto picture = [](IconButton& button) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        button.paint(&painter, nullptr, nullptr);
        return image;
    };
    IconButton filled(QStringLiteral("heart.fill"), 17);
    const QImage end = picture(filled);

    IconButton like(QStringLiteral("heart"), 17);
    like.setSymbol(QStringLiteral("heart.fill"));
    QCOMPARE(like.symbol(), QStringLiteral("heart.fill"));
    QVERIFY(picture(like) != end); // the old heart still fades out
    QVERIFY(QTest::qWaitFor([&] { return picture(like) == end; }, 3000));

    IconButton still(QStringLiteral("heart"), 17);
    still.setSymbol(QStringLiteral("heart.fill"), false);
    QCOMPARE(picture(still), end);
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
    const FontTable::Font font = FontTable::font(18);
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

namespace {
QImage marqueePicture(Marquee& m)
{
    QImage image(m.boundingRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    m.paint(&p, nullptr, nullptr);
    return image;
}
} // namespace

// A new text and a running switch start the cycle again (back at rest, offset 0); an unchanged text
// or a new width keep it going. All marquees start together so one wait past the rest serves them all.
void ControlsTest::marqueeRestartsOnTextOrRunning()
{
    const FontTable::Font font = FontTable::font(18);
    const QString title = QStringLiteral("A title long enough not to fit in a narrow strip");
    const QString other = QStringLiteral("Another title that is also far too wide for it");
    const double width = 150;
    struct Case {
        const char* name;
        std::function<void(Marquee&)> change;
        QString text; // shown afterwards
        double width;
        bool restarts;
    };
    const QList<Case> cases = {
        {"new text", [&](Marquee& m) { m.setText(other); }, other, width, true},
        {"same text", [&](Marquee& m) { m.setText(title); }, title, width, false},
        {"running off and on", [](Marquee& m) { m.setRunning(false); m.setRunning(true); }, title, width, true},
        {"new width", [](Marquee& m) { m.setWidth(140); }, title, 140, false},
    };
    std::vector<std::unique_ptr<Marquee>> marquees;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        marquees.push_back(std::make_unique<Marquee>(title, font, Qt::white, 23, true));
        marquees.back()->setWidth(width);
        QVERIFY(marquees.back()->scrolls());
    }
    // Past the rest every one has moved off its first picture.
    const QImage resting = marqueePicture(*marquees.front());
    QVERIFY(QTest::qWaitFor([&] { return marqueePicture(*marquees.front()) != resting; }, 6000));

    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        c.change(*marquees[i]);
        Marquee fresh(c.text, font, Qt::white, 23, true); // at rest for the next 2.5 s
        fresh.setWidth(c.width);
        QVERIFY2((marqueePicture(*marquees[i]) == marqueePicture(fresh)) == c.restarts, c.name);
    }
}

namespace {
// The marquee under a card scale on a surface of a pixel density, white on black.
QImage marqueeAt(Marquee& m, const QTransform& world, double ratio)
{
    const QRectF area = world.mapRect(m.boundingRect());
    QImage image(QSizeF((area.right() + 1) * ratio, (area.bottom() + 1) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.setTransform(world);
    m.paint(&p, nullptr, nullptr);
    return image;
}

// Edge energy per unit of ink: a stretched, blurred line of text scores well below a sharp one
// of any glyphs.
double sharpness(const QImage& image, const QRect& area)
{
    double edges = 0;
    double ink = 0;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const int v = qRed(image.pixel(x, y));
            const int dx = qRed(image.pixel(x + 1, y)) - v;
            const int dy = qRed(image.pixel(x, y + 1)) - v;
            edges += dx * dx + dy * dy;
            ink += v;
        }
    return edges / ink;
}
} // namespace

// The scrolling form is drawn at the device's own resolution, like the still form: at rest it
// matches the still line pixel for pixel, and while it moves it stays as sharp. Its frames move
// pictures of the line, drawn once for each quarter-pixel phase at most, under one mask of the fades.
void ControlsTest::marqueeScrollsAsSharpAsItRests()
{
    const FontTable::Font font = FontTable::font(18, QFont::DemiBold);
    const QString title = QStringLiteral("A title long enough not to fit in a narrow strip, and more words");
    const double width = 150;
    struct Case {
        const char* name;
        QTransform world;
        double ratio;
    };
    const QList<Case> cases = {
        {"density 2", QTransform::fromTranslate(3, 2), 2},
        {"card scale 1.4 at half pixels", QTransform(1.4, 0, 0, 1.4, 2.5, 1.25), 1},
        {"card scale 1.4, density 2", QTransform(1.4, 0, 0, 1.4, 2.3, 1.1), 2},
    };
    std::vector<std::unique_ptr<Marquee>> scrolling;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        scrolling.push_back(std::make_unique<Marquee>(title, font, Qt::white, 23, true));
        scrolling.back()->setWidth(width);
        QVERIFY(scrolling.back()->scrolls());
    }
    // Between the fade-in and the ellipsis of the still form, in device pixels.
    const auto middle = [&](const Case& c) {
        const QRectF strip(Marquee::fadeIn + 1, 0, width / 2, 23);
        return QTransform(c.world * QTransform::fromScale(c.ratio, c.ratio)).mapRect(strip).toAlignedRect().adjusted(1, 0, -1, -1);
    };
    QList<double> still;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Marquee resting(title, font, Qt::white, 23, false);
        resting.setWidth(width);
        const QImage stillImage = marqueeAt(resting, c.world, c.ratio);
        const QImage atRest = marqueeAt(*scrolling[i], c.world, c.ratio); // offset 0 for the first 2.5 s
        const QRect area = middle(c);
        const int difference = largestChannelDifference(stillImage.copy(area), atRest.copy(area));
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name)).arg(difference)));
        still.append(sharpness(stillImage, area));
    }
    const QImage first = marqueeAt(*scrolling.front(), cases.front().world, cases.front().ratio);
    QVERIFY(QTest::qWaitFor([&] { return marqueeAt(*scrolling.front(), cases.front().world, cases.front().ratio) != first; }, 6000));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const double moving = sharpness(marqueeAt(*scrolling[i], c.world, c.ratio), middle(c));
        QVERIFY2(moving > 0.85 * still[i], qPrintable(QStringLiteral("%1: %2 against %3").arg(QLatin1String(c.name)).arg(moving).arg(still[i])));
    }
    for (int frame = 0; frame < 20; ++frame) {
        for (qsizetype i = 0; i < cases.size(); ++i)
            marqueeAt(*scrolling[i], cases[i].world, cases[i].ratio);
        QTest::qWait(17);
    }
    for (const auto& m : scrolling) {
        QVERIFY2(m->lineDraws() <= 4, qPrintable(QString::number(m->lineDraws())));
        QCOMPARE(m->fadeDraws(), 1);
    }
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

// Each frame of a spring steps it by the whole time since the last, so frames that come slowly
// make fewer frames, not a longer motion: settling takes under half a second of its own time
// (response 0.3, critically damped), a handful of 100 ms frames.
void ControlsTest::springKeepsItsTimeOnSlowFrames()
{
    QObject owner;
    int frames = 0;
    AnimatedValue value(&owner, 0, Motion::spring(0.3, 1), [&frames](double) {
        ++frames;
        QThread::msleep(100);
    });
    value.set(1);
    QVERIFY(QTest::qWaitFor([&] { return !value.animating(); }, 20000));
    QCOMPARE(value.value(), 1.0);
    QVERIFY2(frames <= 8, qPrintable(QString::number(frames)));
}

void ControlsTest::springRestsOutOfSight_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("response");
    QTest::addColumn<double>("damping");
    QTest::addColumn<bool>("turnsBack"); // sent back to where it came from at once, as a quick tap
    QTest::newRow("a fade in, the skin cross-fade's spring") << 0.0 << 1.0 << 0.45 << 0.75 << false;
    QTest::newRow("the cover's pause scale") << 1.0 << 0.9 << 0.5 << 0.66 << false;
    QTest::newRow("a key sinking 3 points, lively") << 0.0 << 3.0 << 0.18 << 0.55 << false;
    QTest::newRow("a long way in points") << 0.0 << 300.0 << 0.3 << 0.7 << false;
    QTest::newRow("a tap's press, let go at once") << 0.0 << 1.0 << 0.3 << 0.7 << true;
}

// A spring comes to rest once what is left of its move would not show: the last value it shows
// before the target is about 0.3 % of the move away, and it does not keep stepping after that.
void ControlsTest::springRestsOutOfSight()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, response);
    QFETCH(double, damping);
    QFETCH(bool, turnsBack);
    QObject owner;
    QList<double> shown;
    QList<double> shownAt; // seconds
    QElapsedTimer clock;
    clock.start();
    AnimatedValue value(&owner, from, Motion::spring(response, damping), [&](double v) {
        shown.append(v);
        shownAt.append(double(clock.nsecsElapsed()) * 1e-9);
    });
    value.set(to);
    if (turnsBack) {
        QTest::qWait(20);
        value.set(from);
    }
    const double end = turnsBack ? from : to;
    QVERIFY(QTest::qWaitFor([&] { return !value.animating(); }, 5000));
    QVERIFY(shown.size() > 3);
    QCOMPARE(shown.last(), end);
    const double move = std::abs(to - from);
    // The frame before the rest was not yet at rest: it stood within 0.3 % of the move, or that
    // plus the step the last frame took it, which moved as fast as the one before over its own,
    // maybe longer, time (a busy machine draws a slow last frame).
    const qsizetype n = shown.size();
    const double lastJump = std::abs(shown[n - 2] - end);
    const double lastFrame = shownAt[n - 1] - shownAt[n - 2];
    const double frameBefore = std::max(shownAt[n - 2] - shownAt[n - 3], 1e-6);
    const double lastStep = std::abs(shown[n - 2] - shown[n - 3]) * std::max(1.0, lastFrame / frameBefore);
    QVERIFY2(lastJump < 3e-3 * move + lastStep, qPrintable(QString::number(lastJump / move)));
    // No frame before the last was already that close and still: the spring stops where it may.
    int stillFrames = 0;
    for (qsizetype i = 1; i + 1 < shown.size(); ++i)
        if (std::abs(shown[i] - end) < 3e-4 * move && std::abs(shown[i] - shown[i - 1]) < 3e-4 * move)
            ++stillFrames;
    QCOMPARE(stillFrames, 0);
}

void ControlsTest::pressCancelledSpringsBackWithoutAction_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::newRow("hidden") << "hidden";
    QTest::newRow("its parent hidden") << "parent hidden";
    QTest::newRow("another item takes the mouse") << "grab taken";
}

// Pressed through the scene, as a view does, so the button holds the mouse grab.
void ControlsTest::pressCancelledSpringsBackWithoutAction()
{
    QGraphicsScene scene;
    auto* parent = new QGraphicsRectItem(0, 0, 100, 100);
    scene.addItem(parent);
    auto* button = new IconButton(QStringLiteral("heart"), 17);
    button->setParentItem(parent);
    button->setPos(20, 20);
    auto* other = new QGraphicsRectItem(60, 60, 10, 10);
    scene.addItem(other);
    int clicks = 0;
    button->action = [&] { ++clicks; };
    const QPointF at = button->mapToScene(button->boundingRect().center());
    const auto send = [&](QEvent::Type type) {
        QGraphicsSceneMouseEvent event(type);
        event.setButton(Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
        event.setScenePos(at);
        event.setButtonDownScenePos(Qt::LeftButton, at);
        QCoreApplication::sendEvent(&scene, &event);
    };
    send(QEvent::GraphicsSceneMousePress);
    QCOMPARE(scene.mouseGrabberItem(), button);
    QVERIFY(QTest::qWaitFor([&] { return std::abs(button->scale() - PressStyle::pressedScale) < 0.005; }, 5000));

    const QString cancel = fetched<QString>("cancel");
    if (cancel == QLatin1String("hidden"))
        button->hide();
    else if (cancel == QLatin1String("parent hidden"))
        parent->hide();
    else
        other->grabMouse();
    QVERIFY(!button->press().pressed());
    QVERIFY(QTest::qWaitFor([&] { return std::abs(button->scale() - 1) < 0.005; }, 5000));
    button->show();
    parent->show();
    send(QEvent::GraphicsSceneMouseRelease);
    QCOMPARE(clicks, 0);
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

void ControlsTest::blurIsEvenAcrossBands_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("sigma");
    QTest::addRow("one pixel") << QSize(1, 1) << 3.0;
    QTest::addRow("narrower than the blur") << QSize(3, 200) << 9.0;
    QTest::addRow("several bands, ragged ends") << QSize(150, 70) << 4.2;
    QTest::addRow("wide blur over many bands") << QSize(300, 129) << 30.8;
}

// Edges held, rows that repeat copied: a flat picture stays flat and a mirrored one stays
// mirrored, so no seam shows.
void ControlsTest::blurIsEvenAcrossBands()
{
    QFETCH(QSize, size);
    QFETCH(double, sigma);
    QImage flat(size, QImage::Format_Alpha8);
    flat.fill(173);
    Shadow::blurAlpha(flat, sigma);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(flat.constScanLine(y)[x], uchar(173));
    QImage mirrored(size, QImage::Format_Alpha8);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int mx = std::min(x, size.width() - 1 - x);
            const int my = std::min(y, size.height() - 1 - y);
            mirrored.scanLine(y)[x] = uchar((mx * 37 + my * 11) % 7 == 0 ? 255 : (mx * my) % 60);
        }
    Shadow::blurAlpha(mirrored, sigma);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const uchar at = mirrored.constScanLine(y)[x];
            QCOMPARE(mirrored.constScanLine(y)[size.width() - 1 - x], at);
            QCOMPARE(mirrored.constScanLine(size.height() - 1 - y)[x], at);
        }
}

void ControlsTest::blurMatchesPlainBoxPasses_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("sigma");
    QTest::addRow("rounded card, long straight sides") << "card" << QSize(90, 260) << 6.3;
    QTest::addRow("rounded card, blur wider than its sides") << "card" << QSize(60, 70) << 14.0;
    QTest::addRow("shape touching the edges") << "edge" << QSize(40, 120) << 4.0;
    QTest::addRow("runs of equal rows broken by single rows") << "stripes" << QSize(33, 150) << 5.0;
    QTest::addRow("noise") << "noise" << QSize(50, 40) << 3.0;
    QTest::addRow("one row") << "noise" << QSize(64, 1) << 2.0;
}

// Rows that repeat their neighbours are blurred by copying: the result is still, to the pixel,
// three plain box passes each way, edges held, each rounded half up.
void ControlsTest::blurMatchesPlainBoxPasses()
{
    QFETCH(QString, shape);
    QFETCH(QSize, size);
    QFETCH(double, sigma);
    QImage alpha(size, QImage::Format_Alpha8);
    alpha.fill(0);
    if (shape == QLatin1String("card") || shape == QLatin1String("edge")) {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QRectF box = shape == QLatin1String("card") ? QRectF(QPointF(0, 0), size).adjusted(20.3, 20.6, -20.3, -19.8)
                                                          : QRectF(QPointF(-5, 10.5), QSizeF(size.width(), size.height()));
        p.drawRoundedRect(box, 9.5, 9.5);
    } else {
        quint32 seed = 7;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const bool stripe = shape == QLatin1String("stripes") && y % 37 != 0;
                alpha.scanLine(y)[x] = stripe ? uchar(x * 7) : uchar(seed >> 24);
            }
    }
    // The plain passes: every pixel the rounded mean of its box.
    QImage expected = alpha.copy();
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const int w = size.width();
    const int h = size.height();
    const auto pass = [&](bool alongRows) {
        const QImage in = expected.copy();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int i = -r; i <= r; ++i)
                    sum += alongRows ? in.constScanLine(y)[std::clamp(x + i, 0, w - 1)]
                                     : in.constScanLine(std::clamp(y + i, 0, h - 1))[x];
                expected.scanLine(y)[x] = uchar(double(sum) / (2 * r + 1) + 0.5);
            }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    Shadow::blurAlpha(alpha, sigma);
    for (int y = 0; y < h; ++y)
        QVERIFY2(std::memcmp(alpha.constScanLine(y), expected.constScanLine(y), w) == 0, qPrintable(QString::number(y)));
}

// A picture gets a block made ready on another thread once one is done, large enough and no more
// than twice as large, else memory of its own; either way it starts clear, as a fresh transparent picture, and a block
// once given stays the picture's however the rest are let go.
void ControlsTest::picturesInPreparedMemoryStartClear()
{
    const auto clear = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != 0)
                    return false;
        return true;
    };
    const QSize size(120, 90);
    PictureMemory::prepare(qsizetype(size.width()) * 4 * size.height(), 2);
    const int served = PictureMemory::served();
    QImage fromBlock;
    QVERIFY(QTest::qWaitFor([&] {
        fromBlock = PictureMemory::image(size, QImage::Format_ARGB32_Premultiplied);
        return PictureMemory::served() == served + 1;
    }, 5000));
    QCOMPARE(fromBlock.size(), size);
    QCOMPARE(fromBlock.format(), QImage::Format_ARGB32_Premultiplied);
    QVERIFY(clear(fromBlock));

    const QImage tooLarge = PictureMemory::image(size * 2, QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(PictureMemory::served(), served + 1);
    QCOMPARE(tooLarge.size(), size * 2);
    QVERIFY(clear(tooLarge));
    // A small layer drawn meanwhile leaves the other block to the big picture it is kept for.
    const QImage small = PictureMemory::image(size / 2, QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(PictureMemory::served(), served + 1);
    QVERIFY(clear(small));
    QVERIFY(QTest::qWaitFor([&] {
        PictureMemory::image(size, QImage::Format_ARGB32_Premultiplied);
        return PictureMemory::served() == served + 2;
    }, 5000));

    PictureMemory::drop();
    const QImage afterDrop = PictureMemory::image(size, QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(PictureMemory::served(), served + 2);
    QVERIFY(clear(afterDrop));
    {
        QPainter p(&fromBlock);
        p.fillRect(QRect(10, 10, 20, 20), Qt::red);
    }
    QCOMPARE(fromBlock.pixel(15, 15), qRgb(255, 0, 0));
    QCOMPARE(fromBlock.pixel(5, 5), 0u);

    // A big picture's memory, once the picture goes, serves the next one of about its size, cleared;
    // while a copy of the picture lives, it is not handed out again.
    const QSize big(900, 700);
    QImage first = PictureMemory::image(big, QImage::Format_ARGB32_Premultiplied);
    first.fill(Qt::red);
    const uchar* memory = first.constBits();
    QImage copy = first;
    first = QImage();
    QImage second = PictureMemory::image(big, QImage::Format_ARGB32_Premultiplied);
    QVERIFY(second.constBits() != memory);
    QCOMPARE(copy.pixel(450, 350), qRgb(255, 0, 0));
    second = QImage();
    copy = QImage();
    const QImage third = PictureMemory::image(big - QSize(0, 100), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(third.constBits(), memory);
    QVERIFY(clear(third));
}

// Blocks made ready and big pictures' memory given back, round after round, all go through one
// thread kept for the process: none is started per picture.
void ControlsTest::pictureMemoryWorksOnOneThread()
{
    const QSize big(1024, 1000); // 4 MB: a few round's worth pass the spares' budget and are freed
    const qsizetype bytes = qsizetype(big.width()) * 4 * big.height();
    for (int round = 0; round < 6; ++round) {
        PictureMemory::prepare(bytes, 3);
        QList<QImage> pictures;
        for (int i = 0; i < 8; ++i)
            pictures.append(PictureMemory::image(big - QSize(0, 10 * i), QImage::Format_ARGB32_Premultiplied));
    }
    // The worker still takes work after all that: a block made ready serves a picture.
    const int served = PictureMemory::served();
    PictureMemory::prepare(bytes, 1);
    QVERIFY(QTest::qWaitFor([&] {
        PictureMemory::image(big, QImage::Format_ARGB32_Premultiplied);
        return PictureMemory::served() == served + 1;
    }, 5000));
    QCOMPARE(PictureMemory::threadsStarted(), 1);
}

void ControlsTest::roundedBackdropEdgeIsItsOutline_data()
{
    QTest::addColumn<double>("density");
    QTest::addColumn<QPointF>("offset");
    QTest::addRow("density 1") << 1.0 << QPointF(10, 10);
    QTest::addRow("density 2") << 2.0 << QPointF(10, 10);
    QTest::addRow("density 2, on half points") << 2.0 << QPointF(10.5, 9.5);
}

// A rounded backdrop is opaque, so its edge's coverage is its rounded outline's: each pixel as
// opaque as the outline filled once covers it, to within rounding. Clipped fill by fill, the
// corners came out fuller by up to 59 levels.
void ControlsTest::roundedBackdropEdgeIsItsOutline()
{
    QFETCH(double, density);
    QFETCH(QPointF, offset);
    const QSizeF size(300, 450);
    constexpr double corner = 22;
    const auto render = [&](const std::function<void(QPainter&)>& draw) {
        QImage image((QSizeF(size.width() + 20, size.height() + 20) * density).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(density);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.translate(offset);
        draw(p);
        return image;
    };
    PlayerModel model;
    model.setTint(QColor(200, 60, 90));
    Backdrop backdrop(model, size);
    backdrop.setCorner(corner);
    const QImage drawn = render([&](QPainter& p) { backdrop.paint(&p, nullptr, nullptr); });
    const QImage outline = render([&](QPainter& p) {
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(), size), corner, corner);
        p.fillPath(path, Qt::black);
    });
    int worst = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            worst = std::max(worst, std::abs(qAlpha(drawn.pixel(x, y)) - qAlpha(outline.pixel(x, y))));
    QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
}

void ControlsTest::shadowFadesWithoutBlurringAgain_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("ratio");
    QTest::addRow("plain") << 1.0 << 1.0;
    QTest::addRow("pixel density 2") << 1.0 << 2.0;
    QTest::addRow("card scale 1.4, density 2") << 1.4 << 2.0;
}

// A fading shadow (the cover's pause spring) reuses the one picture blurred for its shape: each
// step is the opaque shadow at the colour's opacity, to within a level.
void ControlsTest::shadowFadesWithoutBlurringAgain()
{
    QFETCH(double, scale);
    QFETCH(double, ratio);
    const auto shadow = [&](double alpha) {
        QImage image(QSize(120, 110) * scale * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        Shadow::draw(p, QRectF(30, 25, 50, 45), 12, QColor::fromRgbF(0, 0, 0, float(alpha)), 22, QPointF(0, 14));
        return image;
    };
    const int blurs = Shadow::blurs();
    const QImage opaque = shadow(1);
    for (double alpha : {0.5, 0.37, 0.05}) {
        const QImage faded = shadow(alpha);
        const int a = QColor::fromRgbF(0, 0, 0, float(alpha)).alpha();
        int worst = 0;
        for (int y = 0; y < faded.height(); ++y)
            for (int x = 0; x < faded.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(faded.pixel(x, y)) - qAlpha(opaque.pixel(x, y)) * a / 255));
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("alpha %1: %2").arg(alpha).arg(worst)));
    }
    QCOMPARE(Shadow::blurs() - blurs, 1);
}

void ControlsTest::shadowIsTheWholeShapeBlurred_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("corner");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("scale");
    QTest::addRow("library card") << QSizeF(300, 450) << 22.0 << 14.0 << 1.0;
    QTest::addRow("library card, density 2") << QSizeF(300, 450) << 22.0 << 14.0 << 2.0;
    QTest::addRow("cover, card scale at density 2") << QSizeF(176, 176) << 10.0 << 24.0 << 2.5;
    QTest::addRow("odd sizes and scale") << QSizeF(213.3, 147.9) << 13.7 << 9.5 << 1.37;
    QTest::addRow("a pill: rounded by half its height") << QSizeF(160, 20) << 16.0 << 8.0 << 2.0;
    QTest::addRow("small: no straight part past the blur") << QSizeF(24, 30) << 6.0 << 10.0 << 1.0;
}

// The shadow's picture is the shape drawn whole and blurred, however it is made.
void ControlsTest::shadowIsTheWholeShapeBlurred()
{
    QFETCH(QSizeF, size);
    QFETCH(double, corner);
    QFETCH(double, radius);
    QFETCH(double, scale);
    const double pad = Shadow::reach(radius);
    const QColor colour(20, 10, 40);
    const QRectF area(QPointF(0, 0), size + QSizeF(2 * pad, 2 * pad));
    const QSize pixels(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)));
    const auto canvas = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        QPainter p(&image);
        draw(p);
        return image;
    };

    QImage alpha(pixels, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(pad, pad), size), corner, corner);
    }
    Shadow::blurAlpha(alpha, Shadow::sigma(radius) * scale);
    QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
    whole.fill(colour);
    {
        QPainter p(&whole);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
    }
    whole.setDevicePixelRatio(scale);

    const QImage expected = canvas([&](QPainter& p) { p.drawImage(area, whole); });
    const int blurs = Shadow::blurs();
    const QImage drawn = canvas([&](QPainter& p) {
        Shadow::draw(p, QRectF(QPointF(pad, pad), size), corner, colour, radius, QPointF(0, 0));
    });
    QCOMPARE(Shadow::blurs() - blurs, 1);
    QCOMPARE(drawn, expected);
}

void ControlsTest::layerMatchesDirectDrawing_data()
{
    QTest::addColumn<QTransform>("world");
    QTest::addColumn<double>("ratio");
    QTest::addRow("plain") << QTransform::fromTranslate(5, 7) << 1.0;
    QTest::addRow("card scale, half pixels") << QTransform(1.4, 0, 0, 1.4, 6.5, 3.25) << 1.0;
    QTest::addRow("pixel density 2") << QTransform::fromTranslate(5.5, 7) << 2.0;
    QTest::addRow("both") << QTransform(1.4, 0, 0, 1.4, 2.3, 1.1) << 2.0;
    QTest::addRow("turned, drawn directly") << QTransform().translate(40, 10).rotate(20) << 1.0;
}

void ControlsTest::layerMatchesDirectDrawing()
{
    QFETCH(QTransform, world);
    QFETCH(double, ratio);
    LayerCache cache;
    const QImage direct = renderSample(world, ratio, nullptr);
    const QImage cached = renderSample(world, ratio, &cache);
    QVERIFY2(largestChannelDifference(direct, cached) <= 1, qPrintable(QString::number(largestChannelDifference(direct, cached))));
    // A second frame copies what the first one drew.
    QCOMPARE(renderSample(world, ratio, &cache), cached);
    QCOMPARE(cache.draws(), world.type() > QTransform::TxScale ? 0 : 1);
}

void ControlsTest::layerRedrawsOnlyForANewKeyOrScale()
{
    LayerCache cache;
    int painted = 0;
    auto frame = [&](LayerCache::Key key, double scale, QPointF at) {
        QImage image(120, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.translate(at);
        p.scale(scale, scale);
        cache.paint(p, QRectF(0, 0, 60, 40), key, [&](QPainter& layer) {
            ++painted;
            drawSample(layer);
        });
    };
    frame(LayerCache::key(QStringLiteral("cover a"), 0.5), 1, QPointF(0, 0));
    frame(LayerCache::key(QStringLiteral("cover a"), 0.5), 1, QPointF(0, 0));
    QCOMPARE(painted, 1);
    frame(LayerCache::key(QStringLiteral("cover a"), 0.5), 1, QPointF(12, 3)); // whole pixels: a copy elsewhere
    QCOMPARE(painted, 1);
    frame(LayerCache::key(QStringLiteral("cover b"), 0.5), 1, QPointF(12, 3));
    QCOMPARE(painted, 2);
    frame(LayerCache::key(QStringLiteral("cover b"), 0.5), 1.4, QPointF(12, 3));
    QCOMPARE(painted, 3);
    frame(LayerCache::key(QStringLiteral("cover b"), 0.5), 1.4, QPointF(12.5, 3)); // a new half pixel
    QCOMPARE(painted, 4);
    cache.clear();
    frame(LayerCache::key(QStringLiteral("cover b"), 0.5), 1.4, QPointF(12.5, 3));
    QCOMPARE(painted, 5);
    QCOMPARE(cache.draws(), 5);
}

// Work asked for from a frame runs after it, under the transform it was asked with; two pieces
// asked for in one frame take a gap each, so that no gap runs into the next frame.
void ControlsTest::workAfterFrameTakesOneGapEach()
{
    QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter frame(&target);
    frame.setRenderHint(QPainter::Antialiasing);
    QList<QPair<int, QTransform>> ran;
    AfterFrame first([&](const QTransform& device, QPainter::RenderHints hints) {
        QVERIFY(hints.testFlag(QPainter::Antialiasing));
        ran.append({1, device});
    });
    AfterFrame second([&](const QTransform& device, QPainter::RenderHints) { ran.append({2, device}); });
    // A gap: past the work's time, then whatever fell due runs, as the app's event loop runs it.
    const auto gap = [] {
        QTest::qWait(5);
        QCoreApplication::processEvents();
    };
    const QTransform resting = QTransform::fromScale(2, 2);
    first.ask(frame, resting);
    second.ask(frame);
    QVERIFY(ran.isEmpty()); // nothing runs inside the frame
    gap();
    QCOMPARE(ran.size(), 1);
    QCOMPARE(ran[0].second, ran[0].first == 1 ? resting : QTransform());

    // The next frame asks again for what is still to draw: it has the next gap.
    (ran[0].first == 1 ? second : first).ask(frame, resting);
    gap();
    QCOMPARE(ran.size(), 2);
    QCOMPARE(ran[1].first + ran[0].first, 3);
    QCOMPARE(ran[1].second, resting);
}

// A motion's pictures have the gap after a frame before the work of views it carries (asked
// earlier, as a view at rest asked before a fade began); the paints of a picture drawn in that
// gap are no frame: they leave the gap taken and ask for nothing.
void ControlsTest::gapGoesToTheMotionsPictures()
{
    QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter frame(&target);
    QStringList ran;
    AfterFrame viewsOwn([&](const QTransform&, QPainter::RenderHints) { ran.append(QStringLiteral("view")); });
    AfterFrame motions([&](const QTransform&, QPainter::RenderHints) {
        ran.append(QStringLiteral("motion"));
        QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter inPicture(&picture);
        const AfterFrame::InPicture drawing;
        viewsOwn.ask(inPicture); // a view painted into the motion's picture
    }, AfterFrame::Gap::first);
    const auto gap = [] {
        QTest::qWait(5);
        QCoreApplication::processEvents();
    };
    viewsOwn.ask(frame);
    motions.ask(frame);
    gap();
    QCOMPARE(ran, QStringList{QStringLiteral("motion")});
    gap();
    QCOMPARE(ran, QStringList{QStringLiteral("motion")});

    viewsOwn.ask(frame); // at rest again, the view's next frame asks for its work
    gap();
    QCOMPARE(ran, (QStringList{QStringLiteral("motion"), QStringLiteral("view")}));
}

// A layer drawn anew at its size (a new cover) draws into the memory of the one before, from
// clear, when nothing else holds that picture; a picture still held elsewhere keeps its pixels.
void ControlsTest::layerDrawnAnewReusesOnlyItsOwnMemory()
{
    QImage target(80, 60, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&target);
    LayerCache cache;
    const QRectF rect(0, 0, 60, 40);
    const auto picture = [&](int key, QColor colour, const QRectF& filled) -> const QImage& {
        return cache.picture(p.renderHints(), QTransform(), rect, LayerCache::key(key), [&](QPainter& layer) { layer.fillRect(filled, colour); });
    };
    const QImage held = picture(1, Qt::blue, rect); // a caller mixing pictures holds a copy
    picture(2, Qt::green, rect);
    QCOMPARE(held.pixelColor(30, 20), QColor(Qt::blue));

    const uchar* memory = picture(3, Qt::green, rect).constBits();
    const QImage& next = picture(4, Qt::red, QRectF(0, 0, 30, 40));
    QCOMPARE(next.constBits(), memory);
    QCOMPARE(next.pixelColor(10, 20), QColor(Qt::red));
    QCOMPARE(next.pixel(45, 20), 0u); // clear, not the green from before
    QCOMPARE(cache.draws(), 4);
}

// Layers kept for the process serve caches made afresh (a view shown again); a layer of the track
// playing keeps only its latest key's picture for each extent, so covers played one after another
// do not pile up.
void ControlsTest::keptLayerServesFreshCaches_data()
{
    QTest::addColumn<bool>("latestOnly");
    QTest::addRow("every key") << false;
    QTest::addRow("latest key") << true;
}

void ControlsTest::keptLayerServesFreshCaches()
{
    QFETCH(bool, latestOnly);
    LayerCache::dropKept();
    int painted = 0;
    const auto freshFrame = [&](const QString& cover, const QRectF& extent = QRectF(0, 0, 60, 40)) {
        LayerCache cache(LayerCache::Copy::plain, "test layer",
                         latestOnly ? LayerCache::Kept::latestKey : LayerCache::Kept::everyKey);
        QImage image(120, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.translate(3.5, 2);
        cache.paint(p, extent, LayerCache::key(cover), [&](QPainter& layer) {
            ++painted;
            drawSample(layer);
        });
    };
    freshFrame(QStringLiteral("cover a"));
    freshFrame(QStringLiteral("cover a"));
    QCOMPARE(painted, 1);
    freshFrame(QStringLiteral("cover b"));
    QCOMPARE(painted, 2);
    freshFrame(QStringLiteral("cover a"));
    QCOMPARE(painted, latestOnly ? 3 : 2);
    // The same layer of another extent (another window's) taking a new key keeps this one's.
    const int before = painted;
    freshFrame(QStringLiteral("cover c"), QRectF(0, 0, 80, 30));
    freshFrame(QStringLiteral("cover a"));
    QCOMPARE(painted, before + 1);
    LayerCache::dropKept();
}

// Mixing two pictures in one pass leaves what a copy of the first and the second drawn over it at
// an opacity, replacing, leave; only in the area asked for.
void ControlsTest::mixedPicturesMatchPaintedOnes_data()
{
    QTest::addColumn<double>("amount");
    for (double amount : {0.0, 0.3, 0.5, 1.0})
        QTest::addRow("%g", amount) << amount;
}

void ControlsTest::mixedPicturesMatchPaintedOnes()
{
    QFETCH(double, amount);
    const auto picture = [](QColor inner, QColor outer) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient fill(QPointF(18, 14), 20);
        fill.setColorAt(0, inner);
        fill.setColorAt(1, outer);
        p.setBrush(fill);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(3.5, 2.5, 30, 24));
        return image;
    };
    const QImage from = picture(QColor(250, 40, 10), QColor(0, 0, 0, 20));
    const QImage to = picture(QColor(20, 90, 255, 160), QColor(255, 255, 255, 90)).transformed(QTransform::fromScale(-1, 1));
    const QRegion area = QRegion(0, 0, 40, 30) - QRect(10, 8, 15, 12);

    QImage painted(40, 30, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::green);
    {
        QPainter p(&painted);
        p.setClipRegion(area);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, from);
        p.setOpacity(amount);
        p.drawImage(0, 0, to);
    }
    QImage mixed(40, 30, QImage::Format_ARGB32_Premultiplied);
    mixed.fill(Qt::green);
    mixPixels(mixed, from, to, amount, area);

    int worst = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const QRgb a = painted.pixel(x, y);
            const QRgb b = mixed.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    QCOMPARE(mixed.pixelColor(15, 12), QColor(Qt::green)); // outside the area: untouched
}

void ControlsTest::layerHoleLeavesOutWholePixelsOnly()
{
    auto frame = [](double opacity) {
        QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setOpacity(opacity);
        LayerCache cache;
        cache.paint(p, QRectF(0, 0, 60, 40), LayerCache::key(0),
                    [](QPainter& layer) { layer.fillRect(QRectF(0, 0, 60, 40), Qt::red); },
                    QRectF(10.5, 10.5, 20, 20));
        return image;
    };
    const QImage opaque = frame(1);
    QCOMPARE(opaque.pixelColor(11, 11), QColor(Qt::black)); // inside the hole
    QCOMPARE(opaque.pixelColor(29, 29), QColor(Qt::black));
    QCOMPARE(opaque.pixelColor(10, 15), QColor(Qt::red)); // a pixel the hole only half covers
    QCOMPARE(opaque.pixelColor(30, 15), QColor(Qt::red));
    QCOMPARE(opaque.pixelColor(5, 5), QColor(Qt::red));
    // Under a translucent painter nothing lies on top: the whole layer shows.
    QVERIFY(frame(0.5).pixelColor(20, 20).red() > 100);

    // Several holes: each leaves out its own whole pixels, and only those.
    QImage cross(80, 60, QImage::Format_ARGB32_Premultiplied);
    cross.fill(Qt::black);
    {
        QPainter p(&cross);
        LayerCache cache;
        cache.paint(p, QRectF(0, 0, 60, 40), LayerCache::key(0),
                    [](QPainter& layer) { layer.fillRect(QRectF(0, 0, 60, 40), Qt::red); },
                    QList<QRectF>{QRectF(10, 2, 40, 36), QRectF(2, 10, 56, 20)});
    }
    for (const QPoint at : {QPoint(30, 3), QPoint(3, 20), QPoint(57, 20), QPoint(30, 37)})
        QCOMPARE(cross.pixelColor(at), QColor(Qt::black));
    for (const QPoint at : {QPoint(3, 3), QPoint(57, 3), QPoint(3, 37), QPoint(57, 37), QPoint(30, 1)})
        QCOMPARE(cross.pixelColor(at), QColor(Qt::red));
}

void ControlsTest::layerCopyKeepsToTheRepaintedPlaces_data()
{
    QTest::addColumn<QTransform>("world");
    QTest::addColumn<double>("ratio");
    QTest::addRow("plain") << QTransform::fromTranslate(5, 7) << 1.0;
    QTest::addRow("card scale, pixel density 2") << QTransform(1.4, 0, 0, 1.4, 2.3, 1.1) << 2.0;
}

// A repaint of two places at once: the layer is copied in each, exactly as a whole repaint shows
// it there, and nowhere else.
void ControlsTest::layerCopyKeepsToTheRepaintedPlaces()
{
    QFETCH(QTransform, world);
    QFETCH(double, ratio);
    LayerCache cache;
    const QImage whole = renderSample(world, ratio, &cache);
    QImage image(whole.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(40, 44, 52));
    // As a widget's repaint: the places are the paint engine's own clip, in device pixels.
    const QRegion places = QRegion(10, 12, 30, 9) + QRegion(25, 50, 40, 12);
    image.paintEngine()->setSystemClip(places);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        p.setTransform(world);
        cache.paint(p, QRectF(0, 0, 60, 40), LayerCache::key(1), drawSample);
    }
    QCOMPARE(cache.draws(), 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), places.contains(QPoint(x, y)) ? whole.pixel(x, y) : qRgb(40, 44, 52));
}

void ControlsTest::bigScaledCopyDrawsAsOnePainter_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRegion>("places"); // the repaint's own clip, in device pixels; none: all
    QTest::addRow("whole, density 1") << 1.0 << QRegion();
    QTest::addRow("two places, density 2") << 2.0 << (QRegion(30, 40, 500, 300) + QRegion(200, 700, 600, 333));
}

// A card-sized picture scaled and faded (a skin change's incoming view) is shared out among
// threads: the pixels are those one painter draws, in every place the repaint covers and only there.
void ControlsTest::bigScaledCopyDrawsAsOnePainter()
{
    QFETCH(double, ratio);
    QFETCH(QRegion, places);
    QImage picture(QSize(540, 560) * ratio, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qPremultiply(qRgba(x * 7, y * 3, x ^ y, 120 + (x + y) % 136)));
    const QRectF target(QPointF(13.3, 9.7), QSizeF(540, 560) * 0.93);
    const auto drawn = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(QSize(600, 620) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(40, 44, 52));
        image.paintEngine()->setSystemClip(places);
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(0.6);
        draw(p);
        p.end();
        return image;
    };
    const QImage shared = drawn([&](QPainter& p) { drawImageInBands(p, target, picture); });
    const QImage one = drawn([&](QPainter& p) { p.drawImage(target, picture); });
    QCOMPARE(shared, one);
    if (!places.isEmpty())
        QCOMPARE(shared.pixel(0, 0), qRgb(40, 44, 52)); // outside the places: untouched
}

namespace {
using Fonts = QList<FontTable::Font>;
const QString sample = QStringLiteral("Wrenfold Плейлисты 0123");
} // namespace

// Every weight of the system font draws as its own, and a fractional size as itself, not rounded
// to a whole one: each font of a row is wider than the one before.
void ControlsTest::fontWidthsRise_data()
{
    QTest::addColumn<Fonts>("fonts");
    Fonts weights;
    for (QFont::Weight w : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold, QFont::ExtraBold, QFont::Black})
        weights.append(FontTable::font(13, w));
    QTest::newRow("regular to black") << weights;
    QTest::newRow("7.5, 8, 8.5") << Fonts{FontTable::font(7.5), FontTable::font(8), FontTable::font(8.5)};
    QTest::newRow("10.5, 11, 11.5 bold") << Fonts{FontTable::font(10.5, QFont::Bold), FontTable::font(11, QFont::Bold),
                                                  FontTable::font(11.5, QFont::Bold)};
}

void ControlsTest::fontWidthsRise()
{
    const Fonts fonts = fetched<Fonts>("fonts");
    for (qsizetype i = 1; i < fonts.size(); ++i)
        QVERIFY2(fonts[i].width(sample) > fonts[i - 1].width(sample),
                 qPrintable(QStringLiteral("%1 after %2").arg(fonts[i].width(sample)).arg(fonts[i - 1].width(sample))));
}

// The face drawn is the design's own, at the weight asked for or the nearest it has, and it holds
// every letter of a Latin and Cyrillic line itself (no fallback face).
void ControlsTest::fontDrawsTheFaceAskedFor_data()
{
    QTest::addColumn<FontTable::Design>("design");
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("drawnWeight");
    using D = FontTable::Design;
    const QString inter = QStringLiteral("Inter");
    QTest::newRow("standard medium") << D::standard << 13.0 << int(QFont::Medium) << false << inter << 500;
    QTest::newRow("standard semibold") << D::standard << 8.5 << int(QFont::DemiBold) << false << inter << 600;
    QTest::newRow("standard heavy") << D::standard << 7.5 << int(QFont::ExtraBold) << false << inter << 800;
    QTest::newRow("standard black, display cut")
        << D::standard << 20.0 << int(QFont::Black) << true << QStringLiteral("Inter Display") << 900;
    QTest::newRow("rounded heavy: its boldest")
        << D::rounded << 14.0 << int(QFont::ExtraBold) << false << QStringLiteral("Comfortaa") << 700;
    QTest::newRow("serif bold italic") << D::serif << 13.0 << int(QFont::Bold) << true << QStringLiteral("DejaVu Serif")
                                       << 700;
    QTest::newRow("monospaced medium") << D::monospaced << 19.0 << int(QFont::Medium) << false
                                       << QStringLiteral("JetBrains Mono") << 500;
    QTest::newRow("monospaced semibold") << D::monospaced << 7.5 << int(QFont::DemiBold) << false
                                         << QStringLiteral("JetBrains Mono") << 600;
    QTest::newRow("handwriting") << D::handwriting << 10.5 << int(QFont::Normal) << false
                                 << QStringLiteral("Yanone Kaffeesatz") << 400;
}

void ControlsTest::fontDrawsTheFaceAskedFor()
{
    const FontTable::Font font = FontTable::font(fetched<double>("size"), QFont::Weight(fetched<int>("weight")),
                                                 fetched<FontTable::Design>("design"), fetched<bool>("italic"));
    const QFontInfo drawn(font.loaded());
    QCOMPARE(drawn.family(), fetched<QString>("family"));
    QCOMPARE(drawn.weight(), fetched<int>("drawnWeight"));
    QCOMPARE(drawn.italic(), fetched<bool>("italic"));
    const QFontMetricsF metrics(font.loaded());
    for (QChar c : sample)
        QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
}

// Time labels keep still as their digits change: a right-aligned label starts where it did.
void ControlsTest::tabularDigitsKeepTheirPlace()
{
    const FontTable::Font font = FontTable::font(11, QFont::Medium).withTabularDigits();
    const auto leftmostInk = [&](const QString& text) {
        QImage image(80, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(Qt::white);
        font.draw(p, QRectF(0, 0, 70, 20), Qt::AlignRight | Qt::AlignVCenter, text);
        p.end();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) > 60)
                    return x;
        return -1;
    };
    const QString ones = QStringLiteral("\u22121:11");
    const QString eights = QStringLiteral("\u22128:08");
    QCOMPARE(font.width(ones), font.width(eights));
    QCOMPARE(leftmostInk(ones), leftmostInk(eights));
    QVERIFY(FontTable::font(11, QFont::Medium).width(ones) < FontTable::font(11, QFont::Medium).width(eights));
}

void ControlsTest::tabularTimeMeasuresAsItDraws_data()
{
    QTest::addColumn<double>("size");
    QTest::newRow("whole size") << 11.0;
    QTest::newRow("fractional size, drawn scaled") << 10.5;
}

// Narrow digits in wide cells: whatever elides or bounds a time must get the width that draws.
void ControlsTest::tabularTimeMeasuresAsItDraws()
{
    const FontTable::Font font = FontTable::font(fetched<double>("size"), QFont::Medium).withTabularDigits();
    constexpr int zoom = 4;
    // The first and last inked column of text drawn into box, in points.
    const auto inkAcross = [&](const QRectF& box, int flags, const QString& text) {
        QImage image(zoom * 100, zoom * 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        p.scale(zoom, zoom);
        p.setPen(Qt::white);
        font.draw(p, box, flags, text);
        p.end();
        int first = image.width();
        int last = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 40) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair(double(first) / zoom, double(last + 1) / zoom);
    };
    const QString time = QStringLiteral("11:11");
    const double w = font.width(time);
    const QRectF box(10, 0, 80, 20);
    for (int across : {int(Qt::AlignLeft), int(Qt::AlignHCenter), int(Qt::AlignRight)}) {
        const int flags = across | Qt::AlignVCenter;
        const QRectF bounds = font.bounds(box, flags, time);
        QCOMPARE(bounds.width(), w);
        const auto [first, last] = inkAcross(box, flags, time);
        QVERIFY2(first >= bounds.left() - 0.5 && last <= bounds.right() + 0.5,
                 qPrintable(QStringLiteral("ink %1 … %2, bounds %3 … %4").arg(first).arg(last).arg(bounds.left()).arg(bounds.right())));
        QVERIFY(bounds.top() >= box.top() && bounds.bottom() <= box.bottom());
    }

    QCOMPARE(font.elided(time, w), time);
    const QString cut = font.elided(time, w - 1);
    QVERIFY(cut.endsWith(QChar(0x2026)) && cut.size() < time.size() + 1);
    QVERIFY(font.width(cut) <= w - 1);
    QVERIFY(inkAcross(box, Qt::AlignLeft | Qt::AlignVCenter, cut).second <= box.left() + w - 1 + 0.5);
    QCOMPARE(font.elided(time, 0), QString());
}
