#include "test_motion.h"

#include "cardstage.h"
#include "drawnpictures.h"
#include "drawer/card/cover.h"
#include "drawer/card/playercard.h"
#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/rescaling.h"
#include "drawer/controls/shadow.h"
#include "platform/framedriver.h"
#include "player/playermodel.h"
#include "skins/softshadow.h"

#include <QElapsedTimer>
#include <cmath>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QtTest>
#include <memory>
#include <optional>

namespace {
constexpr int settleMs = 5000;

// The glass card as the drawer shows it: at card scale 1.4, painted at a pixel density.
struct CardScene {
    static constexpr double cardScale = 1.4;

    explicit CardScene(const QString& state, double density)
        : density(density)
    {
        CardStage::stage(model, state);
        model.staticRender = false; // animations run as in the app
        card = new PlayerCard(model, false);
        card->setScale(cardScale);
        scene.addItem(card);
    }

    QImage render(const QColor& background = QColor(40, 44, 52))
    {
        const QRectF source(0, 0, PlayerCard::width * cardScale, PlayerCard::height * cardScale);
        QImage image((source.size() * density).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(density);
        image.fill(background);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        scene.render(&p, source, source);
        return image;
    }

    double density;
    PlayerModel model;
    QGraphicsScene scene;
    PlayerCard* card;
};

// Whether the card, short of its rounded corners, is opaque in a frame drawn over nothing: what
// the backdrop leaves out under the cover's face, the face covers.
bool opaqueInside(const QImage& frame)
{
    const int inset = int(std::ceil(PlayerCard::corner * CardScene::cardScale * frame.devicePixelRatio()));
    const QRect inner = frame.rect().adjusted(inset, inset, -inset, -inset);
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

QImage paintLayer(LayerCache& cache, double scale, int& drawn)
{
    QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.translate(10.25, 10);
    p.scale(scale, scale);
    cache.paint(p, QRectF(0, 0, 40, 30), LayerCache::key(1), [&](QPainter& layer) {
        ++drawn;
        layer.fillRect(QRectF(0, 0, 40, 30), Qt::red);
    });
    return image;
}

// A red layer, kept in a cache as the card's items keep theirs.
class LayerItem final : public QGraphicsItem {
public:
    QRectF boundingRect() const override { return {0, 0, 40, 30}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        cache.paint(*painter, boundingRect(), LayerCache::key(1), [](QPainter& p) { p.fillRect(QRectF(0, 0, 40, 30), Qt::red); });
    }
    LayerCache cache;
};

QImage paintShadow(double scale, double alpha)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(scale, scale);
    Shadow::draw(p, QRectF(40, 40, 61, 47), 9, QColor::fromRgbF(0, 0, 0, alpha), 12, QPointF(0, 6));
    return image;
}
} // namespace

void MotionTest::rescalingLastsWhileAMotionRuns()
{
    QObject owner;
    double shown = 0;
    AnimatedValue plain(&owner, 0, Motion::easeOut(0.1), [&](double v) { shown = v; });
    AnimatedValue scaling(&owner, 0, Motion::spring(0.2, 0.8), [&](double v) { shown = v; });
    scaling.setRescaling(true);
    QVERIFY(settleMotions());
    QSignalSpy settled(&Rescaling::shared(), &Rescaling::settled);

    plain.set(1);
    QVERIFY(!Rescaling::shared().active());
    QVERIFY(QTest::qWaitFor([&] { return !plain.animating(); }, settleMs));
    QCOMPARE(settled.count(), 0);

    scaling.set(1);
    QVERIFY(Rescaling::shared().active());
    scaling.set(0.5); // a new target on the way: still one motion
    QVERIFY(QTest::qWaitFor([&] { return !scaling.animating(); }, settleMs));
    QVERIFY(!Rescaling::shared().active());
    QVERIFY(QTest::qWaitFor([&] { return settled.count() == 1; }, settleMs));
    QCOMPARE(shown, 0.5);

    // A jump is no motion; a token held elsewhere keeps the state until it goes.
    std::optional<Rescaling::Token> drag;
    drag.emplace();
    scaling.set(1, false);
    QVERIFY(Rescaling::shared().active());
    drag.reset();
    QVERIFY(!Rescaling::shared().active());
    QVERIFY(QTest::qWaitFor([&] { return settled.count() == 2; }, settleMs));
}

void MotionTest::layerStretchesWhileRescalingAndSharpensAtRest()
{
    LayerCache cache;
    int drawn = 0;
    paintLayer(cache, 1, drawn);
    QCOMPARE(drawn, 1);
    std::optional<Rescaling::Token> motion;
    motion.emplace();
    // Scaled by 1.5: the picture from before, stretched over where the layer now lies.
    const QImage stretched = paintLayer(cache, 1.5, drawn);
    QCOMPARE(drawn, 1);
    QVERIFY(qRed(stretched.pixel(66, 52)) > 240);
    QCOMPARE(qAlpha(stretched.pixel(72, 57)), 0);
    QCOMPARE(qAlpha(stretched.pixel(9, 9)), 0);
    // A new key is a new picture, motion or not.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    cache.paint(p, QRectF(0, 0, 5, 5), LayerCache::key(2), [&](QPainter&) { ++drawn; });
    QCOMPARE(drawn, 2);
    paintLayer(cache, 1, drawn);
    QCOMPARE(drawn, 3);
    paintLayer(cache, 1.5, drawn);
    QCOMPARE(drawn, 3);
    motion.reset();
    // At rest, drawn sharp at its scale once, then copied.
    const QImage sharp = paintLayer(cache, 1.5, drawn);
    paintLayer(cache, 1.5, drawn);
    QCOMPARE(drawn, 4);
    QCOMPARE(qAlpha(sharp.pixel(69, 54)), 255);
}

void MotionTest::shadowStretchesWhileRescaling()
{
    const int blurs = Shadow::blurs();
    const QImage exact = paintShadow(1.3, 0.5);
    QCOMPARE(Shadow::blurs() - blurs, 1);
    std::optional<Rescaling::Token> motion;
    motion.emplace();
    const QImage stretched = paintShadow(1.37, 0.5);
    QCOMPARE(Shadow::blurs() - blurs, 1);
    motion.reset();
    const QImage sharp = paintShadow(1.37, 0.5);
    QCOMPARE(Shadow::blurs() - blurs, 2);
    // A little soft, never misplaced: the stretched picture is the sharp one within a few levels.
    int worst = 0;
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x)
            worst = std::max(worst, std::abs(qAlpha(sharp.pixel(x, y)) - qAlpha(stretched.pixel(x, y))));
    QVERIFY2(worst <= 8, qPrintable(QString::number(worst)));
    QVERIFY(exact != sharp);
}

