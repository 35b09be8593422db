#include "test_devicecard.h"

#include "cardstage.h"
#include "drawnpictures.h"
#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/rescaling.h"
#include "drawer/controls/subtreepicture.h"
#include "platform/mediaclock.h"
#include "platform/framedriver.h"
#include "shared/lang.h"
#include "platform/settings.h"
#include "player/playermodel.h"
#include "skinpictures.h"
#include "skins/devicecard.h"
#include "skins/discplayer.h"
#include "skins/primitives.h"
#include "skins/spinningdisc.h"
#include "skins/skinmenu.h"
#include "skins/skinsahead.h"
#include "skins/softshadow.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QProcess>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <numbers>

namespace {
const QString check = QStringLiteral("✓ ");

QAction* find(QMenu& menu, const QString& name)
{
    for (QAction* action : menu.actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// The card with room for its shadow, on a ground that stands for the drawer panel's cleared pixels.
QImage renderWithShadow(QGraphicsScene& scene, const QSizeF& card, const QColor& ground)
{
    const QRectF area(-40, -40, card.width() + 80, card.height() + 100);
    QImage image((area.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    scene.render(&p, QRectF(QPointF(0, 0), image.size()), area);
    return image;
}

// The view's own picture, without its children's, at twice its size, drawn sharp even while
// some motion runs.
QImage ownPicture(CardItem& view)
{
    const Rescaling::Sharp sharp;
    const QRectF box = view.boundingRect();
    QImage image((box.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.scale(2, 2);
    p.translate(-box.topLeft());
    QStyleOptionGraphicsItem option;
    option.exposedRect = box;
    view.paint(&p, &option, nullptr);
    return image;
}

// Picks a finish of a skin from the card's menu, opened afresh as the user opens it; a skin of
// one finish is picked by its own item.
void pick(PlayerModel& model, const QString& skin, const QString& finish)
{
    QMenu menu;
    SkinMenu::fill(menu, model);
    QAction* action = find(menu, skin);
    if (action->menu())
        action = find(*action->menu(), finish);
    action->trigger();
}

// Every opacity the watched views take, each view's values in order, with when each came.
struct OpacityLog {
    QHash<const CardItem*, QList<double>> values;
    QHash<const CardItem*, QList<double>> times;
    void watch(CardItem* view)
    {
        values[view] = {view->opacity()};
        times[view] = {mediaClock()};
        QObject::connect(view, &QGraphicsObject::opacityChanged, view, [this, view] {
            values[view].append(view->opacity());
            times[view].append(mediaClock());
        });
    }
    // The largest change of one view's opacity from one value to the next beyond what the fade's
    // spring travels in the time between them: a spring follows the clock, so a frame the machine
    // held back moves further, but a jump is never part of it. A value is logged when shown, up to
    // a frame away from the time its step was worked out for.
    double largestJump() const
    {
        constexpr double fastestSpring = 8; // opacity per second, above the fade's peak speed (6)
        constexpr double frameSlack = 1.0 / 30;
        double largest = 0;
        for (auto it = values.begin(); it != values.end(); ++it) {
            const QList<double>& seen = it.value();
            const QList<double>& at = times[it.key()];
            for (qsizetype i = 1; i < seen.size(); ++i)
                largest = std::max(largest, std::abs(seen[i] - seen[i - 1]) - fastestSpring * (at[i] - at[i - 1] + frameSlack));
        }
        return largest;
    }
};

// A card about a third into the fade a menu pick starts, from the glass card to the digital player.
struct MidFade {
    explicit MidFade(bool running)
    {
        model.setSkin(Skin::glass, 0);
        card = new DeviceCard(model, running);
        scene.addItem(card);
        first = card->view();
        pick(model, QStringLiteral("digital"), QStringLiteral("0"));
        second = card->view();
    }
    // False when the fade never got that far.
    bool reached() const
    {
        return QTest::qWaitFor([this] { return second->opacity() >= 0.3; }, 2000);
    }

    PlayerModel model;
    QGraphicsScene scene;
    DeviceCard* card;
    QPointer<CardItem> first; // leaving
    QPointer<CardItem> second; // coming in
};

// The card host as the drawer shows it: at card scale 1.4, playing, painted at a pixel density
// over an area that holds the views of both skins of a change with their shadows.
struct ScaledCard {
    static constexpr double cardScale = 1.4;

    ScaledCard(Skin skin, Skin other, double density, bool still = false)
        : density(density)
    {
        model.setSkin(skin, 0);
        CardStage::stage(model, QStringLiteral("playing"));
        model.staticRender = still;
        card = new DeviceCard(model, false);
        card->setScale(cardScale);
        scene.addItem(card);
        const QSizeF a = Skin(DeviceCard::shownSkin(skin)).baseSize();
        const QSizeF b = Skin(DeviceCard::shownSkin(other)).baseSize();
        area = QSizeF(std::max(a.width(), b.width()) + 80, std::max(a.height(), b.height()) + 100);
    }

    // Centred on the card's frame, as the views are.
    QImage render()
    {
        QRectF shown(QPointF(), area);
        shown.moveCenter(QRectF(QPointF(), card->size()).center() + QPointF(0, 10));
        const QRectF source(shown.topLeft() * cardScale, area * cardScale);
        QImage image((source.size() * density).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(density);
        image.fill(QColor(40, 44, 52));
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        scene.render(&p, QRectF(QPointF(), source.size()), source);
        return image;
    }

    double density;
    PlayerModel model;
    QGraphicsScene scene;
    DeviceCard* card;
    QSizeF area; // in card points
};

QStringList marked(QMenu& menu)
{
    QStringList out;
    for (QAction* action : menu.actions()) {
        if (action->text().startsWith(check))
            out << action->objectName();
        if (action->menu())
            for (const QString& inner : marked(*action->menu()))
                out << action->objectName() + QLatin1Char('/') + inner;
    }
    return out;
}
} // namespace

void DeviceCardTest::menuMarks_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("finish");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("glass") << "glass" << 0 << QStringList {"source/youtube", "glass"};
    QTest::newRow("disc finish 1") << "disc" << 1 << QStringList {"source/youtube", "disc/1"};
    QTest::newRow("cassette finish 3") << "cassette" << 3 << QStringList {"source/youtube", "cassette/3"};
    // A stored index past the finishes marks none of them.
    QTest::newRow("disc finish 7") << "disc" << 7 << QStringList {"source/youtube"};
}

void DeviceCardTest::menuMarks()
{
    QFETCH(QString, skin);
    QFETCH(int, finish);
    QFETCH(QStringList, marks);
    PlayerModel model;
    model.setSkinValue(*Skin::fromRaw(skin));
    model.setFinishIndex(finish);
    QMenu menu;
    SkinMenu::fill(menu, model);
    QCOMPARE(marked(menu), marks);

    // Order: the source submenu, a divider, then the skins; finish submenu titles carry no mark.
    const QList<QAction*> items = menu.actions();
    QCOMPARE(items.size(), 6);
    QCOMPARE(items[0]->text(), L("Источник: YouTube Music", "Source: YouTube Music"));
    QVERIFY(items[1]->isSeparator());
    for (int i = 0; i < 4; ++i) {
        const Skin s = Skin::allCases()[i];
        QCOMPARE(items[i + 2]->objectName(), s.rawValue());
        QCOMPARE(items[i + 2]->menu() != nullptr, s != Skin::glass);
        if (s != Skin::glass)
            QCOMPARE(items[i + 2]->text(), s.name());
    }
    QCOMPARE(find(menu, QStringLiteral("source"))->menu()->actions().size(), 4);
    // The menu, kept between openings, follows a change made elsewhere at its next one, and
    // holds no submenus of the filling before.
    const qsizetype submenus = menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size();
    model.setSource(SourceKind::spotify);
    SkinMenu::fill(menu, model);
    QCOMPARE(menu.actions()[0]->text(), L("Источник: Spotify", "Source: Spotify"));
    QCOMPARE(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), submenus);
    QVERIFY(marked(menu).contains(QStringLiteral("source/spotify")));
}

void DeviceCardTest::menuActsThroughTheModel()
{
    PlayerModel model;
    model.setSource(SourceKind::apple);
    QList<SourceKind> switched;
    model.onSwitchSource = [&](SourceKind kind) { switched << kind; };
    QMenu menu;
    SkinMenu::fill(menu, model);
    QMenu* sources = find(menu, QStringLiteral("source"))->menu();
    find(*sources, QStringLiteral("yandex"))->trigger();
    find(*sources, QStringLiteral("apple"))->trigger(); // the current one too; the switch ignores it
    QCOMPARE(switched, (QList<SourceKind> {SourceKind::yandex, SourceKind::apple}));

    find(*find(menu, QStringLiteral("cassette"))->menu(), QStringLiteral("2"))->trigger();
    QCOMPARE(model.skin(), Skin::cassette);
    QCOMPARE(model.finishIndex(), 2);
    QCOMPARE(Settings::text(QStringLiteral("skin"), {}), QStringLiteral("cassette"));
    QCOMPARE(Settings::integer(QStringLiteral("finish"), 0), 2);
    find(menu, QStringLiteral("glass"))->trigger();
    QCOMPARE(model.skin(), Skin::glass);
    QCOMPARE(model.finishIndex(), 0);
}

void DeviceCardTest::menuPickCrossFades()
{
    PlayerModel model;
    model.setSkin(Skin::glass, 0);
    QGraphicsScene scene;
    auto* card = new DeviceCard(model, true);
    scene.addItem(card);
    CardItem* before = card->view();
    QMenu menu;
    SkinMenu::fill(menu, model);
    find(*find(menu, QStringLiteral("disc"))->menu(), QStringLiteral("1"))->trigger();

    // A fresh view comes in from nothing at 0.9 while the old one is still fully there.
    QVERIFY(card->view() != before);
    QCOMPARE(card->leaving(), QList<CardItem*> {before});
    QCOMPARE(card->view()->opacity(), 0.0);
    QCOMPARE(card->view()->scale(), DeviceCard::enterScale);
    QCOMPARE(before->opacity(), 1.0);
    QVERIFY(!before->isEnabled());
    QCOMPARE(card->view()->transformOriginPoint(), QRectF(QPointF(), card->size()).center());

    // Halfway: both partly visible, the new one growing, together about whole.
    QVERIFY(QTest::qWaitFor([&] { return card->view()->opacity() >= 0.4; }, 2000));
    QVERIFY(card->view()->scale() > DeviceCard::enterScale && card->view()->scale() < 1.05);
    QVERIFY(!card->leaving().isEmpty() && card->leaving().first()->opacity() <= 0.6);

    QPointer<CardItem> old(before);
    QVERIFY(QTest::qWaitFor([&] { return card->leaving().isEmpty(); }, 3000));
    QVERIFY(old.isNull()); // the old view and its timers are gone
    QCOMPARE(card->view()->opacity(), 1.0);
    QCOMPARE(card->view()->scale(), 1.0);
}

void DeviceCardTest::otherChangesSwapAtOnce()
{
    PlayerModel model;
    model.setSkin(Skin::digital, 0);
    DeviceCard card(model, true);
    QPointer<CardItem> first(card.view());

    // The status menu sets the skin without an animation.
    model.setSkin(Skin::cassette, 1);
    QVERIFY(first.isNull());
    QVERIFY(card.leaving().isEmpty());
    QCOMPARE(card.view()->opacity(), 1.0);
    QCOMPARE(card.view()->scale(), 1.0);

    // A finish change keeps the view; picking the current skin again changes nothing visible.
    CardItem* view = card.view();
    model.setSkin(Skin::cassette, 2);
    QCOMPARE(card.view(), view);
    DeviceCard::animated(Motion::spring(0.45, 0.75), [&] { model.setSkin(Skin::cassette, 2); });
    QCOMPARE(card.view(), view);
    QVERIFY(card.leaving().isEmpty());

    // Back and forth makes a fresh view each time.
    model.setSkin(Skin::glass, 0);
    QVERIFY(card.view() != view);
    QCOMPARE(card.size(), Skin(DeviceCard::shownSkin(Skin::glass)).baseSize());
}

// A second pick while the first still fades: every view fades on from the opacity it has.
void DeviceCardTest::repickMidFadeFadesOnFromThere()
{
    MidFade fade(true);
    QVERIFY(fade.reached());
    OpacityLog log;
    log.watch(fade.first);
    log.watch(fade.second);
    const double firstAt = fade.first->opacity();
    const double secondAt = fade.second->opacity();

    pick(fade.model, QStringLiteral("disc"), QStringLiteral("1"));
    CardItem* third = fade.card->view();
    QCOMPARE(fade.second->opacity(), secondAt);
    QVERIFY(fade.first);
    QCOMPARE(fade.first->opacity(), firstAt);
    const QList<CardItem*> faded = fade.card->leaving();
    QCOMPARE(faded, (QList<CardItem*> {fade.first, fade.second}));
    QCOMPARE(third->opacity(), 0.0);
    log.watch(third);

    QVERIFY(QTest::qWaitFor([&] { return fade.card->leaving().isEmpty(); }, 3000));
    QVERIFY2(log.largestJump() < 0.1, qPrintable(QString::number(log.largestJump())));
    QVERIFY(fade.first.isNull() && fade.second.isNull());
    // Both old views went out at nothing, each having faded frame by frame.
    for (const CardItem* gone : faded) {
        QVERIFY(log.values[gone].size() > 3);
        QCOMPARE(log.values[gone].last(), 0.0);
    }
    QCOMPARE(third->opacity(), 1.0);
    QCOMPARE(third->scale(), 1.0);
}

// A change from elsewhere while a pick still fades swaps at once and ends the fade for good.
void DeviceCardTest::plainChangeMidFadeEndsIt()
{
    MidFade fade(false);
    QVERIFY(fade.reached());

    fade.model.setSkin(Skin::cassette, 1);
    QVERIFY(fade.first.isNull() && fade.second.isNull());
    QVERIFY(fade.card->leaving().isEmpty());
    CardItem* third = fade.card->view();
    QCOMPARE(third->opacity(), 1.0);
    QCOMPARE(third->scale(), 1.0);
    OpacityLog log;
    log.watch(third);
    QVERIFY(QTest::qWaitFor([] { return FrameDriver::shared().idle(); }, 3000));
    QCOMPARE(log.values[third], QList<double> {1.0});
    QCOMPARE(third->scale(), 1.0);
}

void DeviceCardTest::rendersTheGlassCard()
{
    PlayerModel model;
    model.setSkin(Skin::glass, 0);
    CardStage::stage(model, QStringLiteral("playing"));
    QGraphicsScene scene;
    auto* card = new DeviceCard(model, false);
    scene.addItem(card);
    const QImage image = SkinPictures::render(*card, card->size(), 2);
    QCOMPARE(image.size(), QSize(624, 1060));
    // The card draws: the cover's centre is far from the backdrop's grey.
    QVERIFY(image.pixelColor(312, 300) != QColor(40, 44, 52));
    SkinPictures::save(image, QStringLiteral("glass-0"));
}

void DeviceCardTest::overClearLooksTheSame_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("crossFading");
    QTest::addColumn<bool>("replaces"); // the new view has a bottom layer to copy without blending
    QTest::newRow("glass") << "digital" << "glass" << false << true;
    QTest::newRow("digital") << "glass" << "digital" << false << true;
    QTest::newRow("disc") << "glass" << "disc" << false << false;
    QTest::newRow("cassette") << "glass" << "cassette" << false << false;
    QTest::newRow("glass fading into digital") << "glass" << "digital" << true << true;
    QTest::newRow("digital fading into glass") << "digital" << "glass" << true << true;
}

// A card over cleared pixels may replace them with its bottom layer instead of blending: the
// picture must stay the same, also while two views cross-fade over each other.
void DeviceCardTest::overClearLooksTheSame()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, crossFading);
    QFETCH(bool, replaces);
    PlayerModel model;
    model.setSkin(*Skin::fromRaw(from), 0);
    CardStage::stage(model, QStringLiteral("playing"));
    QGraphicsScene scene;
    auto* card = new DeviceCard(model, false);
    scene.addItem(card);
    card->setOverClear(true);
    if (crossFading) {
        // A slow fade, so a loaded machine still finds it halfway: it runs by the clock.
        DeviceCard::animated(Motion::spring(3, 1), [&] { model.setSkin(*Skin::fromRaw(to), 0); });
        QVERIFY(QTest::qWaitFor([&] { return card->view()->opacity() >= 0.4; }, 4000));
        QVERIFY(!card->leaving().isEmpty() && card->leaving().first()->opacity() > 0);
    } else {
        model.setSkin(*Skin::fromRaw(to), 0);
    }

    const QImage replaced = renderWithShadow(scene, card->size(), Qt::transparent);
    const QImage onGround = renderWithShadow(scene, card->size(), Qt::darkCyan);
    card->setOverClear(false);
    QCOMPARE(replaced, renderWithShadow(scene, card->size(), Qt::transparent));
    // On pixels that are not clear the difference shows that the new view took the setting.
    if (!crossFading)
        QCOMPARE(onGround != renderWithShadow(scene, card->size(), Qt::darkCyan), replaces);
}

void DeviceCardTest::crossFadeDrawsEachPictureOnce_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<double>("density");
    const QList<std::pair<const char*, const char*>> changes {
        {"digital", "disc"}, {"disc", "cassette"}, {"cassette", "glass"}, {"glass", "digital"}};
    for (double density : {1.0, 2.0})
        for (const auto& [from, to] : changes)
            QTest::addRow("%s-%s@%g", from, to, density) << QString::fromLatin1(from) << QString::fromLatin1(to) << density;
}

// A menu pick fades the pictures the views have, as a compositor would: the outgoing view's are
// faded as they were, in its own finish, the incoming view's are drawn once, stretched while it
// grows and drawn sharp at rest.
void DeviceCardTest::crossFadeDrawsEachPictureOnce()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, density);
    const Skin first = *Skin::fromRaw(from);
    const Skin second = *Skin::fromRaw(to);
    // Every frame painted as the drawer's window would, the first one at once; one mid-way is kept.
    int madeByFirstFrame = 0;
    const auto playThrough = [&](ScaledCard& stage, const std::function<void()>& midway = {}) {
        pick(stage.model, to, QStringLiteral("0"));
        const CardItem* coming = stage.card->view();
        int frames = 0;
        bool saved = false;
        while (!FrameDriver::shared().idle()) {
            const QImage frame = stage.render();
            if (++frames == 1)
                madeByFirstFrame = SubtreePicture::made();
            if (!saved && coming->opacity() >= 0.5) { // soft at most, never misplaced
                SkinPictures::save(frame, QStringLiteral("fade-%1-%2-%3-moving").arg(from, to).arg(density));
                saved = true;
                if (midway)
                    midway();
            }
            QTest::qWait(4);
        }
        return frames;
    };
    QVERIFY(settleMotions());
    {
        ScaledCard once(first, second, density);
        once.render();
        CardItem* going = once.card->view();
        const QImage shown = ownPicture(*going);
        QImage fading;
        // A slower fade: a loaded machine's stalled frame would carry the menu's spring from
        // before mid-way to its end, leaving no frame to look at.
        DeviceCard::animated(Motion::spring(1.5, 1), [&] { playThrough(once, [&] { fading = ownPicture(*going); }); });
        QVERIFY(!fading.isNull());
        QCOMPARE(fading, shown);
        QVERIFY(settleMotions());
        once.render();
    }

    ScaledCard stage(first, second, density);
    stage.render();
    const DrawnPictures rest;
    const int pictures = SubtreePicture::made();
    const int frames = playThrough(stage);
    // Each view went through the fade as one picture, drawn once; the frame of the change drew
    // neither: the outgoing view showed itself, still.
    QCOMPARE(SubtreePicture::made() - pictures, 2);
    QCOMPARE(madeByFirstFrame - pictures, 0);
    QVERIFY2(frames >= 10, qPrintable(QString::number(frames)));
    QVERIFY(settleMotions());
    QVERIFY(stage.card->leaving().isEmpty());
    const QImage settled = stage.render();
    SkinPictures::save(settled, QStringLiteral("fade-%1-%2-%3-settled").arg(from, to).arg(density));
    const DrawnPictures drawn = DrawnPictures().since(rest);
    QCOMPARE(drawn.blurs, 0);
    QCOMPARE(drawn.soft, 0);

    // At rest it is the card that showed the new skin from the start, to the pixel; that card's
    // first paint draws each of its layers once, and the fade drew each at most once more.
    ScaledCard still(second, first, density, true);
    const DrawnPictures before;
    QCOMPARE(settled, still.render());
    const int layers = DrawnPictures().since(before).layers;
    QVERIFY2(drawn.layers <= 2 * layers,
             qPrintable(QStringLiteral("%1 layers in %2 frames; the card has %3").arg(drawn.layers).arg(frames).arg(layers)));
}

