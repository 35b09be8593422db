#include "devmodes/appiconview.h"
#include "devmodes/promo.h"
#include "devmodes/render.h"
#include "devmodes/report.h"
#include "player/skin.h"
#include "shared/lang.h"
#include "tests.h"

#include <QDir>
#include <QGraphicsObject>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
using Buffer = std::vector<std::uint8_t>;

// A small square that paints one colour at one place; the stand-in view of the sequence tests.
class Dot final : public QGraphicsObject {
public:
    Dot(QPointF at, QColor colour) : m_at(at), m_colour(colour) {}
    QRectF boundingRect() const override { return {0, 0, 20, 20}; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        p->fillRect(QRectF(0, 0, 20, 20), Qt::darkGray);
        p->fillRect(QRectF(m_at, QSizeF(1, 1)), m_colour);
    }

private:
    QPointF m_at;
    QColor m_colour;
};

QColor pixel(const QImage& image, int x, int yUp)
{
    return image.pixelColor(x, image.height() - 1 - yUp);
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}
} // namespace

void PromoPartsTest::diffBox_data()
{
    QTest::addColumn<QList<int>>("changes"); // x, y, byte, delta for each change
    QTest::addColumn<QRect>("box");
    QTest::newRow("identical") << QList<int>{} << QRect();
    QTest::newRow("6 is equal") << QList<int>{3, 4, 0, 6, 7, 7, 3, -6} << QRect();
    QTest::newRow("7 differs") << QList<int>{3, 4, 2, 7} << QRect(3, 4, 1, 1);
    QTest::newRow("alpha counts") << QList<int>{0, 0, 3, -7} << QRect(0, 0, 1, 1);
    QTest::newRow("spread") << QList<int>{2, 1, 0, 50, 9, 6, 1, 8, 5, 3, 0, 6} << QRect(2, 1, 8, 6);
    QTest::newRow("corners") << QList<int>{0, 0, 1, 9, 9, 7, 1, 9} << QRect(0, 0, 10, 8);
}

void PromoPartsTest::diffBox()
{
    QFETCH(QList<int>, changes);
    QFETCH(QRect, box);
    const int w = 10, h = 8;
    const Buffer a(w * h * 4, 100);
    Buffer b = a;
    for (qsizetype i = 0; i < changes.size(); i += 4)
        b[(changes[i + 1] * w + changes[i]) * 4 + changes[i + 2]] = std::uint8_t(100 + changes[i + 3]);
    QCOMPARE(Promo::diffBox(a, b, w, h), box);
    QCOMPARE(Promo::diffBox(b, a, w, h), box);
}

void PromoPartsTest::cropBox_data()
{
    QTest::addColumn<QRect>("difference");
    QTest::addColumn<QRect>("crop");
    QTest::newRow("nothing differs") << QRect() << QRect(0, 0, 10, 10);
    QTest::newRow("one pixel") << QRect(20, 30, 1, 1) << QRect(14, 24, 13, 13);
    QTest::newRow("top left") << QRect(0, 0, 1, 1) << QRect(0, 0, 7, 7);
    QTest::newRow("bottom right") << QRect(99, 59, 1, 1) << QRect(93, 53, 7, 7);
    QTest::newRow("near the left") << QRect(3, 10, 5, 2) << QRect(0, 4, 14, 14);
    QTest::newRow("whole") << QRect(0, 0, 100, 60) << QRect(0, 0, 100, 60);
}

void PromoPartsTest::cropBox()
{
    QFETCH(QRect, difference);
    QFETCH(QRect, crop);
    QCOMPARE(Promo::cropBox(difference, QSize(100, 60)), crop);
}

