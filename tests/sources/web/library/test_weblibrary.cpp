/*
 * Drives WebLibrary against a fake page and checks what lands in LibraryModel or what the page was
 * asked to do. A test builds a Fixture, calls an operation, compares the recorded script, call or
 * opened address, then runs the stored done callback by hand to play the page's answer. Because
 * answers are given by hand, a test can delay, swap or fail them. Evaluations carry a script and
 * get a QVariant back; calls carry a body with named arguments and get an optional, where nullopt
 * stands for failure. Each _data method fills the table that the test of the same name reads with
 * QFETCH.
 */
#include "test_weblibrary.h"

#include "fakepage.h"
#include "sources/web/library/libraryscripts.h"
#include "shared/lang.h"
#include "player/playermodel.h"
#include "sources/web/library/weblibrary.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Tab = LibraryModel::Tab;
// QVariant must know both enums before they can be used as column types in addColumn and QFETCH.
// The macro has to stand at global scope, ahead of the first such use.
Q_DECLARE_METATYPE(SourceKind)
Q_DECLARE_METATYPE(LibraryModel::Tab)

namespace {

// One player, page and library per test, so recorded requests start at index 0 and no model state
// leaks from one table row to the next.
struct Fixture {
    explicit Fixture(SourceKind kind)
        : library(kind, player, page)
    {
    }
    // The model belongs to the player, so the tests read the same object that the library writes.
    LibraryModel& lib() { return player.lib(); }