void DeviceCardTest::incomingPictureDrawnAheadIsWhole_data()
{
    crossFadeDrawsEachPictureOnce_data();
}

// The incoming picture drawn ahead, a part a frame, is the picture drawn whole at its first
// showing, to the pixel, also when the skin shows for the first time and its body's picture is
// drawn in parts of its own.
void DeviceCardTest::incomingPictureDrawnAheadIsWhole()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(double, density);
    // The incoming view shown alone where it rests, through its picture, drawn from nothing kept.
    // A slow fade, so that frames a loaded machine paints late still find the picture drawn ahead.
    const auto shown = [&](bool drawnAhead) {
        LayerCache::dropKept();
        SoftShadow::dropCaches();
        ScaledCard stage(*Skin::fromRaw(from), *Skin::fromRaw(to), density, true);
        stage.render();
        DeviceCard::animated(Motion::spring(3, 1), [&] { stage.model.setSkin(*Skin::fromRaw(to), 0); });
        CardItem* coming = stage.card->view();
        const auto* picture = qobject_cast<SubtreePicture*>(coming->graphicsEffect());
        if (drawnAhead) {
            while (!picture->drawn()) {
                coming->setOpacity(0); // a frame of the fade that leaves it to the parts drawn after it
                stage.render();
                QTest::qWait(4);
            }
        } else {
            while (coming->opacity() == 0)
                QTest::qWait(4);
        }
        if (picture->drawn() != drawnAhead)
            return QImage();
        for (CardItem* going : stage.card->leaving())
            going->hide();
        coming->setOpacity(1);
        coming->setScale(1);
        return stage.render();
    };
    QVERIFY(settleMotions());
    const QImage ahead = shown(true);
    QVERIFY(!ahead.isNull());
    QVERIFY(settleMotions());
    const QImage whole = shown(false);
    QVERIFY(!whole.isNull());
    QCOMPARE(ahead, whole);
}

