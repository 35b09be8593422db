/*
 * Runs the library scripts in fixture pages of two music services and checks the rows, clicks and
 * requests that result. A typical test loads a fixture into a fresh ScriptPage, shapes it through
 * the page's `fixture` object, runs one script and compares the parsed JSON rows with expected
 * ones. Scripts that answer at once go through page.run(), those that wait for requests or for the
 * view to change through page.call(). The last test puts WebLibrary on top and follows its
 * operations into the player's library model.
 */
#include "test_weblibrary.h"

#include "player/playermodel.h"
#include "scriptpage.h"
#include "sources/web/library/libraryscripts.h"
#include "sources/web/library/weblibrary.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The X-Origin header and the authorization digest checked below both contain this origin, without
// the final slash.
const QUrl youtubeBase(QStringLiteral("https://music.youtube.com/"));
const QUrl spotifyBase(QStringLiteral("https://open.spotify.com/"));

// The scripts answer with JSON text rather than an array object. A reply that does not parse
// becomes an empty array, so the size and row checks fail instead of crashing.
QJsonArray rowsOf(const QVariant& reply)
{
    return QJsonDocument::fromJson(reply.toString().toUtf8()).array();
}

// A call without a value counts as no rows. Tests that are about failure therefore look at the
// optional itself.
QJsonArray rowsOf(const std::optional<QVariant>& reply)
{
    return reply ? rowsOf(*reply) : QJsonArray();
}

// Whole objects are compared, so a missing field, an additional one or a value of another type
// fails the test too.
QJsonObject rowObject(int i, const QString& title, const QString& sub, const QString& thumb, bool cur,
                      const QString& id)
{
    return {{"i", i}, {"title", title}, {"sub", sub}, {"thumb", thumb}, {"cur", cur}, {"id", id}};
}

QStringList ids(const QJsonArray& rows)
{
    QStringList out;
    for (const QJsonValue& row : rows)
        out << row.toObject().value("id").toString();
    return out;
}

// Nested objects cross from the page as one string, which avoids depending on how the engine
// converts them to QVariant.
QVariant json(ScriptPage& page, const QString& expression)
{
    return page.run(QStringLiteral("JSON.stringify(") + expression + QLatin1Char(')'));
}

} // namespace

// Qt Test calls this before the other tests and runs none of them if it fails, so a page without
// the service's origin is reported once, here.
void TestLibraryScripts::initTestCase()
{
    ScriptPage page;
    QVERIFY(page.load("youtube-music.html", youtubeBase));
    QCOMPARE(page.run("location.origin").toString(), QStringLiteral("https://music.youtube.com"));
}

void TestLibraryScripts::youtubeQueueRows()
{
    ScriptPage page;
    QVERIFY(page.load("youtube-music.html", youtubeBase));
    // The first item has both shown text and data: the shown text wins over "ignored" and is
    // trimmed. The second has no shown text, so the title is joined from its runs ("Title " +
    // "B"), and its data: image gives way to the last thumbnail listed. The third has "yes" where
    // only true counts as selected, and a number where an object is expected, which must not break
    // the script.
    page.run(R"(
        fixture.queueItem({ data: { videoId: "va", title: runs("ignored") }, selectedAttribute: true,
          html: '<div class="song-info"><span class="song-title">  Title A \n</span>'
              + '<span class="byline">Band A</span></div><img src="https://i.ytimg.com/a.jpg">' });
        fixture.queueItem({ selectedProperty: true, html: '<img src="data:image/png;base64,AA==">',
          data: { videoId: "vb", title: { runs: [{ text: "Title " }, { text: "B" }] },
                  shortBylineText: runs("Band B"),
                  thumbnail: { thumbnails: [{ url: "https://small" }, { url: "https://big" }] } } });
        fixture.queueItem({ selectedProperty: "yes", data: { thumbnail: 5 } });
        fixture.queueItem({});
        true)");
    const QJsonArray rows = rowsOf(page.run(LibraryScripts::youtubeQueue()));
    // Items without usable data still get a row, so `i` stays the item's position in the queue,
    // which is the index youtubeQueueClick() takes.
    const QJsonArray expected{
        rowObject(0, "Title A", "Band A", "https://i.ytimg.com/a.jpg", true, "va"),
        rowObject(1, "Title B", "Band B", "https://big", true, "vb"),
        rowObject(2, "", "", "", false, ""),
        rowObject(3, "", "", "", false, ""),
    };
    QCOMPARE(rows, expected);
}

