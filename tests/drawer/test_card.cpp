/*
 * Drives the card against a PlayerModel that CardStage::stage puts into a named state, then checks
 * either pixels or what the card's accessors report. Picture tests paint a scene into an image
 * through render or renderCard, while mouse tests send scene events straight to an item and record
 * what reaches the model's callbacks. The card and the drawer root are built on a reference to the
 * model, so the model is declared before them. A test that wants its own art calls showArt after
 * stage, which would otherwise replace it with the sample cover.
 */
#include "test_card.h"

#include "cardstage.h"
#include "drawer/card/cover.h"
#include "drawer/card/keys.h"
#include "drawer/card/playercard.h"
#include "drawer/controls/iconbutton.h"
#include "drawer/controls/marquee.h"
#include "drawer/controls/scrubber.h"
#include "drawer/controls/slim.h"
#include "drawer/drawermodel.h"
#include "drawer/views/drawerroot.h"
#include "drawer/views/resizehandle.h"
#include "fetched.h"
#include "player/playermodel.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsScene>
#include <QPainter>
#include <QtTest>

namespace {
// Source is in scene units and the image is its size times zoom, rounded to whole pixels. The
// opaque fill gives translucent parts a fixed colour to blend with.
QImage render(QGraphicsScene& scene, const QRectF& source, double zoom = 1)
{
    QImage image((source.size() * zoom).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 44, 52));
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    scene.render(&p, QRectF(QPointF(0, 0), image.size()), source);
    return image;
}

// Builds a new card for each picture, so nothing carries over from an earlier one except through
// the model. The scene owns the card and deletes it on return.
QImage renderCard(PlayerModel& model)
{
    QGraphicsScene scene;
    auto* card = new PlayerCard(model, false);
    scene.addItem(card);
    return render(scene, QRectF(0, 0, PlayerCard::width, PlayerCard::height));
}

// Sum of the channel differences, alpha left out: 0 for equal colours, 765 between black and
// white.
int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Sends the press and release to the item itself, without looking for what lies under the point,
// so an item covered by another would still get them. Callers check visibility separately.
void click(QGraphicsScene& scene, QGraphicsItem* item)
{
    const QPointF c = item->boundingRect().center();
    for (auto type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
        QGraphicsSceneMouseEvent event(type);
        event.setButton(Qt::LeftButton);
        event.setPos(c);
        event.setScenePos(item->mapToScene(c));
        scene.sendEvent(item, &event);
    }
}
} // namespace

void CardTest::rendersEveryState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("scale");
    for (const char* state : {"empty", "loading", "signin", "playing", "paused", "ad", "long", "notice"})
        for (double scale : {1.0, 1.4})
            QTest::addRow("%s@%g", state, scale) << QString::fromLatin1(state) << scale;
}

void CardTest::rendersEveryState()
{
    QFETCH(QString, state);
    QFETCH(double, scale);
    PlayerModel model;
    DrawerModel drawer;
    drawer.setScale(scale);
    drawer.setOpen(true);
    CardStage::stage(model, state);
    QGraphicsScene scene;
    auto* root = new DrawerRoot(model, drawer);
    scene.addItem(root);
    const QImage image = render(scene, root->boundingRect());
    // The image takes its size from the bounding rectangle, so this holds the root's bounds to the
    // content size at either scale.
    QCOMPARE(image.size(), root->contentSize().toSize());
    CardStage::saveIfAsked(image, QStringLiteral("card-%1-%2").arg(state).arg(scale));
}

void CardTest::resizeGripTurnsWithTheEdge_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("risesRight"); // the arrow runs from lower left to upper right
    QTest::newRow("docked right: turned") << false << true;
    QTest::newRow("docked left: mirrored, upright") << true << false;
}

