#include "test_controller.h"

#include "drawer/drawercontroller.h"
#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/marquee.h"
#include "drawer/controls/scrubber.h"
#include "drawer/controls/shadow.h"
#include "drawer/drawermodel.h"
#include "drawer/draweroutline.h"
#include "drawer/geometry/screenspace.h"
#include "drawer/gripview.h"
#include "drawer/views/cardplace.h"
#include "drawer/views/drawerroot.h"
#include "drawer/views/resizehandle.h"
#include "drawer/views/tabhandle.h"
#include "cardstage.h"
#include "drawnpictures.h"
#include "fetched.h"
#include "library/panel/librarycontroller.h"
#include "platform/globalclickmonitor.h"
#include "platform/mediaclock.h"
#include "platform/settings.h"
#include "player/playermodel.h"
#include "skins/devicecard.h"

#include <QGraphicsView>
#include <QPaintEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QtTest>

namespace {
constexpr int settleMs = 5000;

struct Fixture {
    PlayerModel player;
    GlobalClickMonitor* clicks = new GlobalClickMonitor;
    DrawerController drawer{player, std::unique_ptr<GlobalClickMonitor>(clicks)};

    bool settle() { return QTest::qWaitFor([&] { return !drawer.animating(); }, settleMs); }
    bool openFully()
    {
        drawer.open();
        return settle() && drawer.reveal() == drawer.geometry().travel();
    }
    // The drawer opened on a loaded page showing the track in the skin.
    bool openWith(Skin skin, const Track& track)
    {
        player.setSkinValue(skin);
        player.setPageReady(true);
        player.setTrack(track);
        return openFully();
    }
    // The open panel's view, and where the two drags start on it in global positions.
    QGraphicsView* view() { return drawer.panel().findChild<QGraphicsView*>(); }
    QWidget* port() { return view()->viewport(); }
    QPoint onScreen(const QPointF& scenePoint) { return port()->mapToGlobal(view()->mapFromScene(scenePoint)); }
    // Near the card's side, below the middle: empty on every skin.
    QPoint emptyCardSpot()
    {
        const QRectF card = drawer.root().cardRect();
        return onScreen({card.left() + 10, card.center().y() + 60});
    }
    QPoint gripCentre()
    {
        const ResizeHandle& grip = drawer.root().handle();
        return onScreen(grip.mapToScene(grip.shape().boundingRect().center()));
    }
    // The pointer's Qt position for a screen point (y up).
    static QPoint qtPoint(const QPointF& screenPoint)
    {
        return ScreenSpace::toQt(QRectF(screenPoint, QSizeF(0, 0))).topLeft().toPoint();
    }
};

QRectF visibleFrame()
{
    return ScreenSpace::visibleFrame(*QGuiApplication::primaryScreen());
}

// Synthetic mouse input on a widget at global positions (the widget moves with the panel while
// the drawer slides), with the cursor following as a real pointer would.
void press(QWidget* w, QPoint global)
{
    QCursor::setPos(global);
    QTest::mousePress(w, Qt::LeftButton, {}, w->mapFromGlobal(global));
}
void move(QWidget* w, QPoint global)
{
    QCursor::setPos(global);
    QTest::mouseMove(w, w->mapFromGlobal(global));
}
void release(QWidget* w, QPoint global)
{
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(global));
}
// The clock a slide measures its speed by has moved on past the shortest span it measures over.
bool clockMovesOn()
{
    const double from = mediaClock();
    return QTest::qWaitFor([from] { return mediaClock() - from > 0.01; });
}
} // namespace

void ControllerTest::init()
{
    for (const char* key : {"edge", "tabFraction", "scale", "autoHide", "skin"})
        Settings::remove(QString::fromLatin1(key));
}

void ControllerTest::startsClosedWithDefaults()
{
    Fixture f;
    const DrawerGeometry& g = f.drawer.geometry();
    const QRectF frame = visibleFrame();
    QCOMPARE(g.edge, Edge::right);
    QCOMPARE(g.tabY, g.clampedTabY(frame.top() + 0.62 * frame.height()));
    QCOMPARE(f.drawer.scale(), 1.0);
    QVERIFY(!f.drawer.isOpen());
    QCOMPARE(f.drawer.reveal(), 0.0);
    QVERIFY(f.drawer.autoHide());
    QCOMPARE(f.drawer.frame(), ScreenSpace::toQt(g.windowFrame(0)).toRect());
    QCOMPARE(f.drawer.frame().width(), 35);
    QCOMPARE(f.drawer.drawer().tabOffset(), g.tabOffset());
}

void ControllerTest::storedSettingsAreClamped_data()
{
    QTest::addColumn<QVariant>("edge");
    QTest::addColumn<QVariant>("scale");
    QTest::addColumn<int>("expectedEdge");
    QTest::addColumn<double>("expectedScale");
    QTest::newRow("too big") << QVariant("left") << QVariant(2.0) << int(Edge::left) << 1.4;
    QTest::newRow("too small") << QVariant("right") << QVariant(0.1) << int(Edge::right) << 0.7;
    QTest::newRow("not a side, not a number") << QVariant("top") << QVariant("big") << int(Edge::right) << 1.0;
    QTest::newRow("in range") << QVariant(3) << QVariant(1.2) << int(Edge::right) << 1.2;
}