void TestLibraryScripts::youtubeQueueStopsAtThreeHundred()
{
    ScriptPage page;
    QVERIFY(page.load("youtube-music.html", youtubeBase));
    // Five more than the limit. The last row being v299 shows that the first 300 are kept, not the
    // last 300.
    page.run("fixture.fillQueue(305); true");
    const QJsonArray rows = rowsOf(page.run(LibraryScripts::youtubeQueue()));
    QCOMPARE(rows.size(), 300);
    QCOMPARE(rows.last().toObject().value("id").toString(), QStringLiteral("v299"));
    QCOMPARE(rows.last().toObject().value("i").toInt(), 299);
}

void TestLibraryScripts::youtubeQueueClick_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("clicked");
    // The targets are tried in this order. Item 0 holds both a song info block and a play button,
    // and the button gets the click although it comes second in the markup.
    QTest::newRow("play button") << 0 << "ok" << "0:ytmusic-play-button-renderer";
    QTest::newRow("song info") << 1 << "ok" << "1:div.song-info";
    QTest::newRow("the item itself") << 2 << "ok" << "2:ytmusic-player-queue-item";
    // The test builds three items, so index 3 is just past the end: the answer is "none" and
    // nothing is clicked.
    QTest::newRow("no such row") << 3 << "none" << "";
}

void TestLibraryScripts::youtubeQueueClick()
{
    QFETCH(int, index);
    QFETCH(QString, answer);
    QFETCH(QString, clicked);
    ScriptPage page;
    QVERIFY(page.load("youtube-music.html", youtubeBase));
    page.run(R"(
        fixture.queueItem({ html: '<div class="song-info">x</div><ytmusic-play-button-renderer></ytmusic-play-button-renderer>' });
        fixture.queueItem({ html: '<div class="song-info">y</div>' });
        fixture.queueItem({ html: '<span>z</span>' });
        true)");
    QCOMPARE(page.run(LibraryScripts::youtubeQueueClick(index)).toString(), answer);
    QCOMPARE(page.run("fixture.clicks.join('|')").toString(), clicked);
}

void TestLibraryScripts::youtubePlaylistRows()
{
    ScriptPage page;
    QVERIFY(page.load("youtube-music.html", youtubeBase));
    // Ids lose their "VL" prefix: VLPL123 becomes PL123 and VLLM becomes LM. The second entry's
    // browseId is no playlist, so the id comes from its link and ends at the "&". "Again" repeats
    // PL123 and "Home" has neither a playlist id nor a link, so both are dropped. The last entry
    // has no data at all and still yields OLAK5 from its link.
    page.run(R"(
        fixture.guideEntry({ formattedTitle: runs("Mix"), formattedSubtitle: runs("Playlist • Me"),
          navigationEndpoint: { browseEndpoint: { browseId: "VLPL123" } },
          thumbnail: { thumbnails: [{ url: "https://a" }, { url: "https://b" }] } });
        fixture.guideEntry({ navigationEndpoint: { browseEndpoint: { browseId: "FEmusic_home" } } },
          '<a href="/playlist?list=PLx9&feature=y"><span class="title">Road trip</span></a>');
        fixture.guideEntry({ formattedTitle: runs("Liked"), navigationEndpoint: { browseEndpoint: { browseId: "VLLM" } } });
        fixture.guideEntry({ formattedTitle: runs("Again"), navigationEndpoint: { browseEndpoint: { browseId: "VLPL123" } } });
        fixture.guideEntry({ formattedTitle: runs("Home"), navigationEndpoint: { browseEndpoint: { browseId: "FEmusic_home" } } });
        fixture.guideEntry(undefined, '<a href="https://music.youtube.com/playlist?list=OLAK5">x</a>');
        true)");
    const QJsonArray rows = rowsOf(page.run(LibraryScripts::youtubePlaylists()));
    // Here `i` counts the rows kept, unlike in the queue: OLAK5 is the sixth entry but has index
    // 3.
    const QJsonArray expected{
        rowObject(0, "Mix", "Playlist • Me", "https://b", false, "PL123"),
        rowObject(1, "Road trip", "", "", false, "PLx9"),
        rowObject(2, "Liked", "", "", false, "LM"),
        rowObject(3, "", "", "", false, "OLAK5"),
    };
    QCOMPARE(rows, expected);
}