    // Members are built in this order and destroyed in reverse. The library is constructed from
    // the player and the page, so it has to stay last.
    PlayerModel player;
    FakePage page;
    WebLibrary library;
};

// A library-row reply: one object per title, ids "k0", "k1", …
QString reply(const QStringList& titles, const QStringList& subs = {})
{
    QJsonArray array;
    // A missing sub becomes an empty string, because value(i) past the end of the list yields a
    // default QString. The first row alone claims to be current, which lets tests see whether that
    // claim is followed or overruled.
    for (int i = 0; i < titles.size(); ++i)
        array.append(QJsonObject{{"i", i}, {"title", titles[i]}, {"sub", subs.value(i)},
                                 {"cur", i == 0}, {"id", QStringLiteral("k%1").arg(i)}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Row order is kept, so comparing the result checks the sequence as well as the content.
QStringList titles(const QList<LibItem>& rows)
{
    QStringList out;
    for (const LibItem& row : rows)
        out << row.title;
    return out;
}

// Fills LibItem by position: index, title, sub, cover, current mark, key. Most callers care about
// the key alone, so the rest has defaults.
LibItem row(const QString& key, int index = 0, const QString& title = QStringLiteral("Row"))
{
    return {index, title, {}, {}, false, key};
}

} // namespace

void TestWebLibrary::tabsPerKind_data()
{
    // The type named here must match the streamed values and the later QFETCH exactly, as QtTest
    // checks types by name and does not convert.
    QTest::addColumn<SourceKind>("kind");
    QTest::addColumn<QSet<Tab>>("tabs");
    const QSet<Tab> all{Tab::queue, Tab::playlists, Tab::search};
    QTest::newRow("youtube") << SourceKind(SourceKind::youtube) << all;
    QTest::newRow("spotify") << SourceKind(SourceKind::spotify) << all;
    // Yandex gets search alone, with neither a queue nor playlists to show.
    QTest::newRow("yandex") << SourceKind(SourceKind::yandex) << QSet<Tab>{Tab::search};
}

void TestWebLibrary::tabsPerKind()
{
    QFETCH(SourceKind, kind);
    QFETCH(QSet<Tab>, tabs);
    Fixture f(kind);
    QCOMPARE(f.library.tabs(), tabs);
}

// Four refreshes share one fixture, so evaluations[n] belongs to refresh n, counted from 0. The
// signal count reaches 1 with the first reply and has to stay there to the end.
void TestWebLibrary::youtubeQueueKeepsRowsOnNonTextAndSkipsEqualWrites()
{
    Fixture f(SourceKind::youtube);
    QSignalSpy changed(&f.lib(), &LibraryModel::queueChanged);

    f.library.refreshQueue();
    QCOMPARE(f.page.evaluations.size(), 1);
    QCOMPARE(f.page.evaluations[0].script, LibraryScripts::youtubeQueue());
    f.page.evaluations[0].done(reply({"A", "B"}));
    QCOMPARE(titles(f.lib().queue()), QStringList({"A", "B"}));
    QVERIFY(f.lib().queue()[0].current); // the page's own mark counts for YouTube Music
    QCOMPARE(changed.size(), 1);

    f.library.refreshQueue();
    f.page.evaluations[1].done(reply({"A", "B"}));
    QCOMPARE(changed.size(), 1); // equal rows are not written again

    // An invalid QVariant and the number 42 both hold no text. Such a reply leaves the last rows
    // standing, unlike a failed Spotify queue, which is emptied.
    f.library.refreshQueue();
    f.page.evaluations[2].done(QVariant()); // page still loading
    f.library.refreshQueue();
    f.page.evaluations[3].done(QVariant(42));
    QCOMPARE(titles(f.lib().queue()), QStringList({"A", "B"}));
    QCOMPARE(changed.size(), 1);
}

// The current mark comes from comparing row titles with the player's track title, so the track has
// to be set before the replies are played.
void TestWebLibrary::spotifyQueueCurrentFollowsPublishedTitle()
{
    Fixture f(SourceKind::spotify);
    Track playing;
    playing.title = QStringLiteral("B");
    f.player.setTrack(playing);
    QSignalSpy changed(&f.lib(), &LibraryModel::queueChanged);

    // The second round sends the same rows again, to show that the equality check used for YouTube
    // Music is not applied here.
    for (int round = 0; round < 2; ++round) {
        f.library.refreshQueue();
        // Fetched anew in each round, since refreshQueue appends a further call.
        const FakePage::Call& call = f.page.calls.last();
        QCOMPARE(call.body, LibraryScripts::spotifyList());
        QCOMPARE(call.arguments, QVariantMap({{"path", "/queue"}}));
        call.done(QVariant(reply({"A", "B", "C", "B"})));
    }
    QCOMPARE(changed.size(), 2); // Spotify's queue is written even when equal
    // With "B" playing, the rows A, B, C, B give false, true, false, true. Both rows titled "B"
    // are marked, because a title cannot tell duplicates apart.
    QList<bool> current;
    for (const LibItem& item : f.lib().queue())
        current << item.current;
    QCOMPARE(current, QList<bool>({false, true, false, true})); // "A" said cur itself
}

void TestWebLibrary::spotifyQueueFailureEmptiesIt()
{
    Fixture f(SourceKind::spotify);
    // Starts with a row in place, so that an empty queue afterwards can come from the failed reply
    // and not from the initial state.
    f.lib().setQueue({row("x")});
    f.library.refreshQueue();
    f.page.calls[0].done(std::nullopt);
    QVERIFY(f.lib().queue().isEmpty());
}

// The liked list has to come first whatever the page answers, and must not appear twice when the
// page lists it as well.
void TestWebLibrary::playlistsStartWithOneLikedEntry_data()
{
    QTest::addColumn<SourceKind>("kind");
    QTest::addColumn<QVariant>("reply");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("likedTitle");

    // The liked entry sits in the middle here, so the input order PL1, LM, PL2 has to come out as
    // LM, PL1, PL2.
    const QString withLikedLM = QStringLiteral(
        R"([{"title":"Mix","id":"PL1"},{"title":"Page liked","sub":"x","id":"LM"},{"title":"Road","id":"PL2"}])");
    const QString withLikedSpotify = QStringLiteral(
        R"([{"title":"Page liked","id":"collection_tracks"},{"title":"Mix","id":"playlist_1"}])");
    // Built through L() like the library's own title, so the expected text follows the language in
    // force during the run.
    const QString youtubeLiked = L("Понравившиеся", "Liked Music");
    const QString spotifyLiked = L("Любимые треки", "Liked Songs");

    QTest::newRow("youtube with LM") << SourceKind(SourceKind::youtube) << QVariant(withLikedLM)
                                     << QStringList{"LM", "PL1", "PL2"} << youtubeLiked;
    // A reply without usable rows still leaves one entry, since the liked list does not depend on
    // what the page returned.
    QTest::newRow("youtube not text") << SourceKind(SourceKind::youtube) << QVariant()
                                      << QStringList{"LM"} << youtubeLiked;
    QTest::newRow("youtube not json") << SourceKind(SourceKind::youtube) << QVariant("<html>")
                                      << QStringList{"LM"} << youtubeLiked;
    QTest::newRow("spotify with liked") << SourceKind(SourceKind::spotify) << QVariant(withLikedSpotify)
                                        << QStringList{"collection_tracks", "playlist_1"} << spotifyLiked;
    // A list is a valid QVariant but not text, so it is handled like no answer at all.
    QTest::newRow("spotify not text") << SourceKind(SourceKind::spotify) << QVariant(QVariantList{1})
                                      << QStringList{"collection_tracks"} << spotifyLiked;
}

void TestWebLibrary::playlistsStartWithOneLikedEntry()
{
    QFETCH(SourceKind, kind);
    QFETCH(QVariant, reply);
    QFETCH(QStringList, keys);
    QFETCH(QString, likedTitle);

    Fixture f(kind);
    f.library.refreshPlaylists();
    QCOMPARE(f.page.evaluations.size(), 1);
    // Playlists are read with a plain script for both kinds, hence evaluations and not calls.
    QCOMPARE(f.page.evaluations[0].script, kind == SourceKind::spotify
                                                ? LibraryScripts::spotifyPlaylists()
                                                : LibraryScripts::youtubePlaylists());
    f.page.evaluations[0].done(reply);

    QStringList got;
    for (const LibItem& item : f.lib().playlists())
        got << item.key;
    QCOMPARE(got, keys);
    const LibItem& liked = f.lib().playlists().first();
    // The page's own liked row is replaced, not just moved: its title "Page liked" and sub "x" are
    // gone. Index -1 marks an entry that has no position among the page's rows.
    QCOMPARE(liked, LibItem({-1, likedTitle, L("Ваши лайки", "Your likes"), {}, false, keys.first()}));
}

// Two playlists are opened in a row and answered in reverse order. The reply for A then arrives
// while B is open and has to be dropped, or A's tracks would show under B's heading.
void TestWebLibrary::openPlaylistDropsStaleReplies()
{
    for (const SourceKind kind : {SourceKind::youtube, SourceKind::spotify}) {
        Fixture f(kind);
        f.library.openPlaylist(row("A"));
        f.library.openPlaylist(row("B"));
        QCOMPARE(f.page.calls.size(), 2);
        f.page.calls[1].done(QVariant(reply({"b1", "b2"})));
        QCOMPARE(titles(f.lib().playlistTracks()), QStringList({"b1", "b2"}));

        // The spies are created after B's reply, so its own signals are not counted and the total
        // for the late reply must be exactly 0.
        QSignalSpy tracks(&f.lib(), &LibraryModel::playlistTracksChanged);
        QSignalSpy loading(&f.lib(), &LibraryModel::playlistLoadingChanged);
        QSignalSpy error(&f.lib(), &LibraryModel::playlistErrorChanged);
        f.page.calls[0].done(QVariant(reply({"a1"})));
        QCOMPARE(tracks.size() + loading.size() + error.size(), 0);
        QCOMPARE(f.lib().openPlaylist()->key, QStringLiteral("B"));
    }
}

// Going back while a playlist loads must make its reply void: it may neither fill the tracks, nor
// touch the playlists, nor open the playlist again.
void TestWebLibrary::openPlaylistBackBeforeReplyLeavesListAlone()
{
    Fixture f(SourceKind::youtube);
    f.lib().setPlaylists({row("PL1")});
    f.library.openPlaylist(row("PL1"));
    QVERIFY(f.lib().playlistLoading());
    f.lib().setOpenPlaylist(std::nullopt); // the views' back action

    // Both spies start after the back action, so signals sent by closing the playlist itself do
    // not disturb the count.
    QSignalSpy any(&f.lib(), &LibraryModel::playlistTracksChanged);
    QSignalSpy playlists(&f.lib(), &LibraryModel::playlistsChanged);
    f.page.calls[0].done(QVariant(reply({"t"})));
    QCOMPARE(any.size() + playlists.size(), 0);
    QVERIFY(!f.lib().openPlaylist());
}

// Covers how a reply turns into a row count and an error flag. The two kinds differ on an empty
// list: YouTube Music shows a playlist with no tracks, Spotify reports an error.
void TestWebLibrary::openPlaylistOutcomes_data()
{
    QTest::addColumn<SourceKind>("kind");
    QTest::addColumn<QString>("expectedBody");
    QTest::addColumn<QVariantMap>("expectedArguments");
    QTest::addColumn<std::optional<QVariant>>("reply");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("error");

    const QString browse = LibraryScripts::youtubeBrowse();
    const QString list = LibraryScripts::spotifyList();
    // The same playlist is addressed in two ways: YouTube Music passes the key as it is, while
    // Spotify turns "playlist_PLx" into the path "/playlist/PLx".
    const QVariantMap id{{"id", "PLx"}};
    const QVariantMap path{{"path", "/playlist/PLx"}};
    using Reply = std::optional<QVariant>;
    QTest::newRow("youtube rows") << SourceKind(SourceKind::youtube) << browse << id
                                  << Reply(reply({"a", "b"})) << 2 << false;
    QTest::newRow("youtube empty is fine") << SourceKind(SourceKind::youtube) << browse << id
                                           << Reply(QStringLiteral("[]")) << 0 << false;
    // The optional holds a value here, so the call itself succeeded. The number 3 yields no rows
    // but no error either, in contrast to the empty Reply() of the failed case.
    QTest::newRow("youtube not text") << SourceKind(SourceKind::youtube) << browse << id
                                      << Reply(QVariant(3)) << 0 << false;
    QTest::newRow("youtube failed") << SourceKind(SourceKind::youtube) << browse << id << Reply()
                                    << 0 << true;
    QTest::newRow("spotify rows") << SourceKind(SourceKind::spotify) << list << path
                                  << Reply(reply({"a"})) << 1 << false;
    QTest::newRow("spotify empty is an error") << SourceKind(SourceKind::spotify) << list << path
                                               << Reply(QStringLiteral("[]")) << 0 << true;
    QTest::newRow("spotify failed") << SourceKind(SourceKind::spotify) << list << path << Reply()
                                    << 0 << true;
}

void TestWebLibrary::openPlaylistOutcomes()
{
    QFETCH(SourceKind, kind);
    QFETCH(QString, expectedBody);
    QFETCH(QVariantMap, expectedArguments);
    QFETCH(std::optional<QVariant>, reply);
    QFETCH(int, rows);
    QFETCH(bool, error);

    Fixture f(kind);
    const QString key = kind == SourceKind::spotify ? QStringLiteral("playlist_PLx") : QStringLiteral("PLx");
    // Leaves an error and a track behind as if from an earlier playlist, to show that openPlaylist
    // clears both at once.
    f.lib().setPlaylistError(true);
    f.lib().setPlaylistTracks({row("old")});
    f.library.openPlaylist(row(key));
    // These four checks run before any reply is given, so they pin down the state a view sees
    // while the playlist loads.
    QCOMPARE(f.lib().openPlaylist()->key, key);
    QVERIFY(f.lib().playlistTracks().isEmpty());
    QVERIFY(f.lib().playlistLoading());
    QVERIFY(!f.lib().playlistError());

    QCOMPARE(f.page.calls.size(), 1);
    QCOMPARE(f.page.calls[0].body, expectedBody);
    QCOMPARE(f.page.calls[0].arguments, expectedArguments);
    // Loading has to end for each outcome in the table, failures included, or the view would wait
    // forever.
    f.page.calls[0].done(reply);
    QVERIFY(!f.lib().playlistLoading());
    QCOMPARE(f.lib().playlistTracks().size(), rows);
    QCOMPARE(f.lib().playlistError(), error);
}

// Crosses six keys with the operations that take a key. Six operations for Spotify and five for
// YouTube Music give 66 rows.
void TestWebLibrary::unsafeKeysReachNoScriptOrAddress_data()
{
    QTest::addColumn<SourceKind>("kind");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("key");

    // The last key is 65 plain letters, so it is its length and not an odd character that has to
    // rule it out.
    const QStringList bad{"", "a/b", "x\");alert(1);//", "../queue", "a b", QString(65, 'a')};
    for (const QString& key : bad) {
        for (const SourceKind kind : {SourceKind::youtube, SourceKind::spotify}) {
            const QString name = kind == SourceKind::spotify ? QStringLiteral("spotify") : QStringLiteral("youtube");
            for (const char* operation : {"openPlaylist", "playTrack", "playTrackIn", "playPlaylist",
                                          "playSearch", "playQueueSpotifyOnly"}) {
                // A YouTube Music queue row is clicked by its index, so its key never reaches the
                // script and there is nothing to reject.
                if (kind == SourceKind::youtube && QByteArray(operation) == "playQueueSpotifyOnly")
                    continue;
                // Row names show at most 12 characters of the key, which keeps the long one
                // readable and the names still distinct.
                QTest::addRow("%s %s [%s]", qPrintable(name), operation, qPrintable(key.left(12)))
                    << kind << QString::fromLatin1(operation) << key;
            }
        }
    }
}

void TestWebLibrary::unsafeKeysReachNoScriptOrAddress()
{
    QFETCH(SourceKind, kind);
    QFETCH(QString, operation);
    QFETCH(QString, key);

    Fixture f(kind);
    QSignalSpy open(&f.lib(), &LibraryModel::openPlaylistChanged);
    // playTrack takes two rows. Pairing the bad key with this good one tests each parameter by
    // itself: "playTrack" spoils the track, "playTrackIn" the playlist.
    const LibItem good = row(QStringLiteral("fine_1"));
    if (operation == "openPlaylist")
        f.library.openPlaylist(row(key));
    else if (operation == "playTrack")
        f.library.playTrack(row(key), good);
    else if (operation == "playTrackIn")
        f.library.playTrack(good, row(key));
    else if (operation == "playPlaylist")
        f.library.play(Tab::playlists, row(key));
    else if (operation == "playSearch")
        f.library.play(Tab::search, row(key));
    else
        f.library.play(Tab::queue, row(key));
    // The key must be refused before any effect: no script runs, no address opens, and the model
    // does not switch to the playlist.
    QCOMPARE(f.page.requests(), 0);
    QVERIFY(f.page.opened.isEmpty());
    QCOMPARE(open.size(), 0);
}

// The first underscore becomes a slash and a leading slash is added. Later underscores belong to
// the id, so "a_b_c" gives "/a/b_c".
void TestWebLibrary::spotifyPaths_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("path");
    QTest::newRow("playlist") << "playlist_37i9dQ" << "/playlist/37i9dQ";
    QTest::newRow("album") << "album_4aawyAB" << "/album/4aawyAB";
    QTest::newRow("liked") << "collection_tracks" << "/collection/tracks";
    QTest::newRow("first underscore only") << "a_b_c" << "/a/b_c";
    QTest::newRow("no underscore") << "queue" << "/queue";
}

void TestWebLibrary::spotifyPaths()
{
    QFETCH(QString, key);
    QFETCH(QString, path);
    QCOMPARE(WebLibrary::spotifyPath(key), path);
}

// Letters, combining marks and digits of any script in the table stay as they are, and the rest is
// percent-encoded as UTF-8. In "AC/DC 2.0" the slash becomes %2F, the blank %20 and the dot %2E.
void TestWebLibrary::spotifySearchPath_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("path");
    QTest::newRow("blank") << "daft punk" << "/search/daft%20punk/tracks";
    QTest::newRow("cyrillic stays") << "Кино группа" << "/search/Кино%20группа/tracks";
    QTest::newRow("slash and dot") << "AC/DC 2.0" << "/search/AC%2FDC%202%2E0/tracks";
    QTest::newRow("query syntax") << "a?b#c&d%" << "/search/a%3Fb%23c%26d%25/tracks";
    QTest::newRow("marks stay") << QString::fromUtf8("e\u0301") << QString::fromUtf8("/search/e\u0301/tracks");
    // A QString holds this character as two UTF-16 units. They have to be encoded together to give
    // the four bytes F0 9F 8E B5; taken singly they are not valid text.
    QTest::newRow("emoji bytes") << QString::fromUtf8("\U0001F3B5") << "/search/%F0%9F%8E%B5/tracks";
    QTest::newRow("arabic digits stay") << QString::fromUtf8("\u0661\u0662") << QString::fromUtf8("/search/\u0661\u0662/tracks");
}

void TestWebLibrary::spotifySearchPath()
{
    QFETCH(QString, query);
    QFETCH(QString, path);
    QCOMPARE(WebLibrary::spotifySearchPath(query), path);

    // The second half goes through search itself, with blanks and a line break around the query.
    // The same path must come out, so trimming happens before encoding.
    Fixture f(SourceKind::spotify);
    f.library.search(QStringLiteral("  ") + query + QStringLiteral("\n"));
    QCOMPARE(f.page.calls.size(), 1);
    QCOMPARE(f.page.calls[0].arguments.value("path").toString(), path);
}

void TestWebLibrary::youtubeSearchPutsSongsFirstAndPassesQueryAsArgument()
{
    Fixture f(SourceKind::youtube);
    // Contains a quote and script syntax. It has to arrive unchanged in the argument map while the
    // body stays the fixed script text.
    const QString query = QStringLiteral("\"); throw 1; //");
    f.library.search(QStringLiteral("  ") + query + QStringLiteral(" \n"));
    QVERIFY(f.lib().searching());
    QCOMPARE(f.page.calls.size(), 1);
    QCOMPARE(f.page.calls[0].body, LibraryScripts::youtubeSearch()); // nothing spliced in
    QCOMPARE(f.page.calls[0].arguments, QVariantMap({{"q", query}}));

    // Rows whose sub speaks of views, in Russian or English and in either letter case, go behind
    // the others. Clip and Live are such rows, Song and Other are not, and within both groups the
    // page's order is kept.
    f.page.calls[0].done(QVariant(reply({"Clip", "Song", "Live", "Other"},
                                         {"Band · 1,2 млн просмотров", "Band · 3:10", "2M Views", "Band"})));
    QVERIFY(!f.lib().searching());
    QVERIFY(!f.lib().searchError());
    QCOMPARE(titles(f.lib().results()), QStringList({"Song", "Other", "Clip", "Live"}));
}

// Finding nothing is a normal result on YouTube Music but an error on Spotify, matching how the
// two treat an empty playlist.
void TestWebLibrary::searchFailures_data()
{
    QTest::addColumn<SourceKind>("kind");
    QTest::addColumn<std::optional<QVariant>>("reply");
    QTest::addColumn<bool>("error");
    using Reply = std::optional<QVariant>;
    QTest::newRow("youtube failed") << SourceKind(SourceKind::youtube) << Reply() << true;
    QTest::newRow("youtube nothing found") << SourceKind(SourceKind::youtube) << Reply("[]") << false;
    // Reply(QVariant()) is an optional that holds an invalid value, not an empty optional. It
    // means the call worked but returned no text, so no error is set.
    QTest::newRow("youtube not text") << SourceKind(SourceKind::youtube) << Reply(QVariant()) << false;
    QTest::newRow("spotify failed") << SourceKind(SourceKind::spotify) << Reply() << true;
    QTest::newRow("spotify nothing found") << SourceKind(SourceKind::spotify) << Reply("[]") << true;
}

void TestWebLibrary::searchFailures()
{
    QFETCH(SourceKind, kind);
    QFETCH(std::optional<QVariant>, reply);
    QFETCH(bool, error);
    Fixture f(kind);
    // Old results and an old error are planted first. The error has to vanish as soon as the
    // search starts, the results by the time the reply is handled.
    f.lib().setResults({row("old")});
    f.lib().setSearchError(true);
    f.library.search(QStringLiteral("x"));
    QVERIFY(!f.lib().searchError());
    f.page.calls[0].done(reply);
    QVERIFY(!f.lib().searching());
    QVERIFY(f.lib().results().isEmpty());
    QCOMPARE(f.lib().searchError(), error);
}

// A query that is empty after trimming returns early for all three kinds, without even switching
// the searching state on and off.
void TestWebLibrary::blankQueryDoesNothing()
{
    for (const SourceKind kind : {SourceKind::youtube, SourceKind::spotify, SourceKind::yandex}) {
        Fixture f(kind);
        QSignalSpy searching(&f.lib(), &LibraryModel::searchingChanged);
        f.library.search(QStringLiteral(" \t\n "));
        QCOMPARE(f.page.requests(), 0);
        QCOMPARE(searching.size(), 0);
    }
}

// An empty address in a row means that the key is refused and nothing may be opened.
void TestWebLibrary::playAddresses_data()
{
    QTest::addColumn<SourceKind>("kind");
    QTest::addColumn<Tab>("tab");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");

    const SourceKind yandex = SourceKind::yandex;
    const SourceKind youtube = SourceKind::youtube;
    QTest::newRow("yandex track") << yandex << Tab::search << "123_456"
                                  << "https://music.yandex.ru/album/123/track/456";
    // Splitting "_123__456_" at the underscores gives empty pieces as well. Once those are
    // dropped, 123 and 456 remain, the album first and the track second.
    QTest::newRow("yandex empty pieces dropped") << yandex << Tab::search << "_123__456_"
                                                 << "https://music.yandex.ru/album/123/track/456";
    // This row and the next three fail on the form of the key: exactly two pieces made of digits
    // are needed.
    QTest::newRow("yandex letters") << yandex << Tab::search << "12a_456" << "";
    QTest::newRow("yandex one piece") << yandex << Tab::search << "123456" << "";
    QTest::newRow("yandex three pieces") << yandex << Tab::queue << "1_2_3" << "";
    QTest::newRow("yandex path") << yandex << Tab::search << "1/../2_3" << "";
    QTest::newRow("youtube playlist") << youtube << Tab::playlists << "PLabc-_1"
                                      << "https://music.youtube.com/watch?list=PLabc-_1";
    QTest::newRow("youtube liked") << youtube << Tab::playlists << "LM"
                                   << "https://music.youtube.com/watch?list=LM";
    QTest::newRow("youtube hit") << youtube << Tab::search << "dQw4w9WgXcQ"
                                 << "https://music.youtube.com/watch?v=dQw4w9WgXcQ";
    // An ampersand in the key would add a second parameter to the address, so the key is refused
    // as a whole and not encoded.
    QTest::newRow("youtube hit unsafe") << youtube << Tab::search << "a&list=x" << "";
}

void TestWebLibrary::playAddresses()
{
    QFETCH(SourceKind, kind);
    QFETCH(Tab, tab);
    QFETCH(QString, key);
    QFETCH(QString, address);
    Fixture f(kind);
    f.library.play(tab, row(key));
    // These plays work by opening an address, so no script request may be recorded beside it.
    QCOMPARE(f.page.requests(), 0);
    if (address.isEmpty()) {
        QVERIFY(f.page.opened.isEmpty());
        return;
    }
    QCOMPARE(f.page.opened.size(), 1);
    QCOMPARE(f.page.opened[0].url, QUrl(address));
    QVERIFY(f.page.opened[0].autoplay);

    // A track played within a playlist carries both ids, so that the page plays the track with the
    // list around it. Refused keys have returned above and do not get here.
    if (kind == SourceKind::youtube) {
        f.library.playTrack(row(QStringLiteral("vid_1")), row(QStringLiteral("PL9")));
        QCOMPARE(f.page.opened.last().url, QUrl("https://music.youtube.com/watch?v=vid_1&list=PL9"));
        QVERIFY(f.page.opened.last().autoplay);
    }
}

void TestWebLibrary::spotifyPlayArguments_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVariant>("path");
    QTest::addColumn<QVariant>("track");
    // Null is a meaningful argument: a null track plays the whole list, a null path stays on the
    // page being shown.
    const QVariant null = QVariant::fromValue(nullptr);
    QTest::newRow("queue row") << "queue" << QVariant("/queue") << QVariant("track_abc");
    QTest::newRow("whole playlist") << "playlists" << QVariant("/playlist/PL1") << null;
    QTest::newRow("search hit on the shown page") << "search" << null << QVariant("track_abc");
    QTest::newRow("track in playlist") << "playTrack" << QVariant("/playlist/PL1") << QVariant("track_abc");
}