// Mid-fade the incoming picture shows where its view is: grown to the view's scale about the
// frame's centre, as the view drawn at that scale looks (a little soft at most).
void DeviceCardTest::incomingPictureGrowsWithItsView()
{
    QVERIFY(settleMotions());
    ScaledCard fading(Skin::glass, Skin::digital, 1, true);
    fading.render();
    DeviceCard::animated(Motion::spring(3, 1), [&] { fading.model.setSkin(Skin::digital, 0); });
    CardItem* coming = fading.card->view();
    const auto* picture = qobject_cast<SubtreePicture*>(coming->graphicsEffect());
    QVERIFY(QTest::qWaitFor([&] { fading.render(); return picture->drawn(); }, 5000));
    for (CardItem* going : fading.card->leaving())
        going->hide();
    coming->setOpacity(1);
    coming->setScale(DeviceCard::enterScale);
    const QImage shown = fading.render();

    ScaledCard resting(Skin::digital, Skin::glass, 1, true);
    resting.card->view()->setScale(DeviceCard::enterScale);
    const QImage drawn = resting.render();
    QCOMPARE(shown.size(), drawn.size());
    qsizetype apart = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 64)
                ++apart;
        }
    QVERIFY2(apart * 200 < qsizetype(shown.width()) * shown.height(), qPrintable(QString::number(apart)));

    // Within a fraction of a pixel of its rest (a spring's tail) it shows as it rests, pixel for pixel.
    coming->setScale(1);
    const QImage atRest = fading.render();
    coming->setScale(0.9995);
    QCOMPARE(fading.render(), atRest);
}