void TestLibraryScripts::youtubeInterfaceRequest_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("cookieValue"); // empty: no Authorization header
    QTest::addColumn<QString>("authUser");
    QTest::addColumn<QString>("query");

    const QString withKey = "?prettyPrint=false&key=fixture-key";
    // The user number 1 comes from the fixture's own SESSION_INDEX, as the case that deletes it
    // falls back to 0.
    QTest::newRow("no cookie") << "" << "" << "1" << withKey;
    // The cookie value is taken whole, including its slash; cutting it there would change the
    // digest.
    QTest::newRow("SAPISID") << "fixture.cookie = 'PREF=x; SAPISID=abc/def'" << "abc/def" << "1" << withKey;
    // With both cookies present, the digest is made from the value of __Secure-3PAPISID.
    QTest::newRow("secure cookie first")
        << "fixture.cookie = '__Secure-3PAPISID=zzz; SAPISID=abc'" << "zzz" << "1" << withKey;
    // XSAPISID ends in the wanted name, so a plain substring search would find "no" and send a
    // header. The cookie name has to match as a whole.
    QTest::newRow("name inside another name")
        << "fixture.cookie = 'XSAPISID=no; a=b'" << "" << "1" << withKey;
    QTest::newRow("no session index, no key")
        << "delete fixture.config.SESSION_INDEX; delete fixture.config.INNERTUBE_API_KEY"
        << "" << "0" << "?prettyPrint=false";
    // Zero is falsy in JavaScript but is a valid index, and must still be sent as "0".
    QTest::newRow("session index zero") << "fixture.config.SESSION_INDEX = 0" << "" << "0" << withKey;
}