// One pixel that moves between frames: the box covers where it has been, grown by 6 pixels and cut
// at the border; every frame file has the box's size and the base is whole. An earlier export's
// frames are replaced, and the folder the frames were written into first is gone.
void PromoPartsTest::sequenceCropsToWhatMoves()
{
    QTemporaryDir dir;
    for (const char* earlier : {"dot-000.png", "dot-base.png"}) {
        QFile file(dir.filePath(QLatin1String(earlier)));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("earlier") == 7);
    }
    Promo::Exporter out(dir.path());
    const QPointF at[] = {{2, 0}, {2, 0}, {5, 3}, {2, 0}};
    out.sequence(QStringLiteral("dot"), QSizeF(20, 20), 4, [&at](int i) {
        return Promo::Frame{nullptr, new Dot(at[i], Qt::yellow)};
    });
    const QJsonObject entry = out.manifest.value(QStringLiteral("dot")).toObject();
    // The view starts at 48 points, 115.2 pixels; the dot at (5, 3) covers pixels 127–129 × 122–124.
    const int W = int(std::ceil(116 * 2.4)), H = W;
    QCOMPARE(entry.value(QStringLiteral("count")).toInt(), 4);
    QCOMPARE(entry.value(QStringLiteral("W")).toInt(), W);
    QCOMPARE(entry.value(QStringLiteral("H")).toInt(), H);
    const QRect box(entry.value(QStringLiteral("x")).toInt(), entry.value(QStringLiteral("y")).toInt(),
                    entry.value(QStringLiteral("w")).toInt(), entry.value(QStringLiteral("h")).toInt());
    QVERIFY(QRect(0, 0, W, H).contains(box));
    const QRect moved = QRect(QPoint(115, 115), QPoint(130, 125)); // both dots, anti-aliased edges
    QVERIFY2(box.contains(QRect(QPoint(126 - 6, 122 - 6), QPoint(129 + 6, 124 + 6))), qPrintable(QDebug::toString(box)));
    QVERIFY2(moved.adjusted(-6, -6, 6, 6).contains(box), qPrintable(QDebug::toString(box)));
    for (int k = 0; k < 4; ++k)
        QCOMPARE(QImage(dir.filePath(QStringLiteral("dot-00%1.png").arg(k))).size(), box.size());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("dot-004.png"))));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("dot-base.png"))).size(), QSize(W, H));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{QStringLiteral("dot-000.png"), QStringLiteral("dot-001.png"), QStringLiteral("dot-002.png"),
                          QStringLiteral("dot-003.png"), QStringLiteral("dot-base.png")}));
}

