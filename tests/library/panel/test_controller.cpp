/*
 * Checks where the panel stands beside the card, when it asks for refreshes, how show and hide
 * overlap, and when its picture is drawn. The tests run in real time: they call show or hide, then
 * wait while timers and animations do their work. Asks records the requests, and is attached
 * before the controller is built so that the one made during show is caught.
 */
#include "test_panel.h"

#include "drawer/geometry/edge.h"
#include "library/panel/librarycontroller.h"
#include "library/panel/panelcanvas.h"
#include "platform/framedriver.h"

#include <QWidget>

namespace {
// A limit in milliseconds, not a pause: qWaitFor returns as soon as its condition holds, so only a
// failing test waits this long.
constexpr int generous = 10000;

// Counts the refreshes the controller asks for, by tab.
struct Asks {
    QList<LibraryModel::Tab> tabs;
    void attach(LibraryModel& lib)
    {
        // The callback keeps a pointer to this Asks, which must stay alive and in place while the
        // model can still call it.
        lib.onTab = [this](LibraryModel::Tab tab) { tabs.append(tab); };
    }
};

const QRectF card(100, 300, 312, 530);
const QRectF screen(0, 0, 1440, 875);
} // namespace

void TestLibraryController::placement_data()
{
    QTest::addColumn<QRectF>("next");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<QRectF>("frame");

    // The card ends at x 412, and a gap of 10 gives 422. Vertically the centres line up: 565 less
    // half of 470 is 330.
    QTest::newRow("docked left, beside the card") << card << false << screen << QRectF(422, 330, 320, 470);
    // On the other side the panel ends 10 before the card: 100 - 10 - 320 = -230, left as it is
    // although the screen starts at 0.
    QTest::newRow("docked right, not clamped to the screen") << card << true << screen << QRectF(-230, 330, 320, 470);
    // Centring would give 100 - 235 = -135, so y is raised to the screen's edge plus a margin of
    // 6.
    QTest::newRow("low card keeps the bottom margin")
        << QRectF(500, 0, 312, 200) << false << screen << QRectF(822, 6, 320, 470);
    // The panel is taller than the screen, so the limits cross: at least 56, at most -26. The
    // upper limit wins.
    QTest::newRow("short screen: the top margin wins")
        << QRectF(500, 100, 312, 300) << false << QRectF(0, 50, 1440, 400) << QRectF(822, 50 + 400 - 470 - 6, 320, 470);
}

void TestLibraryController::placement()
{
    QFETCH(QRectF, next);
    QFETCH(bool, right);
    QFETCH(QRectF, screen);
    QFETCH(QRectF, frame);
    QCOMPARE(LibraryController::frameBeside(next, right ? Edge::right : Edge::left, screen), frame);
}

void TestLibraryController::showRefreshesOnceAndStartsTheTimer()
{
    PlayerModel player;
    Asks asks;
    asks.attach(player.lib());
    player.lib().setTab(LibraryModel::Tab::playlists);
    LibraryController controller(player);
    QVERIFY(!controller.isShown());
    QVERIFY(!controller.panel()->isVisible());
    controller.show(card, Edge::left, screen);
    QVERIFY(controller.isShown());
    QVERIFY(controller.panel()->isVisible());
    QCOMPARE(controller.frame(), QRectF(422, 330, 320, 470));
    // Asks was already attached when the tab was set, so a single entry also shows that setTab
    // asks for nothing by itself.
    QCOMPARE(asks.tabs, QList<LibraryModel::Tab>{LibraryModel::Tab::playlists});
}

void TestLibraryController::timerAsksOnlyOnTheQueueTab()
{
    PlayerModel player;
    Asks asks;
    asks.attach(player.lib());
    player.lib().setTab(LibraryModel::Tab::search);
    LibraryController controller(player);
    controller.show(card, Edge::left, screen);
    // Drops the request made by show, leaving only what the timer asks for.
    asks.tabs.clear();
    // Two ticks on the search tab ask for nothing.
    QTest::qWait(4500);
    QVERIFY(asks.tabs.isEmpty());
    player.lib().setTab(LibraryModel::Tab::queue);
    QVERIFY(QTest::qWaitFor([&] { return !asks.tabs.isEmpty(); }, generous));
    QCOMPARE(asks.tabs.first(), LibraryModel::Tab::queue);
}