// The incoming view fades in as the picture it was drawn as: its disc starts turning once it
// rests, from where the picture showed it, never a jump; the view going out stops at once.
void DeviceCardTest::incomingViewMovesOnceItRests()
{
    PlayerModel model;
    model.setSkin(Skin::digital, 0);
    CardStage::stage(model, QStringLiteral("playing"));
    QGraphicsScene scene;
    auto* card = new DeviceCard(model, true);
    scene.addItem(card);
    pick(model, QStringLiteral("disc"), QStringLiteral("0"));
    auto* disc = qobject_cast<DiscPlayer*>(card->view());
    QVERIFY(disc);
    QVERIFY(QTest::qWaitFor([&] { return disc->opacity() >= 0.5; }, 2000));
    QVERIFY(!disc->disc().spinning());
    // Coming in while the drawer closes, it stays still at rest as well.
    card->setRunning(false);
    card->setRunning(true);
    QVERIFY(!disc->disc().spinning());
    QVERIFY(QTest::qWaitFor([&] { return card->leaving().isEmpty(); }, 3000));
    QVERIFY(disc->disc().spinning());
    QVERIFY(!disc->graphicsEffect());

    // Back to the digital player while the drawer is closed: nothing turns at rest either.
    card->setRunning(false);
    pick(model, QStringLiteral("disc"), QStringLiteral("1"));
    pick(model, QStringLiteral("cassette"), QStringLiteral("0"));
    pick(model, QStringLiteral("disc"), QStringLiteral("0"));
    auto* again = qobject_cast<DiscPlayer*>(card->view());
    QVERIFY(QTest::qWaitFor([&] { return card->leaving().isEmpty(); }, 3000));
    QVERIFY(!again->disc().spinning());
}

