#include "test_primitives.h"

#include "skinpictures.h"
#include "drawer/controls/rescaling.h"
#include "skins/primitives.h"
#include "skins/skinshape.h"
#include "skins/spunrings.h"
#include "skins/softshadow.h"
#include "shared/noise.h"

#include <QPainter>
#include <QtTest>
#include <cmath>
#include <numbers>
#include <optional>

using namespace SkinPictures;

namespace {
const QColor ground(128, 128, 128);

double darkness(const QImage& image, int x, int y)
{
    return 1 - image.pixelColor(x, y).lightnessF();
}
} // namespace

void PrimitivesTest::brushedHairlinesEvery1_1()
{
    constexpr double scale = 10;
    const QImage image = paint(QSizeF(40, 30), scale, ground, [](QPainter& p) {
        MaterialLayer{BodyMaterial::brushed}.paint(p, QRectF(0, 0, 40, 30));
    });
    const int x = 5; // where the sheen is faint
    const QColor gap = image.pixelColor(x, 9);
    int checked = 0;
    for (int i = 0; 1.1 * i < 29; ++i) {
        const int lineRow = int(std::floor(1.1 * i * scale)) + 3; // inside the 0.7-point line
        const int gapRow = int(std::floor(1.1 * i * scale)) + 9; // in the 0.4-point gap after it
        QCOMPARE(image.pixelColor(x, gapRow), gap);
        const double v = hash01(i);
        if (std::abs(v - 0.5) < 0.1)
            continue; // too faint to tell
        const int line = image.pixelColor(x, lineRow).lightness();
        QVERIFY2(v > 0.5 ? line > gap.lightness() : line < gap.lightness(), qPrintable(QString::number(i)));
        ++checked;
    }
    QVERIFY(checked > 10);
}

