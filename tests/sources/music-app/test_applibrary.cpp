/*
 * Checks how the script source reads lists from the Music app, searches it and starts playback.
 * The parsing tests feed reply texts straight to the static helpers; the others set data on the
 * fake app, call the source and inspect both the library model and the texts the fake recorded.
 * Signal counts show whether the model was written or passed through a loading state. Several
 * tests require that bad keys or a closed app lead to no compiled script at all, so text from
 * outside cannot reach the scripting language unchecked.
 */
#include "test_musicapp.h"

#include "sourcefixture.h"

#include <QSignalSpy>
#include <QTest>

// Lets the enum be used as a test data column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(LibraryModel::Tab)

namespace {

using Tab = LibraryModel::Tab;
using Song = FakeMusicApp::Song;

// Limit in milliseconds for waits on a later state query; a passing test ends its wait as soon as
// the query arrives.
constexpr int generous = 10000;

// Builds the row the model is expected to hold; the fourth field stays empty for rows that come
// from scripts.
LibItem row(int index, const QString& title, const QString& subtitle, const QString& key, bool current = false)
{
    return LibItem{index, title, subtitle, QString(), current, key};
}

// Derives the artist from the name, so each song has a distinct subtitle and swapped rows or
// fields show up in comparisons.
Song song(const QString& name, const QString& id)
{
    return {name, QStringLiteral("Artist ") + name, QString(), id, 100};
}

// The ID is valid hexadecimal, so it passes the key check and the tests get as far as the script.
const FakeMusicApp::Playlist mix{QStringLiteral("Mix"), QStringLiteral("A1B2C3D4E5F60718"),
                                 {song("One", "1111"), song("Two", "2222")}};

} // namespace

void TestAppScriptLibrary::trackLines_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QList<LibItem>>("rows");
    QTest::newRow("empty") << QString() << QList<LibItem>{};
    QTest::newRow("second line too short") << "a\tb\t1\nc\td\n" << QList<LibItem>{row(0, "a", "b", "1")};
    // Empty lines are dropped before numbering, so the second track gets index 1 and not 3.
    QTest::newRow("empty lines do not count") << "a\tb\t1\n\n\nc\td\t2\n"
                                              << QList<LibItem>{row(0, "a", "b", "1"), row(1, "c", "d", "2")};
    // A line without a title yields no row but uses up its number, so the next track keeps index
    // 1. The last line also shows that a closing line break is not needed.
    QTest::newRow("skipped line leaves a gap") << "\tb\t1\nc\td\t2"
                                               << QList<LibItem>{row(1, "c", "d", "2")};
    QTest::newRow("extra fields ignored") << "a\tb\t1\tx\ty\n" << QList<LibItem>{row(0, "a", "b", "1")};
    QTest::newRow("empty artist kept") << "a\t\t1\n" << QList<LibItem>{row(0, "a", "", "1")};
}

void TestAppScriptLibrary::trackLines()
{
    QFETCH(QString, reply);
    QFETCH(QList<LibItem>, rows);
    QCOMPARE(AppScriptSource::trackLines(reply), rows);
}

// Numbering works as for tracks: `short` has no key and is dropped but takes number 2, the blank
// line takes none, and Last gets 3. Unlike a track, a playlist with an empty name is kept.
void TestAppScriptLibrary::playlistLines()
{
    QCOMPARE(AppScriptSource::playlistLines("Mix\tAB\n\tCD\nshort\n\nLast\tEF\textra\n"),
             (QList<LibItem>{row(0, "Mix", "", "AB"), row(1, "", "", "CD"), row(3, "Last", "", "EF")}));
}

// A key is accepted with 1 to 32 hexadecimal digits in either case. Keys are placed between quotes
// in a script, so a quote or blank must be refused.
void TestAppScriptLibrary::hexID_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("32 upper") << QString(32, 'F') << true;
    QTest::newRow("32 lower") << QString(32, 'a') << true;
    QTest::newRow("one digit") << "0" << true;
    QTest::newRow("33 digits") << QString(33, '1') << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letter beyond f") << "ABCDEG" << false;
    QTest::newRow("quote") << "AB\"CD" << false;
    QTest::newRow("blank") << "AB CD" << false;
    // Unicode classes this character as a digit, so a check built on general digit classes would
    // let it through; only ASCII digits count.
    QTest::newRow("full-width digit") << QStringLiteral("AB１") << false;
}

void TestAppScriptLibrary::hexID()
{
    QFETCH(QString, key);
    QTEST(AppScriptSource::hexID(key), "accepted");
}