void ControllerTest::storedSettingsAreClamped()
{
    Settings::set(QStringLiteral("edge"), fetched<QVariant>("edge"));
    Settings::set(QStringLiteral("scale"), fetched<QVariant>("scale"));
    Fixture f;
    QCOMPARE(int(f.drawer.geometry().edge), fetched<int>("expectedEdge"));
    QCOMPARE(f.drawer.scale(), fetched<double>("expectedScale"));
    QCOMPARE(f.drawer.geometry().cardSize, scaled(QSizeF(312, 530), fetched<double>("expectedScale")));
}

void ControllerTest::setScaleAndEdgeStore()
{
    Fixture f;
    f.drawer.setScale(0.5);
    QCOMPARE(f.drawer.scale(), 0.7);
    QCOMPARE(Settings::number(QStringLiteral("scale"), 0), 0.7);
    QCOMPARE(f.drawer.geometry().cardSize, QSizeF(218, 371));
    QVERIFY(f.openFully());
    f.drawer.setEdge(Edge::left);
    QCOMPARE(Settings::text(QStringLiteral("edge"), {}), QStringLiteral("left"));
    QCOMPARE(f.drawer.drawer().edge(), Edge::left);
    // The reveal is kept: an open drawer jumps to the other side, open.
    QCOMPARE(f.drawer.reveal(), f.drawer.geometry().travel());
    QCOMPARE(f.drawer.frame().x(), qRound(visibleFrame().left()));
}

void ControllerTest::opensOnTheSpringAndReports()
{
    Fixture f;
    QList<bool> reported;
    f.drawer.onOpenChange = [&](bool open) { reported.append(open); };
    f.drawer.open();
    QVERIFY(f.drawer.isOpen());
    QVERIFY(f.drawer.drawer().open());
    QVERIFY(f.drawer.animating());
    f.drawer.open(); // no second report
    QVERIFY(f.settle());
    QCOMPARE(f.drawer.reveal(), f.drawer.geometry().travel());
    QCOMPARE(f.drawer.velocity(), 0.0);
    QCOMPARE(reported, QList<bool>{true});
    QCOMPARE(f.drawer.frame(), ScreenSpace::toQt(f.drawer.geometry().windowFrame(f.drawer.reveal())).toRect());
}

void ControllerTest::toggleWhileOpeningHeadsBack()
{
    Fixture f;
    f.drawer.open();
    QVERIFY(QTest::qWaitFor([&] { return f.drawer.reveal() > 20; }, settleMs));
    f.drawer.toggle();
    QVERIFY(!f.drawer.isOpen());
    QVERIFY(f.drawer.animating()); // the same animation heads back
    QVERIFY(f.settle());
    QCOMPARE(f.drawer.reveal(), 0.0);
    QCOMPARE(f.drawer.frame().width(), 35);
}

void ControllerTest::tickAfterStallIsCapped()
{
    Fixture f;
    f.drawer.open();
    QThread::msleep(200); // the run loop stalls
    f.drawer.tick();
    const Spring::State expected = Spring().step(0, 0, f.drawer.geometry().travel(), 1.0 / 30);
    QCOMPARE(f.drawer.reveal(), expected.x);
    QCOMPARE(f.drawer.velocity(), expected.v);
}

void ControllerTest::listOpensDrawerAndClosingHidesIt()
{
    Fixture f;
    f.drawer.toggleList();
    QVERIFY(f.drawer.isOpen());
    QVERIFY(f.drawer.library().isShown());
    QCOMPARE(f.drawer.library().frame(),
             LibraryController::frameBeside(f.drawer.geometry().openCardRect(), Edge::right, f.drawer.geometry().screen));
    f.player.onToggleList(); // the card's list key goes the same way
    QVERIFY(!f.drawer.library().isShown());
    QVERIFY(f.drawer.isOpen());
    f.drawer.toggleList();
    QVERIFY(f.drawer.library().isShown());
    f.drawer.close();
    QVERIFY(!f.drawer.library().isShown());
    f.drawer.open();
    QVERIFY(!f.drawer.library().isShown()); // opening does not show it
}

void ControllerTest::skinChangeKeepsOpenDrawerOpen()
{
    Fixture f;
    QVERIFY(f.openFully());
    f.drawer.setScale(1.2);
    QVERIFY(f.openFully());
    f.player.setSkin(Skin::disc, 0);
    const QSizeF card = scaled(shownSkin(Skin::disc).baseSize(), 1.2);
    QVERIFY(QTest::qWaitFor([&] { return f.drawer.geometry().cardSize == card; }, settleMs));
    QCOMPARE(f.drawer.target(), f.drawer.geometry().travel());
    QCOMPARE(f.drawer.reveal(), f.drawer.geometry().travel());
    QVERIFY(f.drawer.isOpen());
}