void MotionTest::settleRepaintsOnlyScenesWithStretchedPictures()
{
    QVERIFY(settleMotions());
    // Two scenes in views of their own, as the drawer's and the library panel's.
    QGraphicsScene a;
    QGraphicsScene b;
    auto* item = new LayerItem;
    a.addItem(item);
    QGraphicsView viewA(&a);
    QGraphicsView viewB(&b);
    viewA.show();
    viewB.show();
    viewA.viewport()->repaint();
    Rescaling::repaintWhenSettled(a);
    Rescaling::repaintWhenSettled(b);
    QVERIFY(settleMotions());
    QSignalSpy repaintedA(&a, &QGraphicsScene::changed);
    QSignalSpy repaintedB(&b, &QGraphicsScene::changed);
    // Runs a motion, what happens during it, and its settling; then which scenes repainted.
    const auto repaintedAfter = [&](const std::function<void()>& during) {
        std::optional<Rescaling::Token> motion;
        motion.emplace();
        during();
        QCoreApplication::processEvents(); // what the motion itself repaints
        repaintedA.clear();
        repaintedB.clear();
        motion.reset();
        QCoreApplication::processEvents(); // the settling
        QCoreApplication::processEvents(); // the scenes' updates
        return QList<bool> {!repaintedA.isEmpty(), !repaintedB.isEmpty()};
    };

    // Nothing stretched: every picture already shows sharp.
    QCOMPARE(repaintedAfter([] {}), (QList<bool> {false, false}));
    // The layer stretched in a's view: a alone draws it sharp again.
    QCOMPARE(repaintedAfter([&] {
                 item->setScale(1.5);
                 viewA.viewport()->repaint();
             }),
             (QList<bool> {true, false}));
    // Stretched into a picture drawn offscreen, which any scene may show: both.
    int drawn = 0;
    QCOMPARE(repaintedAfter([&] { paintLayer(item->cache, 1.25, drawn); }), (QList<bool> {true, true}));
}

