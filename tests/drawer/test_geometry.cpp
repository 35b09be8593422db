/*
 * Checks the arithmetic that places the drawer's window, tab and card on a screen, then the
 * spring's steps, size rounding, edge names and the flip between Qt's downward y and the
 * geometry's upward one. Functions ending in _data fill tables, and Qt Test runs their partners
 * once per row. Columns are fetched by name at run time, so a changed name or type must change in
 * both. The tests share only a constant screen rectangle.
 */
#include "test_geometry.h"

#include "fetched.h"
#include "drawer/geometry/drawergeometry.h"
#include "drawer/geometry/screenspace.h"
#include "drawer/geometry/spring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

namespace {
const QRectF screen1000(0, 0, 1440, 1000);
}

void GeometryTest::sizes_data()
{
    QTest::addColumn<QSizeF>("card");
    QTest::addColumn<double>("fullW");
    QTest::addColumn<double>("fullH");
    QTest::addColumn<double>("travel");
    QTest::newRow("glass") << QSizeF(312, 530) << 366.0 << 606.0 << 331.0;
    QTest::newRow("disc") << QSizeF(320, 330) << 374.0 << 406.0 << 339.0;
    // The frame adds 54 to the card's width and 76 to its height. Here the 78-high tab is taller
    // than the card, so it sets the height: 78 + 76 = 154. Travel is the full width less the
    // closed 35: 154 - 35 = 119.
    QTest::newRow("lower than the tab") << QSizeF(100, 50) << 154.0 << 154.0 << 119.0;
}

void GeometryTest::sizes()
{
    QFETCH(QSizeF, card);
    const DrawerGeometry g(screen1000, Edge::right, std::nullopt, card);
    QCOMPARE(g.fullW(), fetched<double>("fullW"));
    QCOMPARE(g.fullH(), fetched<double>("fullH"));
    QCOMPARE(g.travel(), fetched<double>("travel"));
    QCOMPARE(DrawerGeometry::collapsedW, 35.0);
}

void GeometryTest::cardFollowsTabWithinScreen_data()
{
    QTest::addColumn<double>("tabY");
    QTest::addColumn<double>("storedTabY");
    QTest::addColumn<double>("cardCenterY");
    // The tab stops 55 from either screen end, half the closed frame's 110, so 10 becomes 55. The
    // card's centre stops at 273, half of 530 plus a margin of 8, and at 1000 - 273 = 727.
    QTest::newRow("low") << 10.0 << 55.0 << 273.0;
    QTest::newRow("lowest card") << 273.0 << 273.0 << 273.0;
    QTest::newRow("middle") << 500.0 << 500.0 << 500.0;
    QTest::newRow("highest card") << 727.0 << 727.0 << 727.0;
    QTest::newRow("high") << 990.0 << 945.0 << 727.0;
}

void GeometryTest::cardFollowsTabWithinScreen()
{
    QFETCH(double, tabY);
    const DrawerGeometry g(screen1000, Edge::right, tabY);
    QCOMPARE(g.tabY, fetched<double>("storedTabY"));
    QCOMPARE(g.cardCenterY(), fetched<double>("cardCenterY"));
    QCOMPARE(g.tabOffset(), g.cardCenterY() - g.tabY);
}

void GeometryTest::lowScreensCentre()
{
    // A screen 100 high can't hold the closed frame's 110, so the tab goes to the middle, 200 +
    // 50, whatever position is asked for.
    const DrawerGeometry tiny(QRectF(0, 200, 800, 100), Edge::right, 900);
    QCOMPARE(tiny.tabY, 250.0);
    QCOMPARE(tiny.clampedTabY(-40), 250.0);
    // 546 is twice 273: the card's lower and upper limits meet in one centre.
    const DrawerGeometry fits(QRectF(0, 0, 800, 546), Edge::right, 400);
    QCOMPARE(fits.cardCenterY(), 273.0);
    QCOMPARE(DrawerGeometry(QRectF(0, 0, 800, 400)).tabY, 200.0);
}