// The four ways to play share one script and differ in its two arguments alone.
void TestWebLibrary::spotifyPlayArguments()
{
    QFETCH(QString, operation);
    QFETCH(QVariant, path);
    QFETCH(QVariant, track);
    Fixture f(SourceKind::spotify);
    const LibItem trackRow = row(QStringLiteral("track_abc"));
    const LibItem playlist = row(QStringLiteral("playlist_PL1"));
    if (operation == "queue")
        f.library.play(Tab::queue, trackRow);
    else if (operation == "playlists")
        f.library.play(Tab::playlists, playlist);
    else if (operation == "search")
        f.library.play(Tab::search, trackRow);
    else
        f.library.playTrack(trackRow, playlist);
    QCOMPARE(f.page.calls.size(), 1);
    QCOMPARE(f.page.calls[0].body, LibraryScripts::spotifyPlay());
    const QVariantMap args = f.page.calls[0].arguments;
    // Both names must be present even if the value is null. A QVariantMap sorts its keys, so the
    // order in this comparison is fixed.
    QCOMPARE(args.keys(), QStringList({"path", "track"}));
    // Nullness is compared apart from the value, so the test does not depend on which type of null
    // the library puts in.
    QCOMPARE(args.value("path").isNull(), path.isNull());
    QCOMPARE(args.value("track").isNull(), track.isNull());
    if (!path.isNull())
        QCOMPARE(args.value("path"), path);
    if (!track.isNull())
        QCOMPARE(args.value("track"), track);
    QVERIFY(f.page.opened.isEmpty());
}

