#include "fakenetwork.h"
#include "fixtureserver.h"
#include "player/imageload.h"
#include "player/playermodel.h"
#include "testimages.h"
#include "testmain.h"

#include <QDir>
#include <QNetworkRequest>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <optional>

// Pictures from outside are decoded at the size they are drawn and
// downloaded with a cap and a time-out, whatever a hostile server sends.
class ImageLoadTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // One picture under a real-looking host; the hostile paths answer on any host.
        QVERIFY(m_root.isValid());
        QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("covers.test")));
        QVERIFY(TestImages::solid({30, 20}, Qt::red).save(m_root.filePath(QStringLiteral("covers.test/cover.png"))));
        QVERIFY(m_fixtures.start({m_root.path()}));
        m_fixtures.routeQtNetwork();
    }

    void fitted_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("decoded");
        // A 5000 × 5000 picture of a few kilobytes comes out at the drawn size.
        QTest::newRow("huge square") << QSize(5000, 5000) << QSize(762, 762);
        // The shorter side fits, the longer one stops at four times the side.
        QTest::newRow("wide") << QSize(4000, 1000) << QSize(3048, 762);
        QTest::newRow("panorama") << QSize(16000, 1000) << QSize(3048, 191);
        QTest::newRow("small stays") << QSize(300, 200) << QSize(300, 200);
        // Absurd headers are refused before decoding.
        QTest::newRow("absurd width") << QSize(60000, 1) << QSize(0, 0);
        QTest::newRow("absurd area") << QSize(16000, 16000) << QSize(0, 0);
    }
    void fitted()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, decoded);
        const QImage image = ImageLoad::fitted(TestImages::blankPng(picture), 762);
        QCOMPARE(image.size(), decoded);
    }

    void tile_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("decoded");
        // Cropped to its square first: never filled out to a huge strip.
        QTest::newRow("long strip") << QSize(8000, 2) << QSize(80, 80);
        QTest::newRow("small") << QSize(20, 10) << QSize(80, 80);
        QTest::newRow("absurd strip") << QSize(60000, 1) << QSize(0, 0);
    }
    void tile()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, decoded);
        QCOMPARE(ImageLoad::tile(TestImages::blankPng(picture), 80).size(), decoded);
    }

    void tileIsTheCentredSquare()
    {
        QImage picture(300, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&picture);
        p.fillRect(0, 0, 100, 100, Qt::red);
        p.fillRect(100, 0, 100, 100, Qt::green);
        p.fillRect(200, 0, 100, 100, Qt::blue);
        p.end();
        const QImage tile = ImageLoad::tile(TestImages::png(picture), 80);
        QCOMPARE(tile.format(), QImage::Format_ARGB32_Premultiplied);
        for (const QPoint at : {QPoint(2, 40), QPoint(40, 40), QPoint(77, 40)})
            QCOMPARE(tile.pixelColor(at), QColor(Qt::green));
        QVERIFY(ImageLoad::fitted("not a picture", 80).isNull());
    }

    void hostileServers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("picture");
        QTest::newRow("picture") << "https://covers.test/cover.png" << true;
        // No answer, or four bytes and silence: the time-out ends the wait.
        QTest::newRow("never answers") << "https://covers.test/__stall" << false;
        QTest::newRow("stalls after 4 bytes") << "https://covers.test/__trickle" << false;
        // A picture followed by endless bytes: dropped at the cap, announced or not.
        QTest::newRow("endless body") << "https://covers.test/__flood" << false;
        QTest::newRow("announced 300 MB") << "https://covers.test/__flood?announce" << false;
    }
    void hostileServers()
    {
        QFETCH(QString, path);
        QFETCH(bool, picture);
        QNetworkAccessManager network;
        QObject context;
        std::optional<QImage> result;
        qint64 received = 0;
        ImageLoad::fetch(
            network, QNetworkRequest(QUrl(path)), {256 * 1024, 1500},
            [](const QByteArray& bytes) {
                return ImageLoad::fitted(bytes, 100);
            },
            &context, [&](const QImage& image) { result = image; });
        QNetworkReply* reply = network.findChild<QNetworkReply*>();
        QVERIFY(reply);
        connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 got, qint64) { received = got; });
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 30000));
        QCOMPARE(!result->isNull(), picture);
        if (picture)
            QCOMPARE(result->size(), QSize(30, 20));
        // Stopped near the cap, far from the 300 MB on offer.
        QVERIFY2(received < 4 * 1024 * 1024, qPrintable(QString::number(received)));
    }

    void errorStatusWithAPictureKeepsIt()
    {
        PlayerModel model;
        FakeNetwork network;
        model.setNetwork(&network);
        model.showArt(QStringLiteral("https://covers.example/a.jpg"));
        network.replies[0]->respond(TestImages::png({20, 20}, Qt::blue), 404);
        QTRY_VERIFY(!model.art().isNull());
        QCOMPARE(model.art().pixelColor(0, 0), QColor(Qt::blue));
    }

    void coverIsDecodedAtTheDrawnSize()
    {
        PlayerModel model;
        FakeNetwork network;
        model.setNetwork(&network);
        model.showArt(QStringLiteral("https://covers.example/huge.png"));
        network.replies[0]->respond(TestImages::blankPng({5000, 5000}));
        QTRY_VERIFY(!model.art().isNull());
        const int side = PlayerModel::coverPixels();
        QCOMPARE(side, 762); // the offscreen screen has a density of 1; 2× is the floor
        QCOMPARE(model.art().size(), QSize(side, side));
        QCOMPARE(model.backdrop().size(), QSize(160, 160));
    }

    void oversizedCoverBodyIsDropped()
    {
        PlayerModel model;
        FakeNetwork network;
        model.setNetwork(&network);
        model.showArt(QStringLiteral("https://covers.example/a.png"));
        QCOMPARE(network.replies[0]->request().transferTimeout(), PlayerModel::coverTimeoutMs);
        // A valid picture, padded past the cap.
        network.replies[0]->respond(TestImages::png({20, 20}, Qt::blue)
                                    + QByteArray(PlayerModel::coverMaxBytes, '\0'));
        QTest::qWait(200);
        QVERIFY(model.art().isNull());
    }

private:
    QTemporaryDir m_root;
    FixtureServer m_fixtures;
};

WRENFOLD_TEST_MAIN(ImageLoadTest)
#include "test_imageload.moc"