void CardTest::resizeGripTurnsWithTheEdge()
{
    const bool left = fetched<bool>("left");
    PlayerModel model;
    DrawerModel drawer;
    drawer.setOpen(true);
    DrawerRoot root(model, drawer);
    // Set once the root exists, so the handle has to follow the drawer model's present edge.
    drawer.setEdge(left ? Edge::left : Edge::right);
    QCOMPARE(root.handle().mirrored(), left);

    // The grip alone, four times over: white arrow on the dark circle.
    constexpr int zoom = 4;
    QImage image(QSize(ResizeHandle::side, ResizeHandle::side) * zoom, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    // Scaling the painter draws the arrow at four times the resolution instead of enlarging
    // finished pixels, which leaves more samples along each diagonal.
    p.scale(zoom, zoom);
    root.handle().paint(&p, nullptr, nullptr);
    p.end();
    CardStage::saveIfAsked(image, left ? QStringLiteral("grip-left") : QStringLiteral("grip-right"));
    // Light along each diagonal, inside the circle's border.
    auto light = [&](bool rising) {
        int sum = 0;
        const int n = image.width();
        // Takes matching pixels from both halves of a diagonal and leaves out the middle, where
        // the two diagonals meet and would share their light. For n = 80, i runs from 20 to 37 and
        // its mirror from 59 down to 42.
        for (int i = n / 4; i < n / 2 - 2; ++i)
            for (int j : {i, n - 1 - i}) {
                const int x = j;
                // Image y grows downwards, so the rising diagonal needs y flipped.
                const int y = rising ? n - 1 - j : j;
                sum += qGray(image.pixel(x, y));
            }
        return sum;
    };
    const int rising = light(true);
    const int falling = light(false);
    // Twice the light is a clear margin for one direction, and a grip that drew nothing fails too,
    // as 0 is not greater than 0.
    QVERIFY2(fetched<bool>("risesRight") ? rising > 2 * falling : falling > 2 * rising,
             qPrintable(QStringLiteral("rising %1, falling %2").arg(rising).arg(falling)));
}

void CardTest::pausedLookShrinksTheCover()
{
    // A striped cover: sharp on the cover itself, smooth in the blurred backdrop around it.
    QImage stripes(272, 272, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixelColor(x, y, (x / 2) % 2 ? Qt::white : Qt::black);
    // Adds up the contrast between neighbours on row 156, for x in [from, to), reading one column
    // past the last x. Stripes two pixels wide change colour at every second step, so ten steps at
    // full contrast would give 5 * 765 = 3825, while a blurred area stays near 0.
    auto ripple = [](const QImage& image, int from, int to) {
        int sum = 0;
        for (int x = from; x < to; ++x)
            sum += distance(image.pixelColor(x, 156), image.pixelColor(x + 1, 156));
        return sum;
    };
    PlayerModel model;
    CardStage::stage(model, QStringLiteral("playing"));
    model.showArt(stripes, model.track().artURL);
    const QImage playing = renderCard(model);
    CardStage::stage(model, QStringLiteral("paused"));
    // Needed again because stage has just put the sample cover back, and under a different
    // address.
    model.showArt(stripes, model.track().artURL);
    const QImage paused = renderCard(model);
    // Just inside the cover's left edge: stripes while playing, backdrop once the cover shrank.
    QVERIFY(ripple(playing, 22, 32) > 1000);
    QVERIFY(ripple(paused, 22, 32) < 200);
    // Further in, the cover shows either way.
    QVERIFY(ripple(paused, 60, 70) > 1000);
}

void CardTest::tintFollowsTheCover()
{
    PlayerModel model;
    CardStage::stage(model, QStringLiteral("playing"));
    const QPoint corner(300, 400); // backdrop only
    // Both covers go through the same model, so the second picture shows whether the backdrop
    // changes with the art. Only the order of red and blue is compared, which leaves the exact
    // shade free.
    model.showArt(CardStage::sampleCover(QColor(20, 60, 230), QColor(10, 30, 160)), QStringLiteral("blue"));
    const QColor blue = renderCard(model).pixelColor(corner);
    model.showArt(CardStage::sampleCover(QColor(230, 40, 20), QColor(160, 20, 10)), QStringLiteral("red"));
    const QColor red = renderCard(model).pixelColor(corner);
    QVERIFY2(blue.blue() > blue.red(), qPrintable(blue.name()));
    QVERIFY2(red.red() > red.blue(), qPrintable(red.name()));
}

void CardTest::controlsFollowTheTrack()
{
    PlayerModel model;
    // One card lives through all the states below, so each check depends on it following the model
    // after construction.
    PlayerCard card(model, false);
    CardStage::stage(model, QStringLiteral("empty"));
    QVERIFY(!card.likeKey().isVisible());
    QVERIFY(!card.scrubber().isEnabled());
    QCOMPARE(card.scrubber().opacity(), 0.35);
    QCOMPARE(card.cover().placeholderSymbol(), QStringLiteral("music.note"));
    QVERIFY(!card.cover().paused());

    CardStage::stage(model, QStringLiteral("ad"));
    QVERIFY(!card.scrubber().isEnabled()); // an ad cannot be seeked, but is not dimmed
    QCOMPARE(card.scrubber().opacity(), 1.0);
    QVERIFY(card.likeKey().isVisible());
    QCOMPARE(card.title().text(), QStringLiteral("Midnight City"));
    QCOMPARE(card.subtitle().text(), QStringLiteral("M83"));

    CardStage::stage(model, QStringLiteral("playing"));
    QCOMPARE(card.likeKey().symbol(), QStringLiteral("heart.fill"));
    QVERIFY(card.playKey().playing());
    QVERIFY(card.scrubber().isEnabled());
    // The track's volume runs from 0 to 100 and the slider's value from 0 to 1, so 70 shows as
    // 0.7.
    QCOMPARE(card.volume().shownValue(), 0.7);

    CardStage::stage(model, QStringLiteral("long"));
    card.setRunning(true);
    QVERIFY(!card.title().scrolls()); // a static render never scrolls
    model.staticRender = false;
    // The flag is a plain assignment on the model, so running is switched off and on to have the
    // title decide again.
    card.setRunning(false);
    card.setRunning(true);
    QVERIFY(card.title().scrolls());
    card.setRunning(false);
    QVERIFY(!card.title().scrolls());
}

void CardTest::signInKeyOpensTheWindowOnly()
{
    PlayerModel model;
    QGraphicsScene scene;
    auto* card = new PlayerCard(model, false);
    scene.addItem(card);
    CardStage::stage(model, QStringLiteral("signin"));
    QVERIFY(model.needLogin());
    QCOMPARE(card->cover().placeholderSymbol(), QStringLiteral("person.crop.circle.badge.questionmark"));
    QVERIFY(card->signInKey().isVisible());
    QVERIFY(!card->playKey().isVisible());
    int opened = 0;
    QList<Command> commands;
    // Hooked up after stage, so the counts hold only what the click causes.
    model.onOpenLibrary = [&] { ++opened; };
    model.onCommand = [&](const Command& c) { commands.append(c); };
    click(scene, &card->signInKey());
    // The press and release pair must count as one opening, not two.
    QCOMPARE(opened, 1);
    QVERIFY(commands.isEmpty());
}

void CardTest::volumeDragStreamsCommands()
{
    PlayerModel model;
    QGraphicsScene scene;
    auto* card = new PlayerCard(model, false);
    scene.addItem(card);
    CardStage::stage(model, QStringLiteral("playing"));
    QList<double> volumes;
    model.onCommand = [&](const Command& c) {
        if (c.kind == Command::Kind::volume)
            volumes.append(c.value);
    };
    Slim& slim = card->volume();
    const double w = slim.boundingRect().width();
    // The drag starts left of the slider and ends 20 past its right end, to cover clamping at both
    // ends.
    for (auto [type, x] : {std::pair{QEvent::GraphicsSceneMousePress, -5.0}, {QEvent::GraphicsSceneMouseMove, w / 2},
                           {QEvent::GraphicsSceneMouseMove, w + 20}, {QEvent::GraphicsSceneMouseRelease, w + 20}}) {
        QGraphicsSceneMouseEvent event(type);
        event.setButton(Qt::LeftButton);
        // As in a real drag, the button is held through the moves and no longer held at the
        // release.
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        // Only the item's own coordinates are filled in, so the slider has to work from those.
        event.setPos(QPointF(x, 8));
        scene.sendEvent(&slim, &event);
    }
    // The press at -5 clamps to 0, the middle gives 50 and w + 20 clamps to 100. The release at
    // that same place adds no fourth command.
    QCOMPARE(volumes, (QList<double>{0, 50, 100}));
    // Nothing answers the commands here, so the model has to take the new volume over by itself.
    QCOMPARE(model.track().volume, 100.0);
}