void TestWebLibrary::queueClickRefreshesAfterSixTenths()
{
    Fixture f(SourceKind::youtube);
    // The index 7 is what counts here, as it ends up as the argument of the click script.
    f.library.play(Tab::queue, row(QStringLiteral("v"), 7));
    QCOMPARE(f.page.evaluations.size(), 1);
    const QString click = f.page.evaluations[0].script;
    QCOMPARE(click, LibraryScripts::youtubeQueueClick(7));
    // The script is a function in parentheses, called at once with the row index.
    QVERIFY(click.startsWith(QLatin1Char('(')) && click.endsWith(QStringLiteral(")(7)")));

    // 700 ms is longer than the delay under test. If the delay ran from the click and not from its
    // answer, a second evaluation would show up here.
    QTest::qWait(700); // nothing happens before the click script answered
    QCOMPARE(f.page.evaluations.size(), 1);

    QElapsedTimer clock;
    clock.start();
    f.page.evaluations[0].done(QStringLiteral("none")); // the answer is ignored
    // The wait may last up to 10 seconds so that a slow machine does not fail the test; the lower
    // bound below is what checks the delay.
    QVERIFY(QTest::qWaitFor([&] { return f.page.evaluations.size() == 2; }, 10000));
    // Ten milliseconds under the nominal 600, since a timer may fire slightly early.
    QVERIFY(clock.elapsed() >= 590);
    QCOMPARE(f.page.evaluations[1].script, LibraryScripts::youtubeQueue());
}

