/*
 * Checks Yandex search in three stages: parsing a reply body into rows, building the request
 * address, and a whole search from the query to the model. The first two call static functions of
 * WebLibrary directly. The third wires a library to a fake network and answers the request by
 * hand, with the fake page present just to show that it stays unused.
 */
#include "test_weblibrary.h"

#include "fakenetwork.h"
#include "fakepage.h"
#include "player/playermodel.h"
#include "sources/web/library/weblibrary.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Puts a results array, given as JSON text, at the depth where the parser looks for it.
QByteArray wrap(const QByteArray& results)
{
    return R"({"result":{"tracks":{"results":)" + results + "}}}";
}

} // namespace

void TestYandexSearch::tracks_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<LibItem>>("rows");

    const QString cover = QStringLiteral("https://avatars.yandex.net/get-music-content/1/2/100x100");
    // 215000 ms are 215 seconds, shown as 3:35 after the joined artist names. The key is the album
    // id, an underscore and the track id, the form that play later splits again. Blanks around the
    // title are kept.
    QTest::newRow("two artists, 215000 ms")
        << wrap(R"([{"id":456,"albums":[{"id":123}],"title":" Song ","artists":[{"name":"A"},{"name":"B"}],
                    "durationMs":215000,"coverUri":"avatars.yandex.net/get-music-content/1/2/%%"}])")
        << QList<LibItem>{{0, " Song ", "A, B · 3:35", cover, false, "123_456"}};
    QTest::newRow("no artists")
        << wrap(R"([{"id":1,"albums":[{"id":2}],"title":"T","durationMs":215000}])")
        << QList<LibItem>{{0, "T", "3:35", "", false, "2_1"}};
    // Without a usable duration the sub ends after the artists, with no separator left over.
    // Artist entries that lack a name or have a number as name are passed over, yet their track is
    // kept.
    QTest::newRow("zero and missing duration")
        << wrap(R"([{"id":1,"albums":[{"id":2}],"title":"T","artists":[{"name":"A"}],"durationMs":0},
                    {"id":3,"albums":[{"id":4}],"title":"U","artists":[{"name":"A"},{"id":9},{"name":5}]}])")
        << QList<LibItem>{{0, "T", "A", "", false, "2_1"}, {1, "U", "A", "", false, "4_3"}};
    // The track id may be a number or text, the album id must be a number. The kept row has index
    // 1, since skipped entries still count.
    QTest::newRow("track id as text used, album id as text skipped")
        << wrap(R"([{"id":1,"albums":[{"id":"2"}],"title":"skipped"},
                    {"id":"78a","albums":[{"id":9}],"title":"kept"}])")
        << QList<LibItem>{{1, "kept", "", "", false, "9_78a"}};
    // Seven entries each break one requirement, so the valid one at the end keeps its position 7
    // in the reply.
    QTest::newRow("incomplete objects skipped, positions counted")
        << wrap(R"([{"albums":[{"id":1}],"title":"no id"},
                    {"id":true,"albums":[{"id":1}],"title":"bool id"},
                    {"id":1,"albums":[],"title":"no album"},
                    {"id":1,"albums":[{"id":1},5],"title":"album not all objects"},
                    {"id":1,"albums":[{"id":1}]},
                    {"id":1,"albums":[{"id":1}],"title":7},
                    "not an object",
                    {"id":5,"albums":[{"id":6}],"title":"ok"}])")
        << QList<LibItem>{{7, "ok", "", "", false, "6_5"}};
    // The id exceeds 32 bits and must be written out in full, without an exponent. The album id
    // 1.0 becomes plain "1".
    QTest::newRow("large numbers as digits")
        << wrap(R"([{"id":123456789012,"albums":[{"id":1.0}],"title":"T"}])")
        << QList<LibItem>{{0, "T", "", "", false, "1_123456789012"}};
    QTest::newRow("every %% replaced")
        << wrap(R"([{"id":1,"albums":[{"id":2}],"title":"T","coverUri":"x/%%/y/%%"}])")
        << QList<LibItem>{{0, "T", "", "https://x/100x100/y/100x100", false, "2_1"}};
    // Pairs are taken from the left: of three signs the first two become 100x100 and the third
    // remains.
    QTest::newRow("odd run of %")
        << wrap(R"([{"id":1,"albums":[{"id":2}],"title":"T","coverUri":"x/%%%"}])")
        << QList<LibItem>{{0, "T", "", "https://x/100x100%", false, "2_1"}};
    // Two million signs: replaced in one pass (in place, each match moved the whole tail).
    QTest::newRow("two million %")
        << wrap(R"([{"id":1,"albums":[{"id":2}],"title":"T","coverUri":")" + QByteArray(2'000'000, '%') + R"("}])")
        << QList<LibItem>{{0, "T", "", "https://" + QString(QStringLiteral("100x100")).repeated(1'000'000), false, "2_1"}};
    // Bodies of the wrong shape give an empty list, so the parser itself does not tell a bad reply
    // from a search without hits.
    QTest::newRow("not json") << QByteArray("<html>502</html>") << QList<LibItem>{};
    QTest::newRow("error body") << QByteArray(R"({"error":{"name":"validate"}})") << QList<LibItem>{};
    QTest::newRow("results not an array") << wrap(R"({"a":1})") << QList<LibItem>{};
    QTest::newRow("top level array") << QByteArray("[1,2]") << QList<LibItem>{};
    QTest::newRow("empty") << QByteArray() << QList<LibItem>{};
}