void TestLibraryController::hideStopsTheTimerAndOrdersOut()
{
    PlayerModel player;
    Asks asks;
    asks.attach(player.lib());
    LibraryController controller(player);
    controller.show(card, Edge::left, screen);
    controller.hide();
    QVERIFY(!controller.isShown());
    // Still on screen while the card animates out, then ordered out.
    QVERIFY(controller.panel()->isVisible());
    QVERIFY(QTest::qWaitFor([&] { return !controller.panel()->isVisible(); }, generous));
    asks.tabs.clear();
    // More than half of the 4500 ms that span two ticks on the search tab, so a timer still
    // running would have asked by now.
    QTest::qWait(2500);
    QVERIFY(asks.tabs.isEmpty());
    // Hiding again changes nothing.
    controller.hide();
    QVERIFY(!controller.isShown());
}

void TestLibraryController::playingRowSleepsOnceHidden()
{
    PlayerModel player;
    Track track;
    track.title = QStringLiteral("Song");
    track.playing = true;
    player.setTrack(track);
    // Row 1 is current and the track plays, so the panel has bars that keep moving after it has
    // opened.
    player.lib().setQueue(PanelFixture::rows(3, 1));
    LibraryController controller(player);
    controller.show(card, Edge::left, screen);
    QVERIFY(QTest::qWaitFor([] { return !FrameDriver::shared().idle(); }, generous));
    controller.hide();
    QVERIFY(QTest::qWaitFor([&] { return !controller.panel()->isVisible(); }, generous));
    // The current row's bars dance only while the panel is on screen.
    QVERIFY(QTest::qWaitFor([] { return FrameDriver::shared().idle(); }, generous));
    controller.show(card, Edge::left, screen);
    QVERIFY(QTest::qWaitFor([] { return !FrameDriver::shared().idle(); }, generous));
    QTest::qWait(500); // past the card's own spring
    QVERIFY(!FrameDriver::shared().idle());
}

void TestLibraryController::showAgainWithinTheDelayKeepsThePanel()
{
    PlayerModel player;
    Asks asks;
    asks.attach(player.lib());
    LibraryController controller(player);
    controller.show(card, Edge::left, screen);
    controller.hide();
    controller.show(card, Edge::right, screen);
    // hide already ended the shown state, so the second show counts as a new opening and asks
    // again.
    QCOMPARE(asks.tabs.size(), 2);
    // Gives the order-out left over from hide time to come due; it must not close the reopened
    // panel.
    QTest::qWait(600);
    QVERIFY(controller.panel()->isVisible());
    QVERIFY(controller.isShown());
}

void TestLibraryController::showWhileShownOnlyMoves()
{
    PlayerModel player;
    Asks asks;
    asks.attach(player.lib());
    LibraryController controller(player);
    controller.show(card, Edge::left, screen);
    controller.show(card, Edge::right, screen);
    // The panel was still shown, so the second call asks for nothing and only takes the new place.
    QCOMPARE(asks.tabs.size(), 1);
    QCOMPARE(controller.frame().x(), -230.0);
}

// The panel's first picture (its shadow, fonts and tiles drawn for the first time) is drawn once
// the app is idle, not in the first open's frame.
void TestLibraryController::firstPictureIsDrawnBeforeTheFirstOpen()
{
    PlayerModel player;
    LibraryController controller(player);
    const auto* canvas = controller.panel()->findChild<PanelCanvas*>();
    QVERIFY(canvas);
    // Nothing has run the event loop yet, so the idle-time drawing is still pending; QTRY_COMPARE
    // then runs the loop until it happens.
    QCOMPARE(canvas->pictures(), 0);
    QTRY_COMPARE(canvas->pictures(), 1);
    QVERIFY(!controller.panel()->isVisible());
    controller.show(card, Edge::left, screen);
    QCOMPARE(canvas->pictures(), 1);
}