void ControllerTest::screenChangeKeepsTabFraction()
{
    const DrawerGeometry g(QRectF(0, 0, 1440, 1000), Edge::left, 700);
    const DrawerGeometry moved = g.movedTo(QRectF(100, 50, 1920, 2000));
    QCOMPARE(moved.tabY, 50 + 0.7 * 2000);
    QCOMPARE(moved.edge, Edge::left);
    QCOMPARE(moved.cardSize, g.cardSize);
    QCOMPARE(g.movedTo(QRectF(0, 0, 800, 100)).tabY, 50.0); // too low: the middle

    Fixture f;
    QVERIFY(f.openFully());
    f.drawer.screensChanged();
    QVERIFY(!f.drawer.animating());
    QCOMPARE(f.drawer.reveal(), f.drawer.geometry().travel());
    QCOMPARE(f.drawer.geometry().tabFraction(), DrawerGeometry(visibleFrame(), Edge::right, f.drawer.geometry().tabY).tabFraction());
}

void ControllerTest::outsideClick_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("autoHide");
    QTest::addColumn<bool>("closes");
    QTest::newRow("outside") << "outside" << true << true;
    QTest::newRow("outside, auto-hide off") << "outside" << false << false;
    QTest::newRow("on the drawer") << "panel" << true << false;
    QTest::newRow("on the library panel") << "library" << true << false;
}

void ControllerTest::outsideClick()
{
    QFETCH(QString, where);
    Fixture f;
    f.drawer.setAutoHide(fetched<bool>("autoHide"));
    QVERIFY(f.openFully());
    f.drawer.toggleList();
    const QRectF panel = f.drawer.geometry().windowFrame(f.drawer.reveal());
    QPointF point = panel.center();
    if (where == QLatin1String("library"))
        point = f.drawer.library().frame().center();
    else if (where == QLatin1String("outside"))
        point = QPointF(panel.left() - 400, panel.bottom() - 5);
    emit f.clicks->pressed(Fixture::qtPoint(point));
    QCOMPARE(!f.drawer.isOpen(), fetched<bool>("closes"));
}

void ControllerTest::tabClickToggles()
{
    Fixture f;
    GripView* grip = &f.drawer.grip();
    const QPoint c = grip->mapToGlobal(grip->rect().center());
    press(grip, c);
    QVERIFY(f.drawer.drawer().pressed());
    move(grip, c + QPoint(-3, 2)); // under the thresholds: still a click
    release(grip, c + QPoint(-3, 2));
    QVERIFY(!f.drawer.drawer().pressed());
    QVERIFY(f.drawer.isOpen());
    QVERIFY(f.settle());
    grip->accessibilityPress();
    QVERIFY(!f.drawer.isOpen());
}

void ControllerTest::tabSlideOpensByPositionAndSpeed_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("restMs");
    QTest::addColumn<bool>("opens");
    QTest::newRow("past half, at rest") << 200 << 150 << true;
    QTest::newRow("short, at rest") << 100 << 150 << false;
    QTest::newRow("short flick") << 100 << 0 << true;
}

void ControllerTest::tabSlideOpensByPositionAndSpeed()
{
    QFETCH(int, distance);
    QFETCH(int, restMs);
    Fixture f;
    GripView* grip = &f.drawer.grip();
    const QPoint c = grip->mapToGlobal(grip->rect().center());
    press(grip, c);
    QVERIFY(clockMovesOn());
    move(grip, c + QPoint(-5, 1)); // five points inwards: a slide
    QCOMPARE(f.drawer.reveal(), 5.0);
    QVERIFY(clockMovesOn());
    move(grip, c + QPoint(-distance, 0));
    QCOMPARE(f.drawer.reveal(), double(distance));
    if (restMs)
        QTest::qWait(restMs);
    release(grip, c + QPoint(-distance, 0));
    QCOMPARE(f.drawer.isOpen(), fetched<bool>("opens"));
    QVERIFY(f.settle());
    QCOMPARE(f.drawer.reveal(), f.drawer.isOpen() ? f.drawer.geometry().travel() : 0.0);
}

void ControllerTest::tabMoveStoresFraction()
{
    Fixture f;
    GripView* grip = &f.drawer.grip();
    const QPoint c = grip->mapToGlobal(grip->rect().center());
    const double startY = f.drawer.geometry().tabY;
    press(grip, c);
    move(grip, c + QPoint(2, 40)); // forty points down
    QCOMPARE(f.drawer.geometry().tabY, startY - 40);
    QVERIFY(!Settings::contains(QStringLiteral("tabFraction")));
    release(grip, c + QPoint(2, 40));
    QCOMPARE(Settings::number(QStringLiteral("tabFraction"), 0), f.drawer.geometry().tabFraction());
    QVERIFY(!f.drawer.isOpen());
    QCOMPARE(f.drawer.reveal(), 0.0);
}

void ControllerTest::hoverFollowsGrip()
{
    Fixture f;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&f.drawer.grip(), &enter);
    QVERIFY(f.drawer.drawer().hover());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&f.drawer.grip(), &leave);
    QVERIFY(!f.drawer.drawer().hover());
}