void TestLibraryScripts::youtubeInterfaceRequest()
{
    QFETCH(QString, setup);
    QFETCH(QString, cookieValue);
    QFETCH(QString, authUser);
    QFETCH(QString, query);

    ScriptPage page;
    QVERIFY(page.load("youtube-music.html", youtubeBase));
    // For the case without setup this is "; true", an empty statement followed by a value, which
    // is still valid script.
    page.run(setup + QStringLiteral("; true"));
    // Pasted into the script, this text would close a string literal and throw. Finding it
    // unchanged in the request body shows that it travels as an argument, not as code.
    const QString hostile = QStringLiteral("\"); throw 1; //");
    QVERIFY(page.call(LibraryScripts::youtubeSearch(), {{"q", hostile}}));

    // The fixture records the requests the page makes; one search must cause exactly one.
    const QJsonArray requests = QJsonDocument::fromJson(json(page, "fixture.requests").toString().toUtf8()).array();
    QCOMPARE(requests.size(), 1);
    const QJsonObject request = requests[0].toObject();
    QCOMPARE(request.value("path").toString(), QStringLiteral("/youtubei/v1/search"));
    QCOMPARE(request.value("query").toString(), query);
    QCOMPARE(request.value("method").toString(), QStringLiteral("POST"));
    QCOMPARE(request.value("credentials").toString(), QStringLiteral("include"));
    const QJsonObject body = request.value("body").toObject();
    QCOMPARE(body.value("query").toString(), hostile);
    QCOMPARE(body.value("context").toObject().value("client").toObject().value("clientName").toString(),
             QStringLiteral("WEB_REMIX"));

    const QJsonObject headers = request.value("headers").toObject();
    QCOMPARE(headers.value("Content-Type").toString(), QStringLiteral("application/json"));
    QCOMPARE(headers.value("X-Origin").toString(), QStringLiteral("https://music.youtube.com"));
    QCOMPARE(headers.value("X-Goog-AuthUser").toString(), authUser);
    // An empty value in the table means that no header is expected, and without a header there is
    // no digest to check.
    if (cookieValue.isEmpty()) {
        QVERIFY(!headers.contains("Authorization"));
        return;
    }
    // Seconds since the epoch, an underscore, then a SHA-1 digest as 40 lower-case hex digits.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^SAPISIDHASH (\\d+)_([0-9a-f]{40})$"))
                                              .match(headers.value("Authorization").toString());
    QVERIFY2(match.hasMatch(), qPrintable(headers.value("Authorization").toString()));
    const QString ts = match.captured(1);
    // The tolerance covers the time the call takes, yet a timestamp in milliseconds would still
    // fail.
    QVERIFY(qAbs(ts.toLongLong() - QDateTime::currentSecsSinceEpoch()) < 120);
    const QByteArray digest = QCryptographicHash::hash(
        (ts + " " + cookieValue + " https://music.youtube.com").toUtf8(), QCryptographicHash::Sha1);
    QCOMPARE(match.captured(2).toLatin1(), digest.toHex());
}

void TestLibraryScripts::youtubeInterfaceNeedsContext()
{
    // A missing configuration, an empty context object, an empty context string and a failing
    // interface must each end in no value, for search and browse alike. An empty list would look
    // like a search that found nothing. Each setup damages the page for good, so each gets a new
    // one.
    for (const char* setup : {"delete window.ytcfg", "fixture.config.INNERTUBE_CONTEXT = {}",
                              "fixture.config.INNERTUBE_CONTEXT = ''", "fixture.failApi = true"}) {
        ScriptPage page;
        QVERIFY(page.load("youtube-music.html", youtubeBase));
        page.run(QString::fromLatin1(setup) + "; true");
        QVERIFY2(!page.call(LibraryScripts::youtubeSearch(), {{"q", "x"}}), setup);
        QVERIFY2(!page.call(LibraryScripts::youtubeBrowse(), {{"id", "PL1"}}), setup);
    }
}