void GeometryTest::windowFrame_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<double>("reveal");
    QTest::addColumn<QRectF>("frame");
    // Tab at 500 on a 0…1000 screen: the card centre is 500 as well.
    QTest::newRow("closed right") << int(Edge::right) << 0.0 << QRectF(1405, 445, 35, 110);
    // Up to and including a reveal of 0.5 the window keeps its closed height of 110; beyond that
    // it jumps to the full 606, from 500 - 303 = 197. The width is 35 plus the reveal, with a
    // negative reveal counting as 0.
    QTest::newRow("nearly closed") << int(Edge::right) << 0.5 << QRectF(1404.5, 445, 35.5, 110);
    QTest::newRow("just open") << int(Edge::right) << 0.51 << QRectF(1404.49, 197, 35.51, 606);
    QTest::newRow("negative") << int(Edge::right) << -20.0 << QRectF(1405, 445, 35, 110);
    QTest::newRow("open left") << int(Edge::left) << 331.0 << QRectF(0, 197, 366, 606);
}

void GeometryTest::windowFrame()
{
    QFETCH(int, edge);
    QFETCH(double, reveal);
    QFETCH(QRectF, frame);
    const DrawerGeometry g(screen1000, Edge(edge), 500);
    const QRectF got = g.windowFrame(reveal);
    QVERIFY2(qFuzzyCompare(got.x(), frame.x()) && qFuzzyCompare(got.width(), frame.width())
                 && qFuzzyCompare(got.y(), frame.y()) && qFuzzyCompare(got.height(), frame.height()),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
}

void GeometryTest::contentAndRects_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<double>("tabY");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QRectF>("tab");
    QTest::addColumn<QRectF>("card");
    QTest::addColumn<QRectF>("openCard");
    // Closed frames: the content hangs past the screen edge (right) or is cut at its outer side (left).
    QTest::newRow("right middle") << int(Edge::right) << 500.0 << QPointF(0, -248) << QRectF(14, 264, 16, 78)
                                  << QRectF(40, 38, 312, 530) << QRectF(1114, 235, 312, 530);
    // The left edge mirrors the layout: the tab's x is 366 - 14 - 16 = 336. Closed, only the
    // content's rightmost 35 show, so its origin is 35 - 366 = -331. The y lines up the middles of
    // content and frame: 55 - 303 = -248.
    QTest::newRow("left middle") << int(Edge::left) << 500.0 << QPointF(-331, -248) << QRectF(336, 264, 16, 78)
                                 << QRectF(14, 38, 312, 530) << QRectF(14, 235, 312, 530);
    // The tab near the bottom: the card stays inside, the tab slides below its middle.
    QTest::newRow("right low") << int(Edge::right) << 100.0 << QPointF(0, -75) << QRectF(14, 91, 16, 78)
                               << QRectF(40, 38, 312, 530) << QRectF(1114, 8, 312, 530);
}

void GeometryTest::contentAndRects()
{
    QFETCH(int, edge);
    QFETCH(double, tabY);
    const DrawerGeometry g(screen1000, Edge(edge), tabY);
    QCOMPARE(g.contentOrigin(g.windowFrame(0)), fetched<QPointF>("origin"));
    const QRectF tab = g.tabRectInContent();
    QCOMPARE(tab, fetched<QRectF>("tab"));
    QCOMPARE(g.cardRectInContent(), fetched<QRectF>("card"));
    QCOMPARE(g.openCardRect(), fetched<QRectF>("openCard"));
    // Wherever the card goes, the tab's centre on the screen is the tab position.
    const QRectF frame = g.windowFrame(0);
    // For the low row: 45 - 75 + 130 = 100.
    QCOMPARE(frame.y() + g.contentOrigin(frame).y() + tab.center().y(), g.tabY);
}

void GeometryTest::rubber_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");
    QTest::newRow("below closed") << -5.0 << 0.0;
    QTest::newRow("inside") << 100.0 << 100.0;
    QTest::newRow("open") << 331.0 << 331.0;
    // Past the travel of 331 the pull gives way less and less: 120 further adds only 22, and 1e7
    // stays just short of 375.
    QTest::newRow("120 past") << 451.0 << 353.0;
    QTest::newRow("far past") << 1e7 << 374.99;
}

void GeometryTest::rubber()
{
    QFETCH(double, x);
    QFETCH(double, expected);
    const DrawerGeometry g(screen1000);
    const double got = g.rubber(x);
    QVERIFY2(std::abs(got - expected) < 0.01, qPrintable(QString::number(got)));
    QVERIFY(got < g.travel() + DrawerGeometry::overshoot);
}