void ControllerTest::bodyDragSlidesAndResizeClamps()
{
    Fixture f;
    QVERIFY(f.openFully());
    QVERIFY(f.view());
    QWidget* port = f.port();

    // A drag on the card's empty middle band, sideways towards the edge: closes.
    const QPoint onCard = f.emptyCardSpot();
    press(port, onCard);
    move(port, onCard + QPoint(2, 0)); // under 3 points: the controller hears nothing
    QCOMPARE(f.drawer.reveal(), f.drawer.geometry().travel());
    move(port, onCard + QPoint(10, 0)); // tracked now, but 10 < 14: undecided
    QCOMPARE(f.drawer.reveal(), f.drawer.geometry().travel());
    move(port, onCard + QPoint(250, 4));
    QCOMPARE(f.drawer.reveal(), f.drawer.geometry().travel() - 250);
    QTest::qWait(150);
    release(port, onCard + QPoint(250, 4));
    QVERIFY(!f.drawer.isOpen());
    QVERIFY(f.settle());

    // The resize grip: growing past the limit stops at 1.4, stored at the end, always fully open.
    QVERIFY(f.openFully());
    const QPoint grip = f.gripCentre();
    press(port, grip);
    move(port, grip + QPoint(-4, 4));
    QVERIFY(f.drawer.scale() > 1.0);
    move(port, grip + QPoint(-900, 900));
    QCOMPARE(f.drawer.scale(), 1.4);
    QCOMPARE(f.drawer.reveal(), f.drawer.geometry().travel());
    QCOMPARE(f.drawer.geometry().cardSize, QSizeF(437, 742));
    release(port, grip + QPoint(-900, 900));
    QCOMPARE(Settings::number(QStringLiteral("scale"), 0), 1.4);
}

void ControllerTest::secondDragWhileTrackedIsIgnored_data()
{
    QTest::addColumn<bool>("resizeFirst");
    QTest::newRow("body, then a resize report") << false;
    QTest::newRow("resize, then a body report") << true;
}

// While one drag is tracked, another start reported by the views (the card and the grip both
// report on every change) must not restart it: the first drag goes on from where it began.
void ControllerTest::secondDragWhileTrackedIsIgnored()
{
    const bool resizeFirst = fetched<bool>("resizeFirst");
    Fixture f;
    QVERIFY(f.openFully());
    QVERIFY(f.view());
    QWidget* port = f.port();
    const QPoint start = resizeFirst ? f.gripCentre() : f.emptyCardSpot();
    const double travel = f.drawer.geometry().travel();

    press(port, start);
    move(port, start + QPoint(resizeFirst ? -4 : 10, resizeFirst ? 4 : 0)); // tracked from here on
    const double scale = f.drawer.scale();
    const double reveal = f.drawer.reveal();
    // The other gesture reports a start far away.
    const QPointF elsewhere = ScreenSpace::fromQt(QPointF(start + QPoint(-300, 300)));
    if (resizeFirst)
        f.drawer.drawer().onBodyDrag(elsewhere);
    else
        f.drawer.drawer().onResizeDrag(elsewhere);
    QCOMPARE(f.drawer.scale(), scale);
    QCOMPARE(f.drawer.reveal(), reveal);

    if (resizeFirst) {
        move(port, start + QPoint(-900, 900));
        QCOMPARE(f.drawer.scale(), 1.4);
        release(port, start + QPoint(-900, 900));
        QCOMPARE(Settings::number(QStringLiteral("scale"), 0), 1.4);
    } else {
        move(port, start + QPoint(250, 4));
        QCOMPARE(f.drawer.scale(), 1.0);
        QCOMPARE(f.drawer.reveal(), travel - 250);
        QTest::qWait(150);
        release(port, start + QPoint(250, 4));
        QVERIFY(!f.drawer.isOpen());
        QVERIFY(!Settings::contains(QStringLiteral("scale")));
    }
    QVERIFY(f.settle());
}

namespace {
// A signed-in track playing at 1:23 of 4:03.
Track playing(const QString& title)
{
    Track track;
    track.title = title;
    track.artist = QStringLiteral("M83");
    track.playing = true;
    track.time = 83;
    track.duration = 243;
    track.loggedIn = true;
    return track;
}

// Where an item lies in the view, with the view's margin for antialiased edges.
QRect viewRect(Fixture& f, const QGraphicsItem& item)
{
    return f.view()->mapFromScene(item.sceneBoundingRect()).boundingRect().adjusted(-3, -3, 3, 3);
}

// The tab's equaliser moves on its own while a track plays.
QRegion tabRegion(Fixture& f)
{
    const QGraphicsItem& tab = f.drawer.root().tab();
    return f.view()->mapFromScene(tab.mapRectToScene(tab.boundingRect() | tab.childrenBoundingRect()))
        .boundingRect()
        .adjusted(-3, -3, 3, 3);
}

// Collects what a widget repaints.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The glass card and the digital player: the cards the panel tests look at.
void addCardSkins()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("glass") << int(Skin::Kind::glass);
    QTest::newRow("digital") << int(Skin::Kind::digital);
}
} // namespace

void ControllerTest::pollRepaintsOnlyWhatChanged_data()
{
    addCardSkins();
}