void DeviceCardTest::freshViewFindsItsBodyDrawn_data()
{
    QTest::addColumn<QString>("skin");
    for (const char* skin : {"digital", "disc", "cassette", "glass"})
        QTest::newRow(skin) << QString::fromLatin1(skin);
}

// A skin shown again is a view made afresh: the still layers the process kept for it serve it
// as they were drawn, and another finish is not taken for them.
void DeviceCardTest::freshViewFindsItsBodyDrawn()
{
    QFETCH(QString, skin);
    const Skin shown = *Skin::fromRaw(skin);
    const auto firstPaint = [&](int finish, int& layers) {
        ScaledCard stage(shown, shown, 2, true);
        stage.model.setSkin(shown, finish);
        const DrawnPictures before;
        const QImage image = stage.render();
        layers = DrawnPictures().since(before).layers;
        return image;
    };
    dropSkinCaches();
    int first = 0;
    int again = 0;
    int other = 0;
    const QImage once = firstPaint(0, first);
    QCOMPARE(firstPaint(0, again), once);
    QVERIFY2(again < first, qPrintable(QStringLiteral("%1 layers, then %2").arg(first).arg(again)));
    if (shown.finishes().size() > 1)
        QVERIFY(firstPaint(1, other) != once);
}

namespace {
// Set in the process a first change runs in.
constexpr char freshProcess[] = "WRENFOLD_TEST_FRESH_PROCESS";

// The menu's fade from rest: where its spring stands t seconds after the change was asked for.
double pickSpring(double t)
{
    const double omega = 2 * std::numbers::pi / SkinMenu::pickResponse;
    const double zeta = SkinMenu::pickDamping;
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    return t <= 0 ? 0 : 1 - std::exp(-zeta * omega * t) * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
}

// The card on screen as the drawer shows it; once the other skins are drawn ahead, a menu pick of
// the digital player fades it in. Every frame's opacity of the incoming view, with its time.
// A playing glass card at scale, shown in a view of its own.
struct ShownCard {
    ShownCard()
    {
        model.setSkin(Skin::glass, 0);
        CardStage::stage(model, QStringLiteral("playing"));
        card = new DeviceCard(model, true);
        card->setScale(ScaledCard::cardScale);
        scene.addItem(card);
        view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        view.resize((card->size() * ScaledCard::cardScale).toSize() + QSize(80, 80));
        view.show();
    }