void PrimitivesTest::spunRingsReachTheFarthestCorner()
{
    // Along a ray from the ring centre the angular sheen is constant: any change is a ring.
    const auto alongRay = [](const QImage& image, QPointF from, QPointF to, double scale, double t0, double t1) {
        int lo = 255, hi = 0;
        for (double t = t0; t <= t1; t += 0.01) {
            const QPointF p = (from + (to - from) * t) * scale;
            const int l = image.pixelColor(int(p.x()), int(p.y())).lightness();
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
        return hi - lo;
    };
    constexpr double scale = 6;
    const QImage off = paint(QSizeF(100, 80), scale, ground, [](QPainter& p) {
        MaterialLayer{BodyMaterial::spun, QPointF(0.2, 0.3)}.paint(p, QRectF(0, 0, 100, 80));
    });
    save(off, "spun-off-centre");
    const QPointF c(20, 24);
    // Near the farthest corner (97.7 points away) the rings still run.
    QVERIFY(alongRay(off, c, QPointF(99.5, 79.5), scale, 0.86, 0.99) > 6);

    constexpr double tiny = 40;
    const QImage small = paint(QSizeF(2, 2), tiny, ground, [](QPainter& p) {
        MaterialLayer{BodyMaterial::spun}.paint(p, QRectF(0, 0, 2, 2));
    });
    // Pixel centres on the diagonals lie exactly on rays from the centre.
    for (int sign : {1, -1}) {
        const QColor first = small.pixelColor(40 + sign * 4, 40 + sign * 4);
        for (int k = 4; k < 38; ++k)
            QVERIFY(distance(small.pixelColor(40 + sign * k + (sign < 0 ? -1 : 0), 40 + sign * k + (sign < 0 ? -1 : 0)),
                             first) <= 3);
    }
}

void PrimitivesTest::computedRingsLookStroked_data()
{
    QTest::addColumn<QTransform>("device");
    QTest::newRow("density 1") << QTransform();
    QTest::newRow("card scale 1.4 at part pixels") << QTransform(1.4, 0, 0, 1.4, 0.5, 0.25);
    QTest::newRow("card scale 1.4, density 2") << QTransform(2.8, 0, 0, 2.8, 0.3, 0.7);
    QTest::newRow("a key's cap at density 4") << QTransform(4, 0, 0, 4, 0, 0);
}

// The rings computed pixel by pixel are the rings stroked one by one: where a ring were misplaced,
// missing or of another shade a pixel would differ by up to its whole alpha (23 of 255); the
// computed ones stay within a third of that, and on the whole within a quarter step.
void PrimitivesTest::computedRingsLookStroked()
{
    QFETCH(QTransform, device);
    const QRectF frame(0, 0, 120, 90);
    const SpunRings rings(QPointF(70, 34), std::hypot(70, 90 - 34));
    const auto picture = [&](bool computed) {
        const QSize size = device.mapRect(frame).toAlignedRect().size() + QSize(1, 1);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setTransform(device);
        p.setClipRect(frame); // as the material's frame clips it
        if (computed)
            rings.paint(p, frame);
        else
            rings.stroke(p);
        return image;
    };
    const QImage stroked = picture(false);
    const QImage computed = picture(true);
    save(stroked, QStringLiteral("rings-stroked-%1").arg(device.m11()));
    save(computed, QStringLiteral("rings-computed-%1").arg(device.m11()));
    int largest = 0;
    double total = 0;
    for (int y = 0; y < stroked.height(); ++y)
        for (int x = 0; x < stroked.width(); ++x) {
            const QRgb a = stroked.pixel(x, y);
            const QRgb b = computed.pixel(x, y);
            for (int shift : {0, 8, 16, 24}) {
                const int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
                largest = std::max(largest, std::abs(d));
                total += d;
            }
        }
    const double mean = total / (4.0 * stroked.width() * stroked.height());
    QVERIFY2(largest <= 8 && std::abs(mean) < 0.25, qPrintable(QStringLiteral("largest %1, mean %2").arg(largest).arg(mean)));
}

void PrimitivesTest::sameFinishSamePixels()
{
    for (const Finish& f : Skin(Skin::disc).finishes() + Skin(Skin::digital).finishes().mid(0, 1)
                               + Skin(Skin::cassette).finishes().mid(0, 1)) {
        const auto draw = [&f] {
            dropSkinCaches();
            return paint(QSizeF(160, 200), 2, ground, [&f](QPainter& p) {
                Body3D{SkinShape::rounded(24), f, 8, QPointF(0.3, 0.2)}.paint(p, QRectF(20, 20, 120, 140));
                Recess{SkinShape::circle()}.paint(p, QRectF(40, 60, 60, 60));
            });
        };
        const QImage first = draw();
        const QImage second = draw();
        QVERIFY2(first == second, qPrintable(f.name));
    }
}

void PrimitivesTest::flatBodyStillCastsBothShadows()
{
    const Finish f = Skin(Skin::cassette).finishes().first();
    const QImage image = paint(QSizeF(160, 200), 2, Qt::white, [&f](QPainter& p) {
        Body3D{SkinShape::rounded(10), f, 0}.paint(p, QRectF(30, 20, 100, 60));
    });
    save(image, "body-depth-0");
    const int x = 80 * 2;
    // Right under the edge: the tight shadow (offset 1) over the wide one.
    QVERIFY2(darkness(image, x, int(80.6 * 2)) > 0.4, qPrintable(QString::number(darkness(image, x, 161))));
    // Well below: the wide shadow (offset 14, blur 22) alone.
    QVERIFY(darkness(image, x, 100 * 2) > 0.12);
    QVERIFY(darkness(image, x, 100 * 2) < 0.4);
    QVERIFY(darkness(image, x, 150 * 2) < 0.03);
    // Above the body only the wide blur's fringe shows, far fainter than below.
    QVERIFY(darkness(image, x, 12 * 2) < darkness(image, x, 100 * 2));
}

void PrimitivesTest::curvedTextPlacement()
{
    for (bool bottom : {false, true}) {
        const CurvedText legend{QStringLiteral("WRENFOLD"), 60, 8, 1.6, Qt::white, bottom};
        const auto letters = legend.letters();
        QCOMPARE(letters.size(), 8);
        // Reads left to right whichever arc it runs on, centred on the top or bottom.
        for (qsizetype i = 1; i < letters.size(); ++i)
            QVERIFY(letters[i].at.x() > letters[i - 1].at.x());
        QVERIFY(std::abs(letters.first().at.x() + letters.last().at.x()) < 3);
        for (const auto& l : letters) {
            QVERIFY(std::abs(std::hypot(l.at.x(), l.at.y()) - 60) < 1e-9);
            QVERIFY(bottom ? l.at.y() > 0 : l.at.y() < 0);
        }
        // Each letter stands upright to the circle: its up points away from the centre on top,
        // towards it at the bottom.
        for (const auto& l : letters) {
            const QPointF up(std::sin(l.rotation), -std::cos(l.rotation));
            const double out = (up.x() * l.at.x() + up.y() * l.at.y()) / 60;
            QVERIFY(bottom ? out < -0.99 : out > 0.99);
        }
    }
    // The middle letter of an odd legend stands upright.
    const CurvedText top{QStringLiteral("ABC"), 50};
    QVERIFY(std::abs(top.letters()[1].rotation) < 0.05);
    CurvedText under = top;
    under.bottom = true;
    QVERIFY(std::abs(under.letters()[1].rotation) < 0.05);
    // A user-perceived character is one letter; an empty legend has none.
    const CurvedText accent{QStringLiteral("e\u0301!"), 50};
    QCOMPARE(accent.letters().size(), 2);
    const CurvedText empty{QString(), 50};
    QVERIFY(empty.letters().isEmpty());
}

void PrimitivesTest::deviceScaleCountsPixelDensity()
{
    // Cached pictures are made at the pixels they land on: view scale times pixel density.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    QPainter p(&image);
    p.scale(1.4, 1.4);
    QCOMPARE(SoftShadow::deviceScale(p), 2.8);
}

void PrimitivesTest::candyBlendKeepsAlphaMoving()
{
    const QColor candy = rgb(176, 136, 240, 0.86);
    const QColor towardsWhite = Colours::towardsWhite(candy, 0.5);
    QVERIFY(std::abs(towardsWhite.alphaF() - 0.93) < 0.01);
    QVERIFY(std::abs(Colours::towardsBlack(candy, 1).alphaF() - 1) < 1e-6);
}

void PrimitivesTest::softShadowsStretchWhileRescaling()
{
    // Both kinds of picture, drawn at a scale: what a scaling item paints on each frame.
    const auto paint = [](double scale) {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.scale(scale, scale);
        SoftShadow::picture(p, QStringLiteral("stretch test"), QRectF(20, 20, 60, 40), {{Qt::black, 6, QPointF(0, 3)}},
                            [](QPainter& q) { q.fillRect(QRectF(20, 20, 60, 40), Qt::red); });
        SoftShadow::inner(p, SkinShape::rounded(8), QRectF(20, 70, 60, 40), Qt::black, 4, QPointF(0, 2));
        return image;
    };
    const int made = SoftShadow::made();
    paint(1.5);
    QCOMPARE(SoftShadow::made() - made, 2);
    std::optional<Rescaling::Token> motion;
    motion.emplace();
    const QImage stretched = paint(1.62);
    QCOMPARE(SoftShadow::made() - made, 2);
    motion.reset();
    const QImage sharp = paint(1.62);
    QCOMPARE(SoftShadow::made() - made, 4);
    // Stretched where the sharp one lies: the face's corners, the inner shadow under the rim.
    for (const QPoint at : {QPoint(35, 35), QPoint(126, 94), QPoint(80, 116), QPoint(80, 150)})
        QVERIFY2(std::abs(qAlpha(stretched.pixel(at)) - qAlpha(sharp.pixel(at))) <= 12
                     && std::abs(qRed(stretched.pixel(at)) - qRed(sharp.pixel(at))) <= 12,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    QVERIFY(qAlpha(sharp.pixel(80, 116)) > 60);
}

void PrimitivesTest::sheet()
{
    const QList<Finish> finishes = Skin(Skin::digital).finishes() + Skin(Skin::disc).finishes();
    const QImage image = paint(QSizeF(860, 700), 2, QColor(58, 60, 66), [&finishes](QPainter& p) {
        // The four materials over a plain grey face.
        const QList<BodyMaterial> materials{BodyMaterial::gloss, BodyMaterial::brushed, BodyMaterial::spun,
                                            BodyMaterial::candy};
        for (int i = 0; i < 4; ++i) {
            const QRectF r(20 + i * 210, 20, 190, 150);
            p.fillRect(r, Colours::diagonal(r, Colours::even({rgb(150, 154, 170), rgb(70, 72, 90)})));
            MaterialLayer{materials[i], QPointF(0.5, 0.5)}.paint(p, r);
        }
        // Bodies in eight finishes.
        for (int i = 0; i < 8; ++i) {
            const QRectF r(24 + i * 105, 200, 80, 120);
            Body3D{SkinShape::rounded(18), finishes[i], 8}.paint(p, r);
        }
        Recess{SkinShape::rounded(18), Colours::grey(0.03)}.paint(p, QRectF(30, 380, 200, 140));
        Recess{SkinShape::circle()}.paint(p, QRectF(260, 380, 140, 140));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 100));
        p.drawEllipse(QPointF(560, 480), 80, 80);
        CurvedText{QStringLiteral("WRENFOLD DISC"), 70, 9, 1.6, Qt::white, false}.paint(p, QPointF(560, 480));
        CurvedText{QStringLiteral("BOTTOM TEXT"), 70, 9, 1.6, Colours::white(0.7), true}.paint(p, QPointF(560, 480));
    });
    save(image, "primitives-sheet");
    QVERIFY(!image.isNull());
}