void TestLibraryScripts::youtubeSearchRows()
{
    ScriptPage page;
    QVERIFY(page.load("youtube-music.html", youtubeBase));
    page.run(R"(
        const items = [];
        // A song with its duration in a fixed column, one whose column already holds it,
        // one known only through its play button, a repeat, and then many more.
        items.push(fixture.listItem(0, { fixedColumns: [{ musicResponsiveListItemFixedColumnRenderer: { text: runs("3:15") } }] }));
        items.push(fixture.listItem(1, {
          flexColumns: [{ musicResponsiveListItemFlexColumnRenderer: { text: runs("Track 1") } },
                        { musicResponsiveListItemFlexColumnRenderer: { text: runs("Band 1 • 4:00") } }],
          fixedColumns: [{ musicResponsiveListItemFixedColumnRenderer: { text: runs("4:00") } }] }));
        items.push(fixture.listItem(2, { playlistItemData: undefined, thumbnail: undefined,
          overlay: { musicItemThumbnailOverlayRenderer: { content: { musicPlayButtonRenderer:
            { playNavigationEndpoint: { watchEndpoint: { videoId: "overlay2" } } } } } } }));
        items.push(fixture.listItem(0));
        items.push(fixture.listItem(99, { playlistItemData: undefined, flexColumns: undefined }));
        for (let n = 3; n < 50; ++n) items.push(fixture.listItem(n));
        fixture.searchReply = { contents: { tabbedSearchResultsRenderer: { tabs: [{ tabRenderer: { content:
          { sectionListRenderer: { contents: [{ musicShelfRenderer: { contents: items } }] } } } }] } } };
        true)");
    const QJsonArray rows = rowsOf(page.call(LibraryScripts::youtubeSearch(), {{"q", "band"}}));
    // Fifty items have an id of their own, three at the head and 47 from the loop; the list is cut
    // at 40.
    QCOMPARE(rows.size(), 40);
    // The duration from the fixed column is appended to the subtitle: "Band 0" and "3:15" give
    // "Band 0 · 3:15".
    QCOMPARE(rows[0].toObject(), rowObject(0, "Track 0", "Band 0 · 3:15", "https://lh3.googleusercontent.com/big0", false, "vid0"));
    // This subtitle already contains "4:00", so the same duration is not appended again.
    QCOMPARE(rows[1].toObject().value("sub").toString(), QStringLiteral("Band 1 • 4:00"));
    // Without playlistItemData the id is taken from the play button, and a missing thumbnail
    // becomes an empty string.
    QCOMPARE(rows[2].toObject(), rowObject(2, "Track 2", "Band 2", "", false, "overlay2"));
    QCOMPARE(rows[3].toObject().value("id").toString(), QStringLiteral("vid3")); // repeat and id-less item skipped
    QCOMPARE(rows[39].toObject().value("i").toInt(), 39);
}

void TestLibraryScripts::youtubeBrowseFollowsSixContinuations()
{
    ScriptPage page;
    QVERIFY(page.load("youtube-music.html", youtubeBase));
    // The chain is longer than the script may follow: the first page leads to c1, and c1 to c8
    // each name a successor. The pages alternate between two forms of continuation, so both have
    // to be understood to get through. VLbig alone holds 650 tracks, more than one list may have.
    page.run(R"(
        fixture.browsePages["VLPLz"] = fixture.page(0, 10, "c1");
        for (let k = 1; k <= 8; ++k)
          fixture.browsePages["c" + k] = fixture.page(k * 10, 10, "c" + (k + 1), k % 2 ? "command" : "next");
        fixture.browsePages["VLLM"] = fixture.page(500, 3);
        fixture.browsePages["VLbig"] = fixture.page(1000, 650, "c1");
        true)");
    // The id is accepted with or without its "VL" prefix. Both forms must request VLPLz, so the
    // prefix is added only where it is missing.
    for (const QString id : {"PLz", "VLPLz"}) {
        // Empties the request log, so that the second round counts only its own requests.
        page.run("fixture.requests = []; true");
        const QJsonArray rows = rowsOf(page.call(LibraryScripts::youtubeBrowse(), {{"id", id}}));
        // The first page and six continuations of ten tracks each make 70 rows, numbered vid0 to
        // vid69, from seven requests.
        QCOMPARE(rows.size(), 70);
        QCOMPARE(rows.last().toObject().value("id").toString(), QStringLiteral("vid69"));
        QCOMPARE(page.run("fixture.requests.length").toInt(), 7);
        QCOMPARE(page.run("fixture.requests[0].body.browseId").toString(), QStringLiteral("VLPLz"));
        QCOMPARE(page.run("fixture.requests[1].body.continuation").toString(), QStringLiteral("c1"));
    }
    // LM is requested as VLLM; its page names no continuation, so the list ends with its three
    // tracks.
    QCOMPARE(rowsOf(page.call(LibraryScripts::youtubeBrowse(), {{"id", "LM"}})).size(), 3);
    // The cut at 600 already applies to the first page of 650.
    QCOMPARE(rowsOf(page.call(LibraryScripts::youtubeBrowse(), {{"id", "big"}})).size(), 600);
    QCOMPARE(rowsOf(page.call(LibraryScripts::youtubeBrowse(), {{"id", "unknown"}})), QJsonArray());
}