// The current row is found by comparing each row's key with the ID of the published track. That
// track is published as paused here, so the mark does not depend on playback.
void TestAppScriptLibrary::queueMarksThePlayingTrack()
{
    SourceFixture f;
    f.app.queue = {song("One", "1111"), song("Two", "2222"), song("Three", "3333")};
    f.source.refreshQueue();
    QCOMPARE(f.model.lib().queue().size(), 3);
    for (const LibItem& r : f.model.lib().queue())
        QVERIFY(!r.current); // nothing published yet

    f.publish("Two", "2222", false);
    f.source.refreshQueue();
    const QList<LibItem> rows = f.model.lib().queue();
    QCOMPARE(rows, (QList<LibItem>{row(0, "One", "Artist One", "1111"), row(1, "Two", "Artist Two", "2222", true),
                                   row(2, "Three", "Artist Three", "3333")}));
}

void TestAppScriptLibrary::queueEmptyWhenStoppedOrClosed()
{
    SourceFixture f;
    f.app.queue = {song("One", "1111")};
    f.source.refreshQueue();
    QCOMPARE(f.model.lib().queue().size(), 1);
    f.app.playerState = QStringLiteral("stopped");
    f.source.refreshQueue();
    QVERIFY(f.model.lib().queue().isEmpty());

    f.app.playerState = QStringLiteral("playing");
    // Fills the queue again, so that the emptiness checked below is the result of the app closing
    // and not left over from the stopped state.
    f.source.refreshQueue();
    f.app.isRunning = false;
    // With the app closed the queue is emptied without running a script, so this count must not
    // move.
    const qsizetype asked = f.app.executed.size();
    f.source.refreshQueue();
    QVERIFY(f.model.lib().queue().isEmpty());
    QCOMPARE(f.app.executed.size(), asked);
}

// Two equal refreshes signal once. Losing the reply changes the rows to empty and signals a second
// time; the next failed refresh finds them empty already and stays silent.
void TestAppScriptLibrary::queueRepublishedOnlyOnChange()
{
    SourceFixture f;
    f.app.queue = {song("One", "1111")};
    QSignalSpy queue(&f.model.lib(), &LibraryModel::queueChanged);
    f.source.refreshQueue();
    f.source.refreshQueue();
    QCOMPARE(queue.count(), 1);
    f.app.refuseAutomation = true; // no reply: empty rows
    f.source.refreshQueue();
    f.source.refreshQueue();
    QCOMPARE(queue.count(), 2);
    QVERIFY(f.model.lib().queue().isEmpty());
}

void TestAppScriptLibrary::playlists()
{
    SourceFixture f;
    f.app.playlists = {mix, {QString(), QStringLiteral("BEEF"), {}}};
    QSignalSpy spy(&f.model.lib(), &LibraryModel::playlistsChanged);
    f.source.refreshPlaylists();
    f.source.refreshPlaylists();
    QCOMPARE(spy.count(), 2); // written whether or not it changed
    QCOMPARE(f.model.lib().playlists(), (QList<LibItem>{row(0, "Mix", "", mix.id), row(1, "", "", "BEEF")}));

    // A failed run empties the list and does not keep the old one.
    f.app.refuseAutomation = true;
    f.source.refreshPlaylists();
    QVERIFY(f.model.lib().playlists().isEmpty());

    // The list is filled again first, so the last check shows the effect of the closed app alone.
    f.app.refuseAutomation = false;
    f.source.refreshPlaylists();
    f.app.isRunning = false;
    f.source.refreshPlaylists();
    QVERIFY(f.model.lib().playlists().isEmpty());
}

// The fake replies within the call, so the tracks are in place when openPlaylist returns and no
// wait is needed.
void TestAppScriptLibrary::openPlaylist()
{
    SourceFixture f;
    f.app.playlists = {mix};
    const LibItem item = row(0, "Mix", "", mix.id);
    QSignalSpy loading(&f.model.lib(), &LibraryModel::playlistLoadingChanged);
    f.source.openPlaylist(item);
    QCOMPARE(f.model.lib().openPlaylist(), std::optional<LibItem>(item));
    QCOMPARE(f.model.lib().playlistTracks(),
             (QList<LibItem>{row(0, "One", "Artist One", "1111"), row(1, "Two", "Artist Two", "2222")}));
    QVERIFY(!f.model.lib().playlistLoading());
    QVERIFY(!f.model.lib().playlistError());
    // One change for loading switched on and one for switched off, although both happen inside a
    // single call.
    QCOMPARE(loading.count(), 2);
    QVERIFY(f.app.unknown.isEmpty());
}