void GeometryTest::springSteps()
{
    const Spring spring;
    QCOMPARE(spring.stiffness, 380.0);
    QCOMPARE(spring.damping, 27.0);
    // dt = 0: one sub-step of length 0.
    const Spring::State same = spring.step(12, 3, 100, 0);
    QCOMPARE(same.x, 12.0);
    QCOMPARE(same.v, 3.0);
    // 1/120 s runs four sub-steps of 1/480 s.
    Spring::State manual{0, 0};
    for (int i = 0; i < 4; ++i) {
        // The velocity changes first, and the position then uses the new one. The first pass gives
        // v = 380 * 331 / 480, about 262, and x about 0.55; in the other order x would still be 0.
        manual.v += (-380 * (manual.x - 331) - 27 * manual.v) / 480;
        manual.x += manual.v / 480;
    }
    const Spring::State s = spring.step(0, 0, 331, 1.0 / 120);
    QCOMPARE(s.x, manual.x);
    QCOMPARE(s.v, manual.v);
    // An opening overshoots a little before it settles.
    Spring::State run{0, 0};
    // Damping of 27 is below the critical 2 * sqrt(380), about 39, so x passes 331 before it
    // rests.
    double peak = 0;
    int ticks = 0;
    while (!Spring::settled(run.x, run.v, 331) && ticks < 2000) {
        run = spring.step(run.x, run.v, 331, 1.0 / 120);
        peak = std::max(peak, run.x);
        ++ticks;
    }
    QVERIFY(ticks < 2000);
    QVERIFY(peak > 331);
}

void GeometryTest::settledIsStrict_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("v");
    QTest::addColumn<bool>("settled");
    QTest::newRow("at rest") << 100.0 << 0.0 << true;
    // The limits themselves still count as moving: a speed of 6, or a distance of 0.4 from the
    // target 100.
    QTest::newRow("speed 6") << 100.0 << 6.0 << false;
    QTest::newRow("speed -5.99") << 100.0 << -5.99 << true;
    QTest::newRow("0.4 away") << 100.4 << 0.0 << false;
    QTest::newRow("0.39 away") << 99.61 << 0.0 << true;
}

void GeometryTest::settledIsStrict()
{
    QCOMPARE(Spring::settled(fetched<double>("x"), fetched<double>("v"), 100), fetched<bool>("settled"));
}

void GeometryTest::scaledRoundsHalvesUp_data()
{
    QTest::addColumn<QSizeF>("base");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("0.7") << QSizeF(312, 530) << 0.7 << QSizeF(218, 371);
    // 330 * 1.25 = 412.5 becomes 413; rounding halves to even would give 412.
    QTest::newRow("1.25 half up") << QSizeF(320, 330) << 1.25 << QSizeF(400, 413);
    QTest::newRow("1.4") << QSizeF(312, 530) << 1.4 << QSizeF(437, 742);
}

void GeometryTest::scaledRoundsHalvesUp()
{
    QCOMPARE(scaled(fetched<QSizeF>("base"), fetched<double>("factor")), fetched<QSizeF>("expected"));
}

void GeometryTest::edgeRawValues()
{
    QCOMPARE(edgeRawValue(Edge::right), QStringLiteral("right"));
    QCOMPARE(edgeRawValue(Edge::left), QStringLiteral("left"));
    QCOMPARE(edgeFromRaw(QStringLiteral("left")), std::optional<Edge>(Edge::left));
    QCOMPARE(edgeFromRaw(QStringLiteral("top")), std::nullopt);
    QCOMPARE(edgeFromRaw(QStringLiteral("Right")), std::nullopt);
}

void GeometryTest::screenSpaceFlips()
{
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // QRect::bottom() is one less than this sum and would shift each flip by one.
    const double bottom = primary.y() + primary.height();
    QCOMPARE(ScreenSpace::fromQt(QPointF(10, bottom - 30)), QPointF(10, 30));
    const QRectF r(5, 20, 100, 50);
    // A flipped rectangle starts at its opposite horizontal side, here 20 + 50 = 70 above the
    // bottom.
    QCOMPARE(ScreenSpace::toQt(r), QRectF(5, bottom - 70, 100, 50));
    QCOMPARE(ScreenSpace::fromQt(ScreenSpace::toQt(r)), r);
}