// A refresh needs both the panel shown and the queue tab selected. Whether the play script
// succeeded makes no difference.
void TestWebLibrary::spotifyPlayRefreshesOnlyOnShownQueueTab_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<Tab>("tab");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("refreshes");
    QTest::newRow("shown on queue") << true << Tab::queue << false << true;
    QTest::newRow("shown on queue, script failed") << true << Tab::queue << true << true;
    QTest::newRow("shown on playlists") << true << Tab::playlists << false << false;
    QTest::newRow("hidden on queue") << false << Tab::queue << false << false;
}

void TestWebLibrary::spotifyPlayRefreshesOnlyOnShownQueueTab()
{
    QFETCH(bool, shown);
    QFETCH(Tab, tab);
    QFETCH(bool, failed);
    QFETCH(bool, refreshes);
    Fixture f(SourceKind::spotify);
    f.library.play(Tab::search, row(QStringLiteral("track_1")));
    // The panel state counts when the refresh is due, not when the play began.
    f.lib().setShown(shown);
    f.lib().setTab(tab);

    QElapsedTimer clock;
    clock.start();
    // The explicit optional gives both branches of the conditional a common type.
    f.page.calls[0].done(failed ? std::nullopt : std::optional<QVariant>(QStringLiteral("ok")));
    if (refreshes) {
        QVERIFY(QTest::qWaitFor([&] { return f.page.calls.size() == 2; }, 10000));
        // Spotify's delay is longer than YouTube Music's: about 800 ms, again with 10 ms of
        // tolerance.
        QVERIFY(clock.elapsed() >= 790);
        QCOMPARE(f.page.calls[1].arguments, QVariantMap({{"path", "/queue"}}));
    } else {
        // Absence can be shown only by waiting well past the moment when a refresh would have
        // come.
        QTest::qWait(1500);
        QCOMPARE(f.page.calls.size(), 1);
    }
}

// Leaves two things pending when the page ends: the refresh timer started by the click's answer,
// and the unanswered queue request. Neither may have an effect afterwards.
void TestWebLibrary::delayedRefreshEndsWithThePage()
{
    Fixture f(SourceKind::youtube);
    f.library.play(Tab::queue, row(QStringLiteral("v"), 0));
    f.page.evaluations[0].done(QStringLiteral("ok"));
    f.library.refreshQueue();
    f.page.life.reset(); // the page goes away before the refresh is due and the reply arrives
    f.page.evaluations[1].done(reply({"late"}));
    QTest::qWait(1200);
    // The two evaluations are the click and the explicit refresh. A third would mean that the
    // timer still fired, and a row in the queue that the late reply was taken.
    QCOMPARE(f.page.evaluations.size(), 2);
    QVERIFY(f.lib().queue().isEmpty());
}