void ControllerTest::pollRepaintsOnlyWhatChanged()
{
    Fixture f;
    Track track = playing(QStringLiteral("Midnight City"));
    track.artURL = QStringLiteral("https://covers.example/a");
    QVERIFY(f.openWith(Skin::Kind(fetched<int>("skin")), track));
    auto* view = f.drawer.panel().findChild<QGraphicsView*>();
    QVERIFY(view);
    QTest::qWait(1000); // the new cover's cross-fades end
    PaintLog log(view->viewport());
    const QRegion moving = tabRegion(f);

    // The same reply again: nothing to repaint.
    f.player.setTrack(track);
    QTest::qWait(100);
    QVERIFY((log.painted - moving).isEmpty());

    // Only the time moved: the labels and the bar, nothing else of the card.
    track.time = 84.25;
    f.player.setTrack(track);
    QVERIFY(QTest::qWaitFor([&] { return !(log.painted - moving).isEmpty(); }, 1000));
    const Scrubber* bar = nullptr;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* found = dynamic_cast<Scrubber*>(item))
            bar = found;
    QVERIFY(bar);
    const QRect scrubber = viewRect(f, *bar);
    const QRect painted = (log.painted - moving).boundingRect();
    QVERIFY2(scrubber.contains(painted),
             qPrintable(QStringLiteral("%1 outside %2").arg(QDebug::toString(painted), QDebug::toString(scrubber))));

    // A quarter second on, as the next poll of an open drawer: the fill's end moves a fraction
    // of a point and the labels keep their text, so the repaint stays on the bar's row.
    QTest::qWait(100);
    log.painted = QRegion();
    track.time = 84.5; // 1:24 and −2:38 still
    f.player.setTrack(track);
    QVERIFY(QTest::qWaitFor([&] { return !(log.painted - moving).isEmpty(); }, 1000));
    const QRect fillEnd = (log.painted - moving).boundingRect();
    QVERIFY2(fillEnd.width() < scrubber.width() / 4 && fillEnd.height() < scrubber.height() / 2,
             qPrintable(QDebug::toString(fillEnd)));
}

void ControllerTest::panelLooksTheSameOverClear_data()
{
    addCardSkins();
}

// The panel is cleared before each paint, so the card's bottom layer replaces those pixels
// instead of blending over them: the panel must look as it does when the card blends.
void ControllerTest::panelLooksTheSameOverClear()
{
    Fixture f;
    Track track = playing(QStringLiteral("Midnight City"));
    track.playing = false; // nothing moves between the two pictures
    QVERIFY(f.openWith(Skin::Kind(fetched<int>("skin")), track));
    QTest::qWait(1000); // cross-fades end
    const QImage replaced = f.drawer.panel().grab().toImage();
    f.drawer.root().card().setOverClear(false);
    QCOMPARE(f.drawer.panel().grab().toImage(), replaced);
}

// A long title scrolls: each of its frames repaints the title's strip and nothing else.
void ControllerTest::marqueeFrameRepaintsOnlyTheMarquee()
{
    Fixture f;
    const Track track = playing(QStringLiteral("A title far too long to fit on the little screen of the player"));
    QVERIFY(f.openWith(Skin::digital, track));
    const Marquee* title = nullptr;
    for (QGraphicsItem* item : f.view()->scene()->items())
        if (auto* found = dynamic_cast<Marquee*>(item); found && found->text() == track.title)
            title = found;
    QVERIFY(title);
    QVERIFY(title->scrolls());
    const QRect strip = viewRect(f, *title);

    // Past the rest at the start of the pass, the title moves.
    PaintLog log(f.port());
    const QRegion moving = tabRegion(f);
    QVERIFY(QTest::qWaitFor([&] { return (log.painted - moving).intersects(strip); }, 6000));
    log.painted = QRegion();
    QTest::qWait(300);
    const QRegion frames = log.painted - moving;
    QVERIFY(!frames.isEmpty());
    QVERIFY2(strip.contains(frames.boundingRect()),
             qPrintable(QStringLiteral("%1 outside %2").arg(QDebug::toString(frames.boundingRect()), QDebug::toString(strip))));
}
// Counts the resizes a widget goes through.
class ResizeLog : public QObject {
public:
    explicit ResizeLog(QWidget* widget) { widget->installEventFilter(this); }
    int resizes = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        resizes += event->type() == QEvent::Resize;
        return false;
    }
};

void ControllerTest::springTicksMoveTheWindowWithoutRepainting_data()
{
    QTest::addColumn<int>("edge");
    QTest::newRow("right") << int(Edge::right);
    QTest::newRow("left") << int(Edge::left);
}

// A tick moves the window and its shown part; the content was drawn once and is not drawn again.
void ControllerTest::springTicksMoveTheWindowWithoutRepainting()
{
    Fixture f;
    f.drawer.setEdge(Edge(fetched<int>("edge")));
    Track track = playing(QStringLiteral("Still"));
    track.playing = false;
    QVERIFY(f.openWith(Skin::glass, track));
    f.drawer.close();
    QVERIFY(f.settle());
    QTest::qWait(600); // the tab's glyph and the card's fades end
    const QSize size = f.drawer.panel().size();
    const QRect card = viewRect(f, f.drawer.root().card());
    PaintLog log(f.port());
    ResizeLog resizes(&f.drawer.panel());
    QList<QRect> frames;
    f.drawer.open();
    // Opening itself repaints the card once (it starts running, its resize handle shows); the
    // ticks after it may not.
    QVERIFY(QTest::qWaitFor([&] { return f.drawer.reveal() > 30 && log.painted.intersects(card); }, settleMs));
    log.painted = QRegion();
    QVERIFY(QTest::qWaitFor([&] {
        frames.append(f.drawer.frame());
        return !f.drawer.animating();
    }, settleMs));
    QVERIFY(frames.size() > 5);
    QCOMPARE(resizes.resizes, 0);
    QCOMPARE(f.drawer.panel().size(), size);
    QCOMPARE(f.drawer.frame(), ScreenSpace::toQt(f.drawer.geometry().windowFrame(f.drawer.reveal())).toRect());
    // What the ticks repaint (the grip appearing at the end) is small beside the card.
    const QRegion cardPainted = log.painted & card;
    qint64 area = 0;
    for (const QRect& r : cardPainted)
        area += qint64(r.width()) * r.height();
    QVERIFY2(area < qint64(card.width()) * card.height() / 10, qPrintable(QString::number(area)));
}