    PlayerModel model;
    QGraphicsScene scene;
    DeviceCard* card = nullptr; // the scene's
    QGraphicsView view {&scene};
};

void runFirstChange()
{
    ShownCard shown;
    PlayerModel& model = shown.model;
    DeviceCard* card = shown.card;
    QGraphicsView& view = shown.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(QTest::qWaitFor([&] { return card->othersDrawnAhead(); }, 30000));
    QVERIFY(settleMotions());

    const CardItem* first = card->view();
    QList<std::pair<double, double>> frames; // time since the pick, opacity shown
    double asked = 0;
    struct Frames : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted();
            return false;
        }
    } watch;
    watch.painted = [&] {
        if (card->view() != first)
            frames.append({mediaClock() - asked, card->view()->opacity()});
    };
    view.viewport()->installEventFilter(&watch);
    const DrawnPictures before;
    asked = mediaClock();
    pick(model, QStringLiteral("digital"), QStringLiteral("0"));
    QVERIFY(QTest::qWaitFor([&] { return card->leaving().isEmpty(); }, 10000));
    view.viewport()->removeEventFilter(&watch);

    // The frames came and showed the spring's value for their time, within what it moves in a
    // frame: no wait at nothing, no catching up.
    QVERIFY2(frames.size() > 3, qPrintable(QString::number(frames.size())));
    for (const auto& [t, opacity] : std::as_const(frames)) {
        const double step = pickSpring(t) - pickSpring(t - 1.0 / 60);
        QVERIFY2(std::abs(opacity - std::clamp(pickSpring(t), 0.0, 1.0)) <= std::abs(step) + 0.02,
                 qPrintable(QStringLiteral("opacity %1 at %2 ms, the spring's %3").arg(opacity).arg(t * 1000).arg(pickSpring(t))));
    }
    // Its shadows were all there before the change.
    const DrawnPictures drawn = DrawnPictures().since(before);
    QCOMPARE(drawn.blurs, 0);
    QCOMPARE(drawn.soft, 0);
}
} // namespace