void MotionTest::fullShadowCacheDropsTheLeastRecent()
{
    const auto draw = [](int shape) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        Shadow::draw(p, QRectF(0, 0, 8 + shape * 0.25, 8), 2, Qt::black, 2, QPointF());
    };
    for (int shape = 0; shape < Shadow::kept; ++shape)
        draw(shape);
    draw(0); // used again: now the most recent
    int blurs = Shadow::blurs();
    draw(Shadow::kept); // one more than fits
    QCOMPARE(Shadow::blurs() - blurs, 1);
    blurs = Shadow::blurs();
    draw(0);
    QCOMPARE(Shadow::blurs() - blurs, 0);
    draw(2);
    QCOMPARE(Shadow::blurs() - blurs, 0);
    draw(1); // the least recent made room
    QCOMPARE(Shadow::blurs() - blurs, 1);
}

void MotionTest::coverStartsWithoutFading()
{
    CardScene stage(QStringLiteral("playing"), 1);
    QVERIFY(FrameDriver::shared().idle()); // the card appears as it is, its keys too
    const QImage before = stage.render();
    const DrawnPictures rest;
    // The next poll reports the same track: nothing to fade, nothing to draw.
    stage.model.setTrack(stage.model.track());
    QVERIFY(FrameDriver::shared().idle());
    QCOMPARE(stage.render(), before);
    QCOMPARE(DrawnPictures().since(rest).layers, 0);
}

void MotionTest::animationsDrawEachPictureOnce_data()
{
    QTest::addColumn<QString>("animation");
    QTest::addColumn<double>("density");
    QTest::addColumn<int>("layers");
    QTest::addColumn<int>("between");
    // Shared pictures (shadows, symbols) were made by a first run; the card's own layers are new.
    // The paused look (the shadows around the face) was drawn between frames while it played.
    // Pause: the cover at rest, the play key's glow and disc under its swapping symbol, the play
    // key with its new symbol.
    // Play (after a pause): the play key's pictures; the cover ends as the playing look it
    // started the pause from, and draws nothing.
    // Track change: the backdrop and the cover's face with the new cover (the pictures from
    // before fade out as they were kept), the cover at rest and its paused look; the play key's
    // glow in the new tint.
    // Drawn between frames, not in the frame that first shows them: the paused cover at rest
    // while the spring runs; the new face and backdrop while the fades are too faint to show
    // them (at least the face: a frame stalled past the backdrop's first showing draws it there).
    for (double density : {1.0, 2.0}) {
        QTest::addRow("pause@%g", density) << QStringLiteral("pause") << density << 3 << 1;
        QTest::addRow("play@%g", density) << QStringLiteral("play") << density << 2 << 0;
        QTest::addRow("track@%g", density) << QStringLiteral("track") << density << 5 << 1;
    }
}