void TestLibraryScripts::spotifyListScrollsAndCollects()
{
    ScriptPage page;
    QVERIFY(page.load("spotify.html", spotifyBase));
    // Builds 41 rows of which 40 have a link. Row 1 repeats an artist and has a blank one, which
    // must both vanish from "Echo, Other"; row 2 has an embedded data: image, which does not count
    // as a thumbnail.
    page.run(R"(
        const list = fixture.makeList("t", 40);
        list[1].artists = ["Echo", "Echo", "Other", " "];
        list[2].img = "data:image/png;base64,AA==";
        list.splice(3, 0, { title: "no link", artists: ["X"] });
        fixture.lists["/collection/tracks"] = list;
        fixture.lists["/queue"] = fixture.makeList("q", 3);
        true)");
    const QJsonArray rows = rowsOf(page.call(LibraryScripts::spotifyList(), {{"path", "/collection/tracks"}}));
    QCOMPARE(rows.size(), 40); // drawn in parts, collected by scrolling; the link-less row is left out
    QCOMPARE(rows[0].toObject(), rowObject(0, "Song t0", "Artist 0", "https://i.scdn.co/image/t0", false, "track_t0"));
    QCOMPARE(rows[1].toObject().value("sub").toString(), QStringLiteral("Echo, Other"));
    QCOMPARE(rows[2].toObject().value("thumb").toString(), QString());
    // Track t39 sits at position 40 of the list because of the inserted row, but `i` counts
    // collected rows and gives 39.
    QCOMPARE(rows[39].toObject(), rowObject(39, "Song t39", "Artist 39", "https://i.scdn.co/image/t39", false, "track_t39"));
    const QStringList keys = ids(rows);
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), 40);
    // Collecting scrolls the view down; afterwards it has to be back at the top.
    QCOMPARE(page.run("document.getElementById('main').scrollTop").toInt(), 0);
    QCOMPARE(page.run("location.pathname").toString(), QStringLiteral("/collection/tracks"));

    // Already on the path: no new history entry.
    const int visits = page.run("fixture.visited.length").toInt();
    QCOMPARE(rowsOf(page.call(LibraryScripts::spotifyList(), {{"path", "/collection/tracks"}})).size(), 40);
    QCOMPARE(page.run("fixture.visited.length").toInt(), visits);

    // Moving from one list to another must not bring along rows of the view left behind: exactly
    // the three queue tracks are expected.
    QCOMPARE(ids(rowsOf(page.call(LibraryScripts::spotifyList(), {{"path", "/queue"}}))),
             QStringList({"track_q0", "track_q1", "track_q2"}));

    // A view whose rows never appear gives up after its checks and collects nothing.
    QCOMPARE(rowsOf(page.call(LibraryScripts::spotifyList(), {{"path", "/playlist/none"}})), QJsonArray());
}

void TestLibraryScripts::spotifyPlaylistsFromSidebarOnly()
{
    ScriptPage page;
    QVERIFY(page.load("spotify.html", spotifyBase));
    const QJsonArray rows = rowsOf(page.run(LibraryScripts::spotifyPlaylists()));
    // Liked songs and albums are kept along with playlists. The part of the id before the
    // underscore tells the kinds apart.
    const QJsonArray expected{
        rowObject(0, "Liked Songs", "Playlist • 120 songs", "", false, "collection_tracks"),
        rowObject(1, "Daily Mix 1", "Playlist • Spotify", "https://i.scdn.co/image/mix1", false, "playlist_Mix1"),
        rowObject(2, "Album Two", "Album • Someone", "", false, "album_Alb2"),
    };
    QCOMPARE(rows, expected);
}