void DeviceCardTest::firstChangeFollowsItsSpring_data()
{
    QTest::addColumn<int>("density");
    QTest::newRow("density1") << 1;
    QTest::newRow("density2") << 2;
}

// A first change to a skin needs a process that has shown no other: each density runs in a
// process of its own, this test again, at that pixel density.
void DeviceCardTest::firstChangeFollowsItsSpring()
{
    if (qEnvironmentVariableIsSet(freshProcess)) {
        runFirstChange();
        return;
    }
    QFETCH(int, density);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(freshProcess), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(density));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("firstChangeFollowsItsSpring:%1").arg(QString::fromLatin1(QTest::currentDataTag()))});
    QVERIFY(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("PASS   : DeviceCardTest::firstChangeFollowsItsSpring")), qPrintable(output));
}

namespace {
// A stand-in view that notes the threads it was painted and let go on.
class ThreadNotingCard final : public CardItem {
public:
    ThreadNotingCard(QList<QThread*>& painted, QList<QThread*>& gone) : m_painted(painted), m_gone(gone) {}
    ~ThreadNotingCard() override { m_gone.append(QThread::currentThread()); }
    QRectF boundingRect() const override { return {0, 0, 40, 30}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        m_painted.append(QThread::currentThread());
        painter->fillRect(boundingRect(), Qt::darkCyan);
    }
    void setRunning(bool) override {}

private:
    QList<QThread*>& m_painted;
    QList<QThread*>& m_gone;
};
} // namespace