// The window holds the largest card's box: a resize drag, as it begins, runs and ends, never resizes it.
void ControllerTest::resizeDragNeverResizesTheWindow()
{
    Fixture f;
    QVERIFY(f.openFully());
    QWidget* port = f.port();
    ResizeLog resizes(&f.drawer.panel());
    const QPoint grip = f.gripCentre();
    press(port, grip);
    for (int step = 1; step <= 12; ++step)
        move(port, grip + QPoint(-8 * step, 8 * step));
    release(port, grip + QPoint(-96, 96));
    QVERIFY(f.drawer.scale() > 1);
    QCOMPARE(resizes.resizes, 0);
    QCOMPARE(f.drawer.frame(), ScreenSpace::toQt(f.drawer.geometry().windowFrame(f.drawer.reveal())).toRect());
    QVERIFY(f.drawer.panel().geometry().contains(f.drawer.frame()));
}

// The card shows as one picture from a drag's start until it is sharp after its end: a drag begun
// meanwhile is not cut short by the one before, and the card shows itself once the last rests.
void ControllerTest::resizeDragBegunAsTheLastOneSharpens()
{
    Fixture f;
    QVERIFY(f.openFully());
    QWidget* port = f.port();
    QPoint grip = f.gripCentre();
    press(port, grip);
    move(port, grip + QPoint(-30, 30));
    release(port, grip + QPoint(-30, 30));
    QVERIFY(f.drawer.root().card().graphicsEffect()); // still drawing its layers at the new size
    grip = f.gripCentre();
    press(port, grip);
    move(port, grip + QPoint(-20, 20));
    const double scale = f.drawer.scale();
    // Time enough for the first drag's end to have its layers drawn and its items sharpened.
    QVERIFY(!QTest::qWaitFor([&] { return !f.drawer.root().card().graphicsEffect(); }, 1000));
    QCOMPARE(f.drawer.scale(), scale);
    release(port, grip + QPoint(-20, 20));
    QVERIFY(settleMotions());
    QVERIFY(!f.drawer.root().card().graphicsEffect());
}

void ControllerTest::resizeDragMovesPicturesAndRestsSharp_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<double>("from");
    QTest::addColumn<int>("step"); // the pointer's move each step, inwards and down
    QTest::addColumn<double>("density");
    for (double density : {1.0, 2.0}) {
        QTest::addRow("glass shrinks@%g", density) << int(Skin::Kind::glass) << 1.4 << -6 << density;
        QTest::addRow("glass grows@%g", density) << int(Skin::Kind::glass) << 1.0 << 6 << density;
        QTest::addRow("digital shrinks@%g", density) << int(Skin::Kind::digital) << 1.4 << -6 << density;
    }
}

