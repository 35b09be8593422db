/*
 * Exercises ThumbnailCache, first alone and once behind a library row, with FakeNetwork standing
 * in for the web. Asking for an accepted address gives a null image at first and adds a reply to
 * the fake; a test then answers or fails that reply by its index and, where a picture is due,
 * waits for the loaded signal before it asks again. Replies are kept in order of request, so their
 * number also tells how many requests were made.
 */
#include "test_panel.h"

#include "fakenetwork.h"
#include "library/panel/rowlist.h"
#include "library/panel/rowview.h"
#include "library/panel/thumbnailcache.h"
#include "testimages.h"

namespace {
const QString coverA = QStringLiteral("https://i.ytimg.com/vi/a/hq.jpg");
const QString coverB = QStringLiteral("https://i.ytimg.com/vi/b/hq.jpg");
} // namespace

void TestThumbnails::onlyHttpsLoads_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("loads");
    QTest::newRow("https") << coverA << true;
    QTest::newRow("plain web") << QStringLiteral("http://i.ytimg.com/a.jpg") << false;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("no scheme") << QStringLiteral("i.ytimg.com/a.jpg") << false;
    QTest::newRow("no host") << QStringLiteral("https:///a.jpg") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestThumbnails::onlyHttpsLoads()
{
    QFETCH(QString, url);
    QFETCH(bool, loads);
    FakeNetwork network;
    ThumbnailCache cache;
    cache.setNetwork(&network);
    // The image is null for a good address too, as nothing has arrived yet; only the reply count
    // tells the two cases apart.
    QVERIFY(cache.image(url).isNull());
    QCOMPARE(network.replies.size(), loads ? 1 : 0);
}

void TestThumbnails::loadsOnceAndCaches()
{
    FakeNetwork network;
    ThumbnailCache cache;
    cache.setNetwork(&network);
    QSignalSpy loaded(&cache, &ThumbnailCache::loaded);
    cache.image(coverA);
    // The first request is still unanswered here, so this call has to join it rather than start a
    // second one.
    cache.image(coverA);
    QCOMPARE(network.replies.size(), 1);
    network.replies[0]->respond(TestImages::png({120, 90}, Qt::red));
    QTRY_COMPARE(loaded.size(), 1);
    const QImage image = cache.image(coverA);
    QCOMPARE(image.size(), QSize(ThumbnailCache::side, ThumbnailCache::side));
    QCOMPARE(network.replies.size(), 1);
}

void TestThumbnails::lateReplyNeverLandsInAReusedRow()
{
    FakeNetwork network;
    PanelFixture f;
    f.view->thumbnails().setNetwork(&network);
    QList<LibItem> rows = PanelFixture::rows(1);
    rows[0].thumb = coverA;
    f.lib().setQueue(rows);
    // The same view has to serve both items, or the test would say nothing about reuse; the
    // pointer is compared again after the second setQueue.
    RowView* row = f.view->list()->viewFor(0);
    QCOMPARE(network.replies.size(), 1);
    // The row is handed another item before the first picture arrives.
    rows[0] = LibItem{0, QStringLiteral("Other"), {}, coverB, false, QStringLiteral("x")};
    f.lib().setQueue(rows);
    QCOMPARE(f.view->list()->viewFor(0), row);
    QCOMPARE(network.replies.size(), 2);
    // loaded still fires for coverA, so waiting for it proves the late picture was taken in before
    // the row is checked for having none.
    QSignalSpy loaded(&f.view->thumbnails(), &ThumbnailCache::loaded);
    network.replies[0]->respond(TestImages::png({120, 90}, Qt::red));
    QTRY_COMPARE(loaded.size(), 1);
    QVERIFY(!row->hasThumbnail());
    network.replies[1]->respond(TestImages::png({120, 90}, Qt::blue));
    QTRY_VERIFY(row->hasThumbnail());
    // The sums below are in points and are doubled for a picture with two pixels to the point: 44,
    // 92 becomes pixel 88, 184.
    const QImage picture = f.render();
    // The tile's centre shows the blue picture, not the red one.
    const QColor tile = picture.pixelColor(QPoint(2 * (10 + 8 + 6 + 20), 2 * (10 + 48 + 8 + 26)));
    QVERIFY2(tile.blue() > 200 && tile.red() < 60, qPrintable(tile.name()));
}

void TestThumbnails::failedLoadShowsTheBareTile()
{
    FakeNetwork network;
    ThumbnailCache cache;
    cache.setNetwork(&network);
    QSignalSpy loaded(&cache, &ThumbnailCache::loaded);
    cache.image(coverA);
    network.replies[0]->fail();
    cache.image(coverB);
    network.replies[1]->respond(QByteArray("not a picture"));
    // A failure signals nothing, so there is no event to wait for; the pause gives a wrong signal
    // time to turn up.
    QTest::qWait(100);
    QVERIFY(loaded.isEmpty());
    QVERIFY(cache.image(coverA).isNull());
    // A failed address is not asked for again.
    QCOMPARE(network.replies.size(), 2);
}

void TestThumbnails::hostilePicturesStayBounded_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("shown");
    // A strip is cropped to its square before it is scaled to the tile.
    QTest::newRow("long strip") << TestImages::blankPng({8000, 2}) << true;
    // Absurd headers and bodies past the cap are refused: the bare tile shows.
    QTest::newRow("60000 x 1") << TestImages::blankPng({60000, 1}) << false;
    // The body starts with a good picture; the zeros after it take the length past maxBytes.
    QTest::newRow("body past the cap")
        << TestImages::png({120, 90}, Qt::red) + QByteArray(ThumbnailCache::maxBytes, '\0') << false;
}

void TestThumbnails::hostilePicturesStayBounded()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, shown);
    FakeNetwork network;
    ThumbnailCache cache;
    cache.setNetwork(&network);
    QSignalSpy loaded(&cache, &ThumbnailCache::loaded);
    cache.image(coverA);
    QCOMPARE(network.replies[0]->request().transferTimeout(), ThumbnailCache::timeoutMs);
    network.replies[0]->respond(body);
    if (shown) {
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(cache.image(coverA).size(), QSize(ThumbnailCache::side, ThumbnailCache::side));
    } else {
        QTest::qWait(100);
        QVERIFY(loaded.isEmpty());
        QVERIFY(cache.image(coverA).isNull());
        // The line above asked for the refused address again, and that must not start a second
        // request.
        QCOMPARE(network.replies.size(), 1);
    }
}