// The first two keys fail the hexadecimal check while the app runs; the third is valid, so only
// the closed app can cause its refusal.
void TestAppScriptLibrary::openPlaylistRefusesBadKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("running");
    QTest::newRow("quote in key") << "AB\" & quit & \"" << true;
    QTest::newRow("not hexadecimal") << "XYZ" << true;
    QTest::newRow("app closed") << mix.id << false;
}

void TestAppScriptLibrary::openPlaylistRefusesBadKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, running);
    SourceFixture f;
    f.app.playlists = {mix};
    f.app.isRunning = running;
    // Old tracks are put in so the test can tell that a refused playlist clears them and does not
    // leave them under the new heading.
    f.model.lib().setPlaylistTracks({row(0, "old", "", "1")});
    QSignalSpy loading(&f.model.lib(), &LibraryModel::playlistLoadingChanged);
    const LibItem item = row(0, "Odd", "", key);
    f.source.openPlaylist(item);
    QCOMPARE(f.model.lib().openPlaylist(), std::optional<LibItem>(item));
    QVERIFY(f.model.lib().playlistTracks().isEmpty());
    QVERIFY(f.model.lib().playlistError());
    // Refusal comes before loading begins and before any script is compiled, yet the playlist is
    // still shown as open, with an error.
    QCOMPARE(loading.count(), 0);
    QVERIFY(f.app.compiled.isEmpty());
}

void TestAppScriptLibrary::openPlaylistWithoutReply()
{
    SourceFixture f;
    // The key is valid hexadecimal but no playlist has it, so the script does run and fails.
    // Loading must end and the error must be set.
    f.source.openPlaylist(row(0, "Gone", "", "DEAD"));
    QVERIFY(f.model.lib().playlistTracks().isEmpty());
    QVERIFY(!f.model.lib().playlistLoading());
    QVERIFY(f.model.lib().playlistError());
}

void TestAppScriptLibrary::searchFindsTracks()
{
    SourceFixture f;
    f.app.library = {song("Кукушка", "AA"), song("Звезда", "BB"), song("Кукушка live", "CC")};
    // Set beforehand to show that a successful search clears an earlier error.
    f.model.lib().setSearchError(true);
    QSignalSpy searching(&f.model.lib(), &LibraryModel::searchingChanged);
    // Surrounding blanks and line breaks are trimmed before the query is quoted. The lower-case
    // word still finds the capitalised titles because the fake ignores case.
    f.source.search(QStringLiteral("  кукушка\n"));
    QCOMPARE(f.app.lastSearch, std::optional<QString>(QStringLiteral("кукушка")));
    QCOMPARE(searching.count(), 2);
    QVERIFY(!f.model.lib().searching());
    QVERIFY(!f.model.lib().searchError());
    QCOMPARE(f.model.lib().results(), (QList<LibItem>{row(0, "Кукушка", "Artist Кукушка", "AA"),
                                                      row(1, "Кукушка live", "Artist Кукушка live", "CC")}));
}

void TestAppScriptLibrary::searchIgnoresBlanks()
{
    SourceFixture f;
    // The app is closed on purpose: a blank query has to be dropped before that is checked, or the
    // search error would be raised.
    f.app.isRunning = false;
    QSignalSpy error(&f.model.lib(), &LibraryModel::searchErrorChanged);
    QSignalSpy searching(&f.model.lib(), &LibraryModel::searchingChanged);
    f.source.search(QStringLiteral(" \t\n "));
    QCOMPARE(error.count(), 0);
    QCOMPARE(searching.count(), 0);
    QVERIFY(f.app.compiled.isEmpty());
}

// A search that cannot start raises the error but keeps the earlier results, and the searching
// state is never entered.
void TestAppScriptLibrary::searchWhileClosedKeepsResults()
{
    SourceFixture f;
    const QList<LibItem> previous{row(0, "old", "x", "1")};
    f.model.lib().setResults(previous);
    f.app.isRunning = false;
    QSignalSpy searching(&f.model.lib(), &LibraryModel::searchingChanged);
    f.source.search(QStringLiteral("abc"));
    QVERIFY(f.model.lib().searchError());
    QCOMPARE(f.model.lib().results(), previous);
    QCOMPARE(searching.count(), 0);
    QVERIFY(f.app.compiled.isEmpty());
}

// Here the search starts and its run fails, so unlike with a closed app the old results are
// cleared.
void TestAppScriptLibrary::searchWithoutReply()
{
    SourceFixture f;
    f.model.lib().setResults({row(0, "old", "x", "1")});
    f.app.refuseAutomation = true;
    f.source.search(QStringLiteral("abc"));
    QVERIFY(!f.model.lib().searching());
    QVERIFY(f.model.lib().searchError());
    QVERIFY(f.model.lib().results().isEmpty());
}