void TestLibraryScripts::spotifyPlay_data()
{
    QTest::addColumn<QVariant>("path");
    QTest::addColumn<QVariant>("track");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("events");
    // Reaches the script as JavaScript null. A null track asks for the whole list, and a null path
    // for the page already shown.
    const QVariant null = QVariant::fromValue(nullptr);
    const QVariant list("/playlist/P1");
    QTest::newRow("whole list") << list << null << "ok" << "click:big";
    // A row's button is clicked only if its label says play, in either language. Without such a
    // button the row is double-clicked: b2 has none, and b3 has one labelled "More options", which
    // must stay untouched.
    QTest::newRow("english label") << list << QVariant("track_b1") << "ok" << "click:b1";
    QTest::newRow("russian label") << list << QVariant("track_b0") << "ok" << "click:b0";
    QTest::newRow("no button: double click") << list << QVariant("track_b2") << "ok" << "dblclick:b2";
    QTest::newRow("other button: double click") << list << QVariant("track_b3") << "ok" << "dblclick:b3";
    // The list is opened and searched, but without a matching row there is neither a click nor a
    // double click.
    QTest::newRow("not on the page") << list << QVariant("track_zz") << "none" << "";
    QTest::newRow("shown page, no path") << null << QVariant("track_s1") << "ok" << "click:s1";
}

void TestLibraryScripts::spotifyPlay()
{
    QFETCH(QVariant, path);
    QFETCH(QVariant, track);
    QFETCH(QString, answer);
    QFETCH(QString, events);
    ScriptPage page;
    QVERIFY(page.load("spotify.html", spotifyBase));
    page.run(R"(
        fixture.lists["/playlist/P1"] = [
          { track: "b0", title: "B0", artists: ["A"], button: "Воспроизвести B0" },
          { track: "b1", title: "B1", artists: ["A"], button: "Play B1" },
          { track: "b2", title: "B2", artists: ["A"] },
          { track: "b3", title: "B3", artists: ["A"], button: "More options" } ];
        fixture.lists["/search/shown/tracks"] = [{ track: "s1", title: "S1", artists: ["A"], button: "Слушать" }];
        true)");
    if (path.isNull()) // the search results are already shown
        QVERIFY(page.call(LibraryScripts::spotifyList(), {{"path", "/search/shown/tracks"}}));
    const auto reply = page.call(LibraryScripts::spotifyPlay(), {{"path", path}, {"track", track}});
    QVERIFY(reply);
    QCOMPARE(reply->toString(), answer);
    // Comparing the joined record also shows that nothing else was clicked on the way, such as the
    // big button before a row.
    QCOMPARE(page.run("fixture.events.join('|')").toString(), events);
}