// Nothing moves: the 4 × 4 box at the corner, grown by 6 and cut at 0. Frames without a view
// drop out and the numbering follows those that rendered.
void PromoPartsTest::sequenceOfEqualFrames()
{
    QTemporaryDir dir;
    Promo::Exporter out(dir.path());
    out.sequence(QStringLiteral("still"), QSizeF(20, 20), 3, [](int i) {
        return Promo::Frame{nullptr, i == 1 ? nullptr : new Dot({4, 4}, Qt::red)};
    });
    const QJsonObject entry = out.manifest.value(QStringLiteral("still")).toObject();
    QCOMPARE(entry.value(QStringLiteral("count")).toInt(), 2);
    for (const char* key : {"x", "y"})
        QCOMPARE(entry.value(QLatin1String(key)).toInt(), 0);
    for (const char* key : {"w", "h"})
        QCOMPARE(entry.value(QLatin1String(key)).toInt(), 10);
    QCOMPARE(QImage(dir.filePath(QStringLiteral("still-001.png"))).size(), QSize(10, 10));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("still-002.png"))));

    out.sequence(QStringLiteral("none"), QSizeF(20, 20), 3, [](int) { return Promo::Frame{}; });
    QVERIFY(!out.manifest.contains(QStringLiteral("none")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none-base.png"))));
}

void PromoPartsTest::curves()
{
    const std::vector<double> scratch = Promo::scratchAngles();
    QCOMPARE(scratch.size(), std::size_t(55));
    const std::pair<int, double> angles[] = {{0, 0},      {1, -4.5231},   {2, -17.5467}, {9, -150},  {20, 120},
                                             {21, 113.1492}, {22, 93.6396}, {38, 200},    {39, 195.9808}, {40, 185},
                                             {41, 170},   {42, 155},      {43, 144.0192}, {44, 140},  {54, 330}};
    for (const auto& [i, angle] : angles)
        QVERIFY2(std::abs(scratch[i] - angle) < 5e-5, qPrintable(QStringLiteral("%1: %2").arg(i).arg(scratch[i])));

    const std::vector<double> wind = Promo::windOffsets();
    QCOMPARE(wind.size(), std::size_t(48));
    QCOMPARE(wind[0], 0.0);
    QVERIFY(std::abs(wind[1] + 1.6973) < 5e-5);
    QVERIFY(std::abs(wind[25] + 230.2) < 0.05);
    QVERIFY(std::abs(wind[47] + 109.2) < 0.05);
    QCOMPARE(std::min_element(wind.begin(), wind.end()) - wind.begin(), 25);
}

void PromoPartsTest::coversByPixel()
{
    for (auto style : {Promo::CoverStyle::neon, Promo::CoverStyle::ocean, Promo::CoverStyle::dunes})
        QCOMPARE(Promo::cover(style).size(), QSize(600, 600));

    // The nearest dune, darkest and lowest, rises from 120 on the left to 80 on the right.
    const QImage dunes = Promo::cover(Promo::CoverStyle::dunes);
    const QColor nearest = rgb(90, 30, 45), middle = rgb(150, 55, 55);
    QVERIFY(near(pixel(dunes, 1, 117), nearest));
    QVERIFY(near(pixel(dunes, 1, 123), middle));
    QVERIFY(near(pixel(dunes, 598, 77), nearest));
    QVERIFY(near(pixel(dunes, 598, 83), middle));
    QVERIFY(near(pixel(dunes, 300, 2), nearest));
    QVERIFY(near(pixel(dunes, 440, 460), rgb(255, 245, 220))); // the sun

    // Rings only: the gradient shows inside and between them, the top is the first colour.
    const QImage neon = Promo::cover(Promo::CoverStyle::neon);
    QVERIFY(near(pixel(neon, 300, 310 + 190), rgb(255, 60, 200)));
    QVERIFY(near(pixel(neon, 300, 310 + 150), rgb(80, 220, 255)));
    QVERIFY(near(pixel(neon, 300, 310 + 110), rgb(255, 230, 90)));
    const QColor centre = pixel(neon, 300, 310), between = pixel(neon, 300, 310 + 170);
    for (const QColor& c : {centre, between}) {
        QVERIFY2(c.blue() > c.red() && c.blue() < 95 && c.green() < 15, qPrintable(c.name()));
    }
    QVERIFY(near(pixel(neon, 0, 599), rgb(18, 8, 40), 2));
    QVERIFY(near(pixel(neon, 0, 0), rgb(60, 10, 90), 2));
}

void PromoPartsTest::whoosh()
{
    const std::vector<float> w = Promo::whoosh();
    QCOMPARE(w.size(), std::size_t(26460));
    QCOMPARE(w.front(), 0.0f);
    QVERIFY(std::abs(w.back()) < 0.001f);
    const float peak = *std::max_element(w.begin(), w.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
    QVERIFY(std::abs(peak) > 0.05f && std::abs(peak) <= 0.9f);
    QCOMPARE(Promo::whoosh(), w);
}

void PromoPartsTest::icon()
{
    const QImage icon = Render::draw(new AppIconView, QSizeF(1024, 1024), 1);
    QCOMPARE(icon.size(), QSize(1024, 1024));
    for (QPoint corner : {QPoint(0, 0), QPoint(1023, 0), QPoint(0, 1023), QPoint(1023, 1023), QPoint(60, 60)})
        QCOMPARE(icon.pixelColor(corner).alpha(), 0);
    // The pull tab reaches from x 907 to 941 on the middle row, past the base's edge at 924.
    for (int x : {909, 930, 939})
        QVERIFY2(near(icon.pixelColor(x, 512), QColor(255, 255, 255, 243), 12), qPrintable(QString::number(x)));
    QVERIFY(icon.pixelColor(944, 512).alpha() < 80);
    QVERIFY(icon.pixelColor(930, 400).alpha() < 80);
    // The big tape pack is cut by the window: above the window the label shows.
    QVERIFY(near(icon.pixelColor(412, 552 - 70), QColor::fromRgbF(1.0f, 0.97f, 0.9f), 2));
    QVERIFY(near(icon.pixelColor(412, 552 - 50), QColor::fromRgbF(0.36f, 0.22f, 0.12f), 2));
}

// A write counts once the file is closed without error: a small file still sits in its buffer
// until then, a large one fails on the way. A failed file in a directory of ours is not there.
void PromoPartsTest::write_data()
{
    QTest::addColumn<QString>("path"); // in a fresh directory unless absolute
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("failure");
    QTest::newRow("written") << QStringLiteral("x.json") << QByteArray("{}\n") << QString();
    QTest::newRow("small file into a full device") << QStringLiteral("/dev/full") << QByteArray("{}\n")
                                                   << QStringLiteral("No space left on device");
    QTest::newRow("large file into a full device") << QStringLiteral("/dev/full") << QByteArray(1 << 20, 'x')
                                                   << QStringLiteral("No space left on device");
    QTest::newRow("missing directory") << QStringLiteral("missing/x.png") << QByteArray("png")
                                       << QStringLiteral("No such file or directory");
    QTest::newRow("nothing to write") << QStringLiteral("x.png") << QByteArray()
                                      << L(QStringLiteral("нечего записать"), QStringLiteral("nothing to write"));
    // A pipe cannot be replaced by a file: it is written to, and stays a pipe.
    QTest::newRow("pipe") << QStringLiteral("pipe") << QByteArray("{}\n") << QString();
}

void PromoPartsTest::write()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, data);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString file = QDir::isAbsolutePath(path) ? path : dir.filePath(path);
    QFile pipe(file);
    if (path == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        // Its reader is there first, so opening it for writing does not wait.
        const int reader = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0 && pipe.open(reader, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    }
    const Written written = Render::write(file, data);
    QCOMPARE(written.failure, failure);
    QCOMPARE(bool(written), failure.isEmpty());
    if (pipe.isOpen()) {
        QCOMPARE(pipe.read(data.size() + 1), data);
        QVERIFY(QFileInfo(file).exists() && !QFileInfo(file).isFile());
        return;
    }
    QFile back(file);
    if (written) {
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), data);
    } else if (!QDir::isAbsolutePath(path)) {
        QVERIFY(!back.exists());
    }
}