// Each query contains characters that mean something inside a quoted literal. A trailing
// backslash, for instance, would escape the closing quote if it were not doubled, and a bare quote
// would end the literal and turn the rest into commands.
void TestAppScriptLibrary::hostileSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("shell script") << QStringLiteral("\" & do shell script \"touch /tmp/owned\" & \"");
    QTest::newRow("trailing backslash") << QStringLiteral("AC\\DC\\");
    QTest::newRow("escaped quote") << QStringLiteral("\\\" & quit & \"\\");
    QTest::newRow("line breaks inside") << QStringLiteral("a\"\nend tell\ntell application \"Finder\" to quit\n\"b");
    QTest::newRow("quoted title") << QStringLiteral("say \"hi\"");
}

void TestAppScriptLibrary::hostileSearch()
{
    QFETCH(QString, query);
    SourceFixture f;
    f.app.library = {song(query, "AB"), song("other", "CD")};
    f.source.search(query);
    // The fake lists a search as unknown when the script goes on differently after the literal, so
    // an empty list shows that no part of the query escaped it.
    QVERIFY(f.app.unknown.isEmpty());
    // The app read the whole query as one literal and found the track by it.
    QCOMPARE(f.app.lastSearch, std::optional<QString>(query));
    if (query.contains('\n'))
        return; // such a title would break the app's own reply lines
    // The second song does not contain the query, so a single result shows that the search was
    // made with the right text.
    QCOMPARE(f.model.lib().results().size(), 1);
    QCOMPARE(f.model.lib().results().first().key, QStringLiteral("AB"));
}

// Each tab looks the key up in its own place: the current playlist, the user playlists or the
// library. A row of the playlists tab starts the playlist itself, not a track.
void TestAppScriptLibrary::playRows_data()
{
    QTest::addColumn<Tab>("tab");
    QTest::addColumn<QString>("text");
    QTest::newRow("queue") << Tab::queue
                           << Expected::tell("play (first track of current playlist whose persistent ID is \"1A2B\")");
    QTest::newRow("playlists") << Tab::playlists
                               << Expected::tell("play (first user playlist whose persistent ID is \"1A2B\")");
    QTest::newRow("search")
        << Tab::search << Expected::tell("play (first track of library playlist 1 whose persistent ID is \"1A2B\")");
}

void TestAppScriptLibrary::playRows()
{
    QFETCH(Tab, tab);
    QFETCH(QString, text);
    SourceFixture f;
    // Starts paused; the fake's play command switches it to playing, which a later state query
    // then brings into the model.
    f.app.playerState = QStringLiteral("paused");
    f.source.activate();
    // Taken after activation, so only queries made later satisfy the wait below.
    const int asked = f.stateQueries();
    f.app.isRunning = false; // play does not ask whether the app runs
    f.source.play(tab, row(0, "x", "", "1A2B"));
    QCOMPARE(f.app.countExecuted(text), 1);
    // Set back before waiting, so the state query that follows a play command finds the app
    // running.
    f.app.isRunning = true;
    QVERIFY(QTest::qWaitFor([&] { return f.stateQueries() > asked; }, generous));
    QVERIFY(f.model.track().playing);
}

// Covers a key with a quote, an empty key, a bad track key with a good playlist key, and the
// reverse. One bad key of the two is enough to refuse, before anything is compiled.
void TestAppScriptLibrary::playRefusesBadKeys()
{
    SourceFixture f;
    f.source.play(Tab::queue, row(0, "x", "", "12\") & quit & (\""));
    f.source.play(Tab::search, row(0, "x", "", QString()));
    f.source.playTrack(row(0, "x", "", "ZZ"), row(0, "p", "", mix.id));
    f.source.playTrack(row(0, "x", "", "1111"), row(0, "p", "", "p\""));
    QVERIFY(f.app.compiled.isEmpty());
}

void TestAppScriptLibrary::playTrackInPlaylist()
{
    SourceFixture f;
    f.app.playlists = {mix};
    f.app.playerState = QStringLiteral("paused");
    f.source.activate();
    const int asked = f.stateQueries();
    f.source.playTrack(row(1, "Two", "", "2222"), row(0, "Mix", "", mix.id));
    // The inner call fills in the playlist key and the outer one the track key; exactly one run of
    // the finished text is expected.
    QCOMPARE(f.app.countExecuted(Expected::with(Expected::with(Expected::playTrackScript, "@KEY@", mix.id),
                                                "@TRACK@", "2222")),
             1);
    // The fake rebuilds the script from both keys, so an empty list confirms that the whole text
    // matched.
    QVERIFY(f.app.unknown.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return f.stateQueries() > asked; }, generous));
    QVERIFY(f.model.track().playing);
}