void MotionTest::animationsDrawEachPictureOnce()
{
    QFETCH(QString, animation);
    QFETCH(double, density);
    QFETCH(int, layers);
    QFETCH(int, between);
    const QImage art = CardStage::sampleCover(QColor(40, 160, 90), QColor(20, 40, 120));
    const auto setPlaying = [](PlayerModel& model, bool playing) {
        Track track = model.track();
        track.playing = playing;
        model.setTrack(track);
    };
    // As a poll starts it: the track reported paused or playing, or a new track whose cover arrives.
    const auto start = [&](PlayerModel& model) {
        Track track = model.track();
        if (animation != QLatin1String("track")) {
            setPlaying(model, animation == QLatin1String("play"));
        } else {
            track.artURL = QStringLiteral("https://covers.example/next");
            model.setTrack(track);
            model.showArt(art, track.artURL);
        }
    };
    // The time between two frames: what fell due while the test slept runs before the next
    // frame, as the app's event loop runs it.
    const auto betweenFrames = [] {
        QTest::qWait(4);
        QCoreApplication::processEvents();
    };
    // Every frame painted, as the drawer's window would; one mid-way is kept for looking at.
    bool opaque = true;
    int drawnBetween = 0;
    const auto playThrough = [&](CardScene& stage) {
        int frames = 0;
        QElapsedTimer clock;
        clock.start();
        bool saved = false;
        drawnBetween = 0;
        while (!FrameDriver::shared().idle()) {
            const DrawnPictures gap;
            betweenFrames();
            if (frames > 0)
                drawnBetween += DrawnPictures().since(gap).layers;
            const QImage frame = stage.render(Qt::transparent);
            opaque = opaque && opaqueInside(frame);
            ++frames;
            if (!saved && clock.elapsed() > 250) { // soft at most, never misplaced
                CardStage::saveIfAsked(frame, QStringLiteral("motion-%1-%2-moving").arg(animation).arg(density));
                saved = true;
            }
        }
        return frames;
    };
    // Where the animation starts: a play from a pause the card has gone through.
    const auto setUp = [&](CardScene& stage) {
        stage.render();
        betweenFrames(); // what the card draws ahead once it shows
        if (animation != QLatin1String("play"))
            return true;
        setPlaying(stage.model, false);
        playThrough(stage);
        const bool settled = settleMotions();
        stage.render();
        return settled;
    };
    QVERIFY(settleMotions());
    {
        CardScene first(QStringLiteral("playing"), density);
        QVERIFY(setUp(first));
        start(first.model);
        playThrough(first);
        QVERIFY(settleMotions());
        first.render();
    }

    CardScene stage(QStringLiteral("playing"), density);
    QVERIFY(setUp(stage));
    const DrawnPictures rest;
    start(stage.model);
    QVERIFY(!FrameDriver::shared().idle());
    const int frames = playThrough(stage);
    QVERIFY2(frames >= 10, qPrintable(QString::number(frames)));
    QVERIFY(opaque);
    QVERIFY(settleMotions());
    const QImage settled = stage.render();
    CardStage::saveIfAsked(settled, QStringLiteral("motion-%1-%2-settled").arg(animation).arg(density));
    const DrawnPictures drawn = DrawnPictures().since(rest);
    QVERIFY2(drawn.layers <= layers, qPrintable(QStringLiteral("%1 layers in %2 frames").arg(drawn.layers).arg(frames)));
    QVERIFY2(drawnBetween >= between, qPrintable(QStringLiteral("%1 layers between frames").arg(drawnBetween)));
    QCOMPARE(drawn.blurs, 0);
    QCOMPARE(drawn.soft, 0);

    // At rest it is the card that was in that state from the start, to the pixel.
    CardScene still(QStringLiteral("playing"), density);
    still.model.staticRender = true;
    start(still.model);
    QCOMPARE(settled, still.render());
}

void MotionTest::movingCoverKeepsItsEdgeSmooth_data()
{
    QTest::addColumn<double>("density");
    QTest::addRow("density 1") << 1.0;
    QTest::addRow("density 2") << 2.0;
}