// Each service gets a block of its own, so its page and library are gone before the next begins.
// Within a block the library is declared after the player and the page it works on, and is
// therefore destroyed before them.
void TestLibraryScripts::operationsEndToEnd()
{
    {
        ScriptPage page;
        QVERIFY(page.load("youtube-music.html", youtubeBase));
        PlayerModel player;
        WebLibrary library(SourceKind::youtube, player, page);
        // The search reply has its items directly under `contents`, whereas youtubeSearchRows()
        // nests them in a shelf; the script has to find them in both.
        page.run(R"(fixture.fillQueue(3);
            fixture.guideEntry({ formattedTitle: runs("Mix"), navigationEndpoint: { browseEndpoint: { browseId: "VLPL1" } } });
            fixture.guideEntry({ formattedTitle: runs("Liked"), navigationEndpoint: { browseEndpoint: { browseId: "VLLM" } } });
            fixture.browsePages["VLPL1"] = fixture.page(0, 4);
            fixture.searchReply = { contents: [fixture.listItem(7, { flexColumns: [
              { musicResponsiveListItemFlexColumnRenderer: { text: runs("Clip") } },
              { musicResponsiveListItemFlexColumnRenderer: { text: runs("1M views") } }] }), fixture.listItem(8)] };
            true)");
        LibraryModel& lib = player.lib();
        library.refreshQueue();
        QVERIFY(QTest::qWaitFor([&] { return lib.queue().size() == 3; }, 10000));
        library.refreshPlaylists();
        QVERIFY(QTest::qWaitFor([&] { return lib.playlists().size() == 2; }, 10000));
        // The liked list comes first in the model although the page names it second.
        QCOMPARE(lib.playlists()[0].key, QStringLiteral("LM"));
        QCOMPARE(lib.playlists()[1].key, QStringLiteral("PL1"));
        library.openPlaylist(lib.playlists()[1]);
        // The flag is read right after openPlaylist() returns, so it must already be raised by
        // then; otherwise the wait would end at once, before the tracks are there. The same holds
        // for searching() below.
        QVERIFY(QTest::qWaitFor([&] { return !lib.playlistLoading(); }, 10000));
        QCOMPARE(lib.playlistTracks().size(), 4);
        library.search(QStringLiteral("x"));
        QVERIFY(QTest::qWaitFor([&] { return !lib.searching(); }, 10000));
        QCOMPARE(lib.results().size(), 2);
        // "1M views" in place of an artist marks vid7 as a video, so vid8 moves ahead of it
        // although it came second in the reply.
        QCOMPARE(lib.results()[0].key, QStringLiteral("vid8")); // the song before the video

        // Takes an item out of the page without telling the library, whose model still has three
        // rows. Only a new reading after play() can bring it down to two, so the wait below proves
        // the refresh.
        page.run("document.querySelector('ytmusic-player-queue-item').remove(); true");
        library.play(LibraryModel::Tab::queue, lib.queue()[1]);
        // The click goes to the row index; then the queue is read again.
        QVERIFY(QTest::qWaitFor([&] { return lib.queue().size() == 2; }, 10000));
        QCOMPARE(page.run("fixture.clicks.join('|')").toString(), QStringLiteral("1:ytmusic-player-queue-item"));
    }
    {
        ScriptPage page;
        QVERIFY(page.load("spotify.html", spotifyBase));
        PlayerModel player;
        Track playing;
        // The track is set before the queue is read. The script's own rows carry no current mark
        // in the tests above, so the mark checked below comes from the title: "Song q1" is row 1
        // of the three.
        playing.title = QStringLiteral("Song q1");
        player.setTrack(playing);
        WebLibrary library(SourceKind::spotify, player, page);
        // The query has a space and Cyrillic letters. It becomes part of the page's path, and the
        // two results appear only if that path leads back to exactly this key.
        page.run(R"(fixture.lists["/queue"] = fixture.makeList("q", 3);
            fixture.lists["/search/кино фильм/tracks"] = fixture.makeList("s", 2); true)");
        LibraryModel& lib = player.lib();
        library.refreshQueue();
        QVERIFY(QTest::qWaitFor([&] { return lib.queue().size() == 3; }, 15000));
        QCOMPARE(lib.queue()[1].current, true);
        QCOMPARE(lib.queue()[0].current, false);
        library.refreshPlaylists();
        QVERIFY(QTest::qWaitFor([&] { return lib.playlists().size() == 3; }, 10000));
        // The liked entry has the title that likedEntry() gives it. With three entries in all, the
        // one from the sidebar is not listed a second time.
        QCOMPARE(lib.playlists()[0].title, WebLibrary::likedEntry(SourceKind::spotify).title);
        library.search(QStringLiteral("кино фильм"));
        QVERIFY(QTest::qWaitFor([&] { return !lib.searching(); }, 15000));
        QCOMPARE(lib.results().size(), 2);
        // A search that worked leaves no error behind; the result count alone would not show that.
        QVERIFY(!lib.searchError());
    }
}