// A resize drag scales the pictures the card has, drawing and blurring none, and once it ends
// the card is the one shown afresh at its new scale, to the pixel.
void ControllerTest::resizeDragMovesPicturesAndRestsSharp()
{
    const Skin skin = Skin::Kind(fetched<int>("skin"));
    const double density = fetched<double>("density");
    const int step = fetched<int>("step");
    // The drawer's content as a view at this density would show it.
    const auto render = [density](Fixture& f) {
        const QRectF content = f.drawer.root().sceneBoundingRect();
        QImage image((content.size() * density).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(density);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        f.drawer.scene().render(&p, QRectF(QPointF(), content.size()), content);
        return image;
    };
    // A playing track, still: the tab's equaliser and the title hold still between pictures.
    const auto shown = [&](Fixture& f, double scale) {
        f.drawer.setScale(scale);
        f.player.setSkinValue(skin);
        CardStage::stage(f.player, QStringLiteral("playing"));
        if (!f.openFully() || !settleMotions())
            return false;
        render(f);
        QTest::qWait(20); // what the card draws ahead between frames
        // The other skins drawn ahead on their thread: no blur of theirs falls in the drag.
        const auto& card = dynamic_cast<const DeviceCard&>(f.drawer.root().card());
        return settleMotions() && QTest::qWaitFor([&] { return card.othersDrawnAhead(); }, 10000);
    };
    QImage settled;
    double scale = 0;
    {
        Fixture f;
        QVERIFY(shown(f, fetched<double>("from")));
        QWidget* port = f.port();
        const QPoint grip = f.gripCentre();
        const DrawnPictures before;
        press(port, grip);
        for (int i = 1; i <= 8; ++i) {
            const double was = f.drawer.scale();
            move(port, grip + i * QPoint(-step, step));
            QVERIFY(f.drawer.scale() != was); // the drag follows the pointer
            render(f);
            // The time between frames, with what is due in it.
            QTest::qWait(4);
            QCoreApplication::processEvents();
        }
        const DrawnPictures drawn = DrawnPictures().since(before);
        QCOMPARE(drawn.blurs, 0);
        QCOMPARE(drawn.soft, 0);
        QCOMPARE(drawn.layers, 0);
        release(port, grip + 8 * QPoint(-step, step));
        QVERIFY(settleMotions());
        settled = render(f);
        scale = f.drawer.scale();
    }
    CardStage::saveIfAsked(settled, QStringLiteral("resize-%1-%2-settled").arg(QTest::currentDataTag()).arg(scale));
    // Nothing the drag drew is kept for the fresh card to find.
    LayerCache::dropKept();
    SoftShadow::dropCaches();
    Fixture fresh;
    QVERIFY(shown(fresh, scale));
    QCOMPARE(fresh.drawer.scale(), scale);
    QCOMPARE(settled, render(fresh));
}

void ControllerTest::resizeDragWhoseReleaseIsLostEnds_data()
{
    QTest::addColumn<QString>("lost");
    QTest::newRow("the next press") << QStringLiteral("press");
    QTest::newRow("the panel's window goes away") << QStringLiteral("hide");
}

// Another client took the release: the drag ends once the app can tell, and stores its scale.
void ControllerTest::resizeDragWhoseReleaseIsLostEnds()
{
    const QString lost = fetched<QString>("lost");
    Fixture f;
    QVERIFY(f.openFully());
    QWidget* port = f.port();
    const QPoint grip = f.gripCentre();
    press(port, grip);
    move(port, grip + QPoint(-20, 20));
    const double scale = f.drawer.scale();
    QVERIFY(scale > 1);
    QVERIFY(Rescaling::shared().active());
    const QPoint at = grip + QPoint(-30, 30);
    if (lost == QLatin1String("press")) {
        QMouseEvent again(QEvent::MouseButtonPress, port->mapFromGlobal(at), at, Qt::RightButton, Qt::LeftButton | Qt::RightButton, {});
        QApplication::sendEvent(port, &again);
    } else {
        f.drawer.panel().hide();
    }
    QVERIFY(QTest::qWaitFor([] { return Settings::contains(QStringLiteral("scale")); }, settleMs));
    QCOMPARE(Settings::number(QStringLiteral("scale"), 0), scale);
    QVERIFY(settleMotions());
    // No longer followed: a move with the button held changes nothing.
    move(port, grip + QPoint(-60, 60));
    QCOMPARE(f.drawer.scale(), scale);
    release(port, grip + QPoint(-60, 60));
}

// Where no compositor runs, a resize drag cuts the window to the outline the card had when the
// drag began, scaled as the card is: the card's picture is drawn for the outline again only once
// the drag ends.
void ControllerTest::resizeDragScalesTheOutline()
{
    Fixture f;
    QVERIFY(f.openFully());
    QWidget* port = f.port();
    DrawerOutline& outline = f.drawer.outline();
    const DrawerRoot& root = f.drawer.root();
    outline.region(1);
    const int outlines = outline.cardDraws();
    const QPoint grip = f.gripCentre();
    press(port, grip);
    for (int step = 1; step <= 12; ++step) {
        move(port, grip + QPoint(-8 * step, 8 * step));
        const QRegion region = outline.region(1);
        const QRectF card = root.cardRect();
        QVERIFY(region.contains(card.center().toPoint()));
        QVERIFY(region.contains(QPoint(int(card.center().x()), int(card.bottom()) - 10)));
        // The gap to the tab, the shadow under the body and the desktop below it stay out.
        QVERIFY(!region.contains(QPoint(int(card.left()) - 5, int(card.center().y()))));
        QVERIFY(!region.contains(QPoint(int(card.center().x()), int(card.bottom()) - 3)));
        QVERIFY(!region.contains(QPoint(int(card.center().x()), int(card.bottom()) + 12)));
    }
    QVERIFY(f.drawer.scale() > 1);
    QCOMPARE(outline.cardDraws(), outlines);
    release(port, grip + QPoint(-96, 96));
    outline.region(1);
    QCOMPARE(outline.cardDraws(), outlines + 1);
}

// Where no compositor runs the window is cut to the outline: the card's picture is drawn for it
// when its look changes, not on a tick or a hover.
void ControllerTest::outlineDrawsTheCardOnlyWhenItsLookChanges()
{
    Fixture f;
    DrawerOutline& outline = f.drawer.outline();
    const DrawerRoot& root = f.drawer.root();
    const QRegion closed = outline.region(1);
    const QPoint tabCentre = root.tab().sceneBoundingRect().center().toPoint();
    QVERIFY(closed.contains(tabCentre));
    QVERIFY(!closed.contains(tabCentre + QPoint(0, int(DrawerGeometry::tabH / 2) + 4))); // its shadow is left out
    const QRectF card = root.cardRect();
    QVERIFY(closed.contains(card.center().toPoint()));
    // The gap between the tab and the card shows the desktop.
    QVERIFY(!closed.contains(QPoint(int(card.left()) - 5, int(card.center().y()))));
    QCOMPARE(outline.cardDraws(), 1);

    f.drawer.open(); // the resize grip appears, from its shape: the card's outline holds
    QVERIFY(f.settle());
    const QRegion open = outline.region(1);
    QCOMPARE(outline.cardDraws(), 1);
    QVERIFY(open.contains(root.handle().sceneBoundingRect().center().toPoint()));
    f.drawer.drawer().setHover(true);
    QTest::qWait(400);
    const QRegion hovered = outline.region(1);
    QCOMPARE(outline.cardDraws(), 1);
    QVERIFY(hovered != closed); // the tab widened, from its geometry
}

// Where no compositor runs, a skin cross-fade draws no card for the window's outline: the outline
// found before holds for the view fading out, centred on the new card, and the incoming view adds
// its shape, or its outline when its look was seen before. The card is drawn for it once the fade
// rests, and only for a look not seen before.
void ControllerTest::skinCrossFadeOutlinesWithoutDrawing()
{
    Fixture f;
    f.player.setSkinValue(Skin::digital);
    QVERIFY(f.openFully());
    DrawerOutline& outline = f.drawer.outline();
    const DrawerRoot& root = f.drawer.root();
    const QRegion digital = outline.region(1);
    const QRectF digitalCard = root.cardRect();
    // The tab and the grip come from their shapes where they are, not from the card's outline.
    const QRegion digitalTabAndGrip = QRegion(root.tab().sceneBoundingRect().toAlignedRect())
        + QRegion(root.handle().sceneBoundingRect().toAlignedRect());
    const int draws = outline.cardDraws();
    const auto fadeTo = [&](Skin skin) {
        DeviceCard::animated(Motion::spring(3, 1), [&] { f.player.setSkin(skin, 0); });
        const QSizeF size = scaled(shownSkin(skin).baseSize(), f.drawer.drawer().scale());
        return QTest::qWaitFor([&] { return f.drawer.geometry().cardSize == size; }, settleMs) && outline.changing();
    };
    const auto rest = [&] { return QTest::qWaitFor([&] { return !outline.changing(); }, settleMs); };
    const ResizeHandle& grip = root.handle();
    const auto gripCentre = [&] { return grip.mapToScene(grip.shape().boundingRect().center()).toPoint(); };

    QVERIFY(fadeTo(Skin::disc));
    const QRectF discCard = root.cardRect();
    const QRegion fading = outline.region(1);
    QCOMPARE(outline.cardDraws(), draws);
    // The digital card's outline, as it fades out centred on the disc's frame (to the point: the
    // frames' middles may lie half a point apart).
    const QRegion leaving = (digital - digitalTabAndGrip).translated((discCard.center() - digitalCard.center()).toPoint());
    QRegion nearFading;
    for (int dx : {-1, 0, 1})
        for (int dy : {-1, 0, 1})
            nearFading += fading.translated(dx, dy);
    QVERIFY((leaving - nearFading).isEmpty());
    QVERIFY(fading.contains(leaving.boundingRect().center()));
    QVERIFY(fading.contains(discCard.center().toPoint()));
    QVERIFY(fading.contains(gripCentre()));
    // The gap to the tab stays out.
    QVERIFY(!fading.contains(QPoint(int(std::min(discCard.left(), digitalCard.left())) - 5, int(discCard.center().y()))));
    QVERIFY(rest());
    const QRegion disc = outline.region(1);
    QCOMPARE(outline.cardDraws(), draws + 1);
    QVERIFY(disc.contains(discCard.center().toPoint()));
    QVERIFY(disc.contains(gripCentre()));

    // Back to a look seen before: its outline, found then, is the incoming one's and the one at rest.
    QVERIFY(fadeTo(Skin::digital));
    QVERIFY((outline.region(1) & digital) == digital);
    QVERIFY(rest());
    QCOMPARE(outline.region(1), digital);
    QCOMPARE(outline.cardDraws(), draws + 1);
}

void ControllerTest::tabSpringsScaleTheirPictures_data()
{
    QTest::addColumn<bool>("hover");
    QTest::addColumn<bool>("playing");
    QTest::newRow("hover") << true << false;
    QTest::newRow("press") << false << false;
    QTest::newRow("hover while playing, with the glow") << true << true;
}

// The tab's hover and press springs scale and fade pictures drawn once: no blur per frame.
void ControllerTest::tabSpringsScaleTheirPictures()
{
    Fixture f;
    Track track = playing(QStringLiteral("Still"));
    track.playing = fetched<bool>("playing");
    f.player.setPageReady(true);
    f.player.setTrack(track);
    QTest::qWait(500); // the glyph's and the glow's fades end
    const TabHandle& tab = f.drawer.root().tab();
    PaintLog log(f.port());
    const int blurs = Shadow::blurs();
    const int pictures = tab.movingDraws();
    if (fetched<bool>("hover"))
        f.drawer.drawer().setHover(true);
    else
        f.drawer.drawer().setPressed(true);
    QTest::qWait(800); // the spring settles and the tab rests, drawn sharp
    const QRegion tabArea = tabRegion(f);
    QVERIFY(log.painted.intersects(tabArea));
    // A picture of the glow and one of the body, then the still layer at rest with its shadows.
    QVERIFY2(tab.movingDraws() - pictures <= 2, qPrintable(QString::number(tab.movingDraws() - pictures)));
    QVERIFY2(Shadow::blurs() - blurs <= 4, qPrintable(QString::number(Shadow::blurs() - blurs)));
}