// Mid-way through the pause spring the cover is its picture scaled: along the rounded corners'
// arcs, just inside the face, it shows as the two looks drawn sharp at that scale and mixed do, to
// within what smoothing softens. Scaled without smoothing, the arc steps a pixel in and out.
void MotionTest::movingCoverKeepsItsEdgeSmooth()
{
    QFETCH(double, density);
    constexpr double side = 272;
    constexpr double corner = 20;
    QVERIFY(settleMotions());
    CardScene stage(QStringLiteral("playing"), density);
    stage.render();
    Cover& cover = stage.card->cover();
    Track track = stage.model.track();
    track.playing = false;
    stage.model.setTrack(track);
    // Caught as it passes mid-way, however the frames fall on a loaded machine.
    QVERIFY(QTest::qWaitFor([&] { return cover.scale() < 0.96; }, settleMs));
    const double scale = cover.scale();
    const QImage moving = stage.render();
    QVERIFY(!FrameDriver::shared().idle());
    CardStage::saveIfAsked(moving, QStringLiteral("cover-edge-moving-%1").arg(density));

    // What it should show: the playing and the paused look, each drawn sharp at that scale, mixed
    // as the spring mixes them.
    const auto sharpAt = [&](const QString& state) {
        CardScene still(state, density);
        still.card->cover().setScale(scale);
        return still.render();
    };
    const QImage playing = sharpAt(QStringLiteral("playing"));
    const QImage paused = sharpAt(QStringLiteral("paused"));
    const double mix = (1 - scale) / (1 - Cover::pausedScale);
    const auto channel = [](QRgb pixel, int shift) { return int(pixel >> shift & 0xff); };
    const auto sharp = [&](int x, int y, int shift) {
        return channel(playing.pixel(x, y), shift) * (1 - mix) + channel(paused.pixel(x, y), shift) * mix;
    };

    // Pixels whose centres lie within 1.5 pixels inside an arc: the face's colour, antialiased
    // against what lies outside it.
    const QRectF face = cover.mapRectToScene(QRectF(0, 0, side, side)); // the card's scale included
    const double radius = corner * face.width() / side * density;
    const double inset = radius; // each arc's centre, from the face's corners
    const QRectF onImage(face.topLeft() * density, face.size() * density);
    const QPointF centres[] {onImage.topLeft() + QPointF(inset, inset), onImage.topRight() + QPointF(-inset, inset),
                             onImage.bottomLeft() + QPointF(inset, -inset),
                             onImage.bottomRight() + QPointF(-inset, -inset)};
    int worst = 0;
    int samples = 0;
    for (const QPointF& centre : centres) {
        const QPointF out(centre.x() < onImage.center().x() ? -1 : 1, centre.y() < onImage.center().y() ? -1 : 1);
        for (int y = int(centre.y() - radius - 2); y <= int(centre.y() + radius + 2); ++y)
            for (int x = int(centre.x() - radius - 2); x <= int(centre.x() + radius + 2); ++x) {
                const QPointF at = QPointF(x + 0.5, y + 0.5) - centre;
                if (at.x() * out.x() <= 0 || at.y() * out.y() <= 0)
                    continue; // not in this corner's quarter
                const double depth = radius - std::hypot(at.x(), at.y());
                if (depth < 0 || depth > 1.5)
                    continue;
                const QRgb shown = moving.pixel(x, y);
                int e = 0;
                for (int shift : {16, 8, 0}) // red, green, blue
                    e = std::max(e, int(std::lround(std::abs(channel(shown, shift) - sharp(x, y, shift)))));
                worst = std::max(worst, e);
                ++samples;
            }
    }
    QVERIFY(samples > 100);
    // Smoothed, about 25 levels at worst; stepped, 40 to 70.
    QVERIFY2(worst <= 32, qPrintable(QString::number(worst)));
}