void DeviceCardTest::skinsAheadDrawOffTheMainThread_data()
{
    QTest::addColumn<bool>("movedMidway");
    QTest::newRow("still") << false;
    QTest::newRow("moved while a skin is drawn") << true;
}

// The skins not shown are painted on another thread, never between the main thread's frames, and
// each stand-in goes on the main thread, where it was made, also one left behind by a move.
void DeviceCardTest::skinsAheadDrawOffTheMainThread()
{
    QFETCH(bool, movedMidway);
    PlayerModel model;
    model.setSkin(Skin::glass, 0);
    QList<QThread*> painted;
    QList<QThread*> gone;
    int made = 0;
    {
        SkinsAhead ahead(model, [&](PlayerModel&, Skin) {
            ++made;
            return new ThreadNotingCard(painted, gone);
        });
        ahead.shownAt(QTransform::fromScale(2, 2), QPainter::Antialiasing);
        if (movedMidway) {
            QVERIFY(QTest::qWaitFor([&] { return made > 0; }, 10000));
            ahead.shownAt(QTransform::fromScale(1.5, 1.5).translate(3, 4), QPainter::Antialiasing);
        }
        QVERIFY(QTest::qWaitFor([&] { return ahead.done(); }, 10000));
        QCOMPARE(made, int(Skin::allCases().size()) - 1 + (movedMidway ? 1 : 0));
    }
    QVERIFY(!painted.isEmpty());
    QVERIFY(!painted.contains(QThread::currentThread()));
    QCOMPARE(gone.size(), made);
    QCOMPARE(gone.count(QThread::currentThread()), made);
}

// Once a skin's fade has ended, a card shown at another size has the other skins drawn there.
void DeviceCardTest::skinsDrawnAheadAgainAfterAFade()
{
    ShownCard shown;
    DeviceCard* card = shown.card;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.view));
    QVERIFY(QTest::qWaitFor([&] { return card->othersDrawnAhead(); }, 30000));
    pick(shown.model, QStringLiteral("digital"), QStringLiteral("0"));
    QVERIFY(!card->leaving().isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return card->leaving().isEmpty(); }, 10000));

    card->setScale(ScaledCard::cardScale * 0.9);
    QVERIFY(QTest::qWaitFor([&] { return !card->othersDrawnAhead(); }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return card->othersDrawnAhead(); }, 30000));
}
