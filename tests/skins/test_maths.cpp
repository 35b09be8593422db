#include "test_maths.h"

#include "skinpictures.h"
#include "skins/colours.h"
#include "skins/dragtracker.h"
#include "skins/skinmaths.h"

#include <QPainter>
#include <QtTest>
#include <cmath>
#include <limits>
#include <numbers>

void MathsTest::twoDigitsTable_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("shown");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0 << "00:00";
    QTest::newRow("59.9 cut towards zero") << 59.9 << "00:59";
    QTest::newRow("negative") << -3.0 << "00:00";
    QTest::newRow("NaN") << std::nan("") << "00:00";
    QTest::newRow("+inf") << inf << "00:00";
    QTest::newRow("-inf") << -inf << "00:00";
    QTest::newRow("5999") << 5999.0 << "99:59";
    QTest::newRow("6000 minutes stop") << 6000.0 << "99:00";
    QTest::newRow("7265 seconds keep counting") << 7265.0 << "99:05";
    // Beyond the 64-bit range the count saturates (at 9.2e18 s) instead of overflowing.
    QTest::newRow("1e300") << 1e300 << "99:20";
}

void MathsTest::twoDigitsTable()
{
    QFETCH(double, seconds);
    QFETCH(QString, shown);
    QCOMPARE(twoDigits(seconds), shown);
}

void MathsTest::angleDeltaTable_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("delta");
    constexpr double pi = std::numbers::pi;
    QTest::newRow("across the seam, clockwise") << -3.0 << 3.0 << 2 * pi - 6;
    QTest::newRow("across the seam, back") << 3.0 << -3.0 << 6 - 2 * pi;
    QTest::newRow("pi and -pi are one angle") << pi << -pi << 0.0;
    QTest::newRow("half a turn is +pi") << 0.0 << pi << pi;
    QTest::newRow("plain") << 0.5 << 0.2 << 0.3;
}

void MathsTest::angleDeltaTable()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, delta);
    QVERIFY2(std::abs(angleDelta(a, b) - delta) < 1e-12, qPrintable(QString::number(angleDelta(a, b), 'g', 17)));
    QVERIFY(angleDelta(a, b) > -std::numbers::pi);
}

void MathsTest::spinStateSteps()
{
    SpinState spin;
    QCOMPARE(spin.advance(100, 999), 0.0); // the first call only notes the time
    QCOMPARE(spin.last, 100.0);
    QVERIFY(std::abs(spin.advance(100.05, 150) - 7.5) < 1e-9);
    QVERIFY(std::abs(spin.advance(105.05, 150) - (7.5 + 0.1 * 150)) < 1e-9); // a long gap counts 0.1 s
    const double before = spin.angle;
    QCOMPARE(spin.advance(104, 150), before); // an earlier time adds nothing…
    QCOMPARE(spin.last, 104.0); // …and moves last back
    QCOMPARE(spin.advance(104.02, -50), before - 1);

    // angleOf grows clockwise on screen (y down).
    QVERIFY(std::abs(angleOf(QPointF(83, 100), QPointF(83, 83)) - std::numbers::pi / 2) < 1e-12);
    // An infinite input neither hangs nor claims a turn.
    QVERIFY(std::isnan(angleDelta(std::numeric_limits<double>::infinity(), 0)));
}

// Qt's conical gradient runs anticlockwise; the helper's stops must run clockwise from the start.
void MathsTest::angularGradientRunsClockwise()
{
    const QImage image = SkinPictures::paint(QSizeF(100, 100), 1, Qt::black, [](QPainter& p) {
        // Red at the start (pointing right), green a quarter turn clockwise (pointing down).
        p.fillRect(QRectF(0, 0, 100, 100), Colours::angular(QPointF(50, 50), 0,
                                                            {{0, Qt::red}, {0.25, Qt::green}, {0.5, Qt::blue},
                                                             {0.75, Qt::yellow}, {1, Qt::red}}));
    });
    QVERIFY(SkinPictures::distance(image.pixelColor(95, 50), Qt::red) < 40);
    QVERIFY(SkinPictures::distance(image.pixelColor(50, 95), Qt::green) < 40);
    QVERIFY(SkinPictures::distance(image.pixelColor(5, 50), Qt::blue) < 40);
    QVERIFY(SkinPictures::distance(image.pixelColor(50, 5), Qt::yellow) < 40);

    // A start of −90° (pointing up) puts the first stop at the top.
    const QImage up = SkinPictures::paint(QSizeF(100, 100), 1, Qt::black, [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 100, 100), Colours::angular(QPointF(50, 50), -std::numbers::pi / 2,
                                                            {{0, Qt::red}, {0.25, Qt::green}, {0.5, Qt::blue},
                                                             {0.75, Qt::yellow}, {1, Qt::red}}));
    });
    QVERIFY(SkinPictures::distance(up.pixelColor(50, 5), Qt::red) < 40);
    QVERIFY(SkinPictures::distance(up.pixelColor(95, 50), Qt::green) < 40);
}

void MathsTest::dragTracker()
{
    DragTracker three(3);
    QVERIFY(!three.press(QPointF(10, 10)));
    QVERIFY(!three.move(QPointF(12, 10))); // 2 points: not yet
    QVERIFY(three.move(QPointF(13, 10))); // the minimum reached: the first change
    QVERIFY(three.move(QPointF(11, 10))); // later changes count whatever the distance
    QCOMPARE(three.translation(), QPointF(1, 0));
    QCOMPARE(three.release(QPointF(11, 10)), DragTracker::End::drag);
    QCOMPARE(three.release(QPointF(11, 10)), DragTracker::End::none);

    QVERIFY(!three.press(QPointF(0, 0)));
    QVERIFY(!three.move(QPointF(1, 1)));
    QCOMPARE(three.release(QPointF(1, 1)), DragTracker::End::click); // a drag that never started
    // Let go far off with no move between: no drag was seen, and it is no click.
    QVERIFY(!three.press(QPointF(0, 0)));
    QCOMPARE(three.release(QPointF(70, 0)), DragTracker::End::none);
    QVERIFY(!three.pressed());

    DragTracker zero(0);
    QVERIFY(zero.press(QPointF(5, 5))); // starts at the press
    QCOMPARE(zero.release(QPointF(5, 5)), DragTracker::End::drag);
    QVERIFY(!zero.move(QPointF(6, 6))); // no press, no change
}