void TestYandexSearch::tracks()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<LibItem>, rows);
    QCOMPARE(WebLibrary::yandexTracks(data), rows);
}

// The queries contain characters with a meaning of their own in an address, such as &, #, + and %.
// Each must come back unchanged after decoding.
void TestYandexSearch::requestAddress_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("plain") << "daft punk";
    QTest::newRow("cyrillic") << "Кино";
    QTest::newRow("query syntax") << "a&type=album#x";
    QTest::newRow("plus signs") << "C++ + D";
    QTest::newRow("percent") << "100% 2B";
    QTest::newRow("escape-like text") << "a%2Bb%20c";
}

void TestYandexSearch::requestAddress()
{
    QFETCH(QString, query);
    const QUrl url = WebLibrary::yandexSearchUrl(query);
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.host(), QStringLiteral("api.music.yandex.net"));
    QCOMPARE(url.path(), QStringLiteral("/search"));

    // What the server reads back from the encoded address.
    const QUrl sent(QString::fromLatin1(url.toEncoded()));
    QList<QPair<QString, QString>> items;
    // Splits the encoded query by hand. A sign of the search text left unencoded would produce an
    // extra pair or a changed value.
    for (const QString& pair : sent.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // Plus signs become blanks before the percent codes are decoded, as in form data. In the
        // reverse order a plus sent as %2B would turn into a blank too. "C++ + D" therefore
        // survives only if its plus signs were encoded.
        auto decode = [](QString part) {
            return QUrl::fromPercentEncoding(part.replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
        };
        items.append({decode(pair.left(eq)), decode(pair.mid(eq + 1))});
    }
    const QList<QPair<QString, QString>> expected{{"text", query}, {"type", "track"}, {"page", "0"}};
    QCOMPARE(items, expected);
}

// The error flag depends on whether any bytes arrived, not on the HTTP status: status 500 with a
// row still gives that row, and unreadable text gives no rows and no error.
void TestYandexSearch::replies_data()
{
    QTest::addColumn<int>("outcome"); // 0 body, 1 transport failure
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("error");
    const QByteArray one = wrap(R"([{"id":1,"albums":[{"id":2}],"title":"T"}])");
    QTest::newRow("rows") << 0 << one << 200 << 1 << false;
    QTest::newRow("error status with json body") << 0 << QByteArray(R"({"error":"bad"})") << 400 << 0 << false;
    QTest::newRow("error status with rows is still parsed") << 0 << one << 500 << 1 << false;
    QTest::newRow("not json") << 0 << QByteArray("oops") << 200 << 0 << false;
    QTest::newRow("no bytes") << 0 << QByteArray() << 200 << 0 << true;
    QTest::newRow("transport failure") << 1 << QByteArray() << 0 << 0 << true;
}

void TestYandexSearch::replies()
{
    QFETCH(int, outcome);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, rows);
    QFETCH(bool, error);

    PlayerModel player;
    FakePage page;
    // Declared before the library, so it is destroyed after it.
    FakeNetwork network;
    WebLibrary library(SourceKind::yandex, player, page);
    library.setNetwork(&network);
    LibraryModel& lib = player.lib();
    // A stale error and a stale row are set first; the error must be gone once the search starts,
    // the row once the reply is in.
    lib.setSearchError(true);
    lib.setResults({{0, "old", "", "", false, "1_1"}});

    library.search(QStringLiteral("  Кино \n"));
    QVERIFY(lib.searching());
    QVERIFY(!lib.searchError());
    QCOMPARE(page.requests(), 0); // the page is not involved
    QCOMPARE(network.replies.size(), 1);
    // The expected address is built from the trimmed query, so the blanks and the line break must
    // not reach the server.
    QCOMPARE(network.replies[0]->url(), WebLibrary::yandexSearchUrl(QStringLiteral("Кино")));
    QCOMPARE(network.replies[0]->operation(), QNetworkAccessManager::GetOperation);

    QSignalSpy results(&lib, &LibraryModel::resultsChanged);
    if (outcome == 0)
        network.replies[0]->respond(body, status);
    else
        network.replies[0]->fail();
    // The reply may be handled through the event loop, so the test waits for searching to end
    // before it looks at the model.
    QVERIFY(QTest::qWaitFor([&] { return !lib.searching(); }, 10000));
    // Results are written exactly once per reply, on failure as well, which is what removes the
    // old row.
    QCOMPARE(results.size(), 1);
    QCOMPARE(lib.results().size(), rows);
    QCOMPARE(lib.searchError(), error);
}
