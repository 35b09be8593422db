/*
 * Checks the rules that decide what the library panel shows: a list, an open playlist, or a hint
 * with its icon, text and button. For each table row, apply writes a State into a fresh
 * PlayerModel, LibraryContent::choose reads the models, and the outcome is compared with the row.
 * Many rows set several conditions at once to pin which one wins. An open playlist has its own
 * table, plus a test of which track is marked as current. Expected texts go through L, as they
 * depend on the language in use.
 */
#include "test_panel.h"

#include "library/panel/librarycontent.h"
#include "shared/lang.h"

using Tab = LibraryModel::Tab;
using Kind = LibraryContent::Kind;
using Action = HintSpec::Action;

namespace {
// The library and player states the content rules read.
struct State {
    // The table rows fill these fields by position, so a field inserted before the end shifts
    // every value after it. Fields a row leaves out keep the defaults given here.
    SourceKind source = SourceKind::youtube;
    Tab tab = Tab::queue;
    QSet<Tab> supported{Tab::queue, Tab::playlists, Tab::search};
    bool needLogin = false;
    bool searching = false;
    bool searchError = false;
    bool playlistOpen = false;
    int rows = 0;
};

void apply(const State& s, PlayerModel& player)
{
    LibraryModel& lib = player.lib();
    player.setSource(s.source);
    // Signed out means a ready page together with a track whose loggedIn is false. Without
    // needLogin neither is touched, and the player keeps its initial state.
    if (s.needLogin) {
        player.setPageReady(true);
        Track track;
        track.loggedIn = false;
        player.setTrack(track);
    }
    lib.setSupported(s.supported);
    lib.setTab(s.tab);
    lib.setSearching(s.searching);
    lib.setSearchError(s.searchError);
    if (s.playlistOpen)
        lib.setOpenPlaylist(LibItem{0, QStringLiteral("Mix"), {}, {}, false, QStringLiteral("PL1")});
    // The three lists get the same rows, so state.rows is the expected size whichever tab is
    // chosen.
    const QList<LibItem> rows = PanelFixture::rows(s.rows);
    lib.setQueue(rows);
    lib.setPlaylists(rows);
    lib.setResults(rows);
}
} // namespace

// Lets a State travel through QVariant, which addColumn and QFETCH need. The macro has to stand at
// global scope, hence after the namespace closes.
Q_DECLARE_METATYPE(State)

void TestContentRules::choose_data()
{
    QTest::addColumn<State>("state");
    // The enums are stored as int, so they need no metatype of their own; choose casts the results
    // the same way before comparing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("action");

    // An empty string stands for no button. In rows that expect a list or a playlist it only fills
    // the columns, which are never read there.
    const QString none;
    const int hint = int(Kind::hint);
    const QSet<Tab> searchOnly{Tab::search};

    QTest::newRow("unsupported queue, website")
        << State{SourceKind::yandex, Tab::queue, searchOnly} << hint << "safari"
        << L("Яндекс Музыка: очередь пока открывается только на сайте",
             "Yandex Music: queue is only available on the website for now")
        << L("Открыть сайт", "Open Website") << int(Action::openSite);
    // The action is openSite here too, although the button opens an app; only the wording follows
    // the source.
    QTest::newRow("unsupported playlists, Music app")
        << State{SourceKind::apple, Tab::playlists, {Tab::queue}} << hint << "safari"
        << L("Apple Music: плейлисты пока открывается только в «Музыке»",
             "Apple Music: playlists is only available in the Music app for now")
        << L("Открыть «Музыку»", "Open Music") << int(Action::openSite);
    // Signed out and with three rows at hand, the tab still reports that it is unsupported, so
    // support is decided first.
    QTest::newRow("unsupported beats sign-in and rows")
        << State{SourceKind::yandex, Tab::playlists, searchOnly, true, false, false, false, 3} << hint << "safari"
        << L("Яндекс Музыка: плейлисты пока открывается только на сайте",
             "Yandex Music: playlists is only available on the website for now")
        << L("Открыть сайт", "Open Website") << int(Action::openSite);
    // needLogin and playlistOpen are both set, and the playlist wins.
    QTest::newRow("open playlist beats sign-in")
        << State{SourceKind::youtube, Tab::playlists, {Tab::queue, Tab::playlists, Tab::search}, true, false, false, true}
        << int(Kind::playlist) << none << none << none << int(Action::none);
    // The four rows stay hidden behind the sign-in hint.
    QTest::newRow("sign-in on queue")
        << State{SourceKind::spotify, Tab::queue, {Tab::queue, Tab::playlists, Tab::search}, true, false, false, false, 4}
        << hint << "person.crop.circle.badge.questionmark" << L("Сначала войдите в Spotify", "Sign in to Spotify first")
        << L("Войти", "Sign In") << int(Action::signIn);
    // Search works without an account: the same signed-out state that blocks the queue lists its
    // two results here.
    QTest::newRow("sign-in spares search")
        << State{SourceKind::spotify, Tab::search, {Tab::queue, Tab::playlists, Tab::search}, true, false, false, false, 2}
        << int(Kind::list) << none << none << none << int(Action::none);
    // Searching, an error and two old results hold at once; the running search is what shows.
    QTest::newRow("searching hides results")
        << State{SourceKind::youtube, Tab::search, {Tab::queue, Tab::playlists, Tab::search}, false, true, true, false, 2}
        << hint << "magnifyingglass" << L("Ищу…", "Searching…") << none << int(Action::none);
    QTest::newRow("search error beats results")
        << State{SourceKind::youtube, Tab::search, {Tab::queue, Tab::playlists, Tab::search}, false, false, true, false, 2}
        << hint << "wifi.exclamationmark"
        << L("Не получилось найти — проверьте интернет", "Search failed — check your connection") << none
        << int(Action::none);
    // Both search flags are set, yet the queue lists its two rows: they count only while the
    // search tab is open.
    QTest::newRow("search error only on the search tab")
        << State{SourceKind::youtube, Tab::queue, {Tab::queue, Tab::playlists, Tab::search}, false, true, true, false, 2}
        << int(Kind::list) << none << none << none << int(Action::none);
    QTest::newRow("empty queue")
        << State{SourceKind::youtube, Tab::queue} << hint << "music.note.list"
        << L("Очередь пуста — включите плейлист или найдите песню", "The queue is empty — play a playlist or find a song")
        << none << int(Action::none);
    QTest::newRow("empty playlists")
        << State{SourceKind::youtube, Tab::playlists} << hint << "square.stack"
        << L("Плейлисты появятся, когда страница загрузится", "Playlists appear once the page loads") << none
        << int(Action::none);
    QTest::newRow("empty search, web")
        << State{SourceKind::spotify, Tab::search} << hint << "magnifyingglass"
        << L("Название песни или исполнителя", "Song or artist name") << none << int(Action::none);
    // Same state as the row before except for the source, which alone changes the text.
    QTest::newRow("empty search, Music app")
        << State{SourceKind::apple, Tab::search} << hint << "magnifyingglass"
        << L("Ищу в вашей медиатеке «Музыки»", "Searching your Music library") << none << int(Action::none);
    QTest::newRow("rows")
        << State{SourceKind::youtube, Tab::playlists, {Tab::queue, Tab::playlists, Tab::search}, false, false, false, false, 3}
        << int(Kind::list) << none << none << none << int(Action::none);
}

void TestContentRules::choose()
{
    QFETCH(State, state);
    QFETCH(int, kind);
    PlayerModel player;
    apply(state, player);
    const LibraryContent content = LibraryContent::choose(player.lib(), player);
    QCOMPARE(int(content.kind), kind);
    if (content.kind == Kind::list)
        QCOMPARE(content.rows.size(), state.rows);
    // Only a hint has an icon, text, button and action, so the remaining columns are fetched for
    // hint rows alone.
    if (content.kind != Kind::hint)
        return;
    QFETCH(QString, icon);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(int, action);
    QCOMPARE(content.hint.icon, icon);
    QCOMPARE(content.hint.text, text);
    // Folds a missing button into the empty string that the table uses for it.
    QCOMPARE(content.hint.button.value_or(QString()), button);
    QCOMPARE(int(content.hint.action), action);
}

void TestContentRules::footer_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("text");
    QTest::newRow("web") << int(SourceKind::youtube) << L("Открыть сайт YouTube Music", "Open YouTube Music Website");
    QTest::newRow("Music app") << int(SourceKind::apple) << L("Открыть «Музыку»", "Open Music");
}

void TestContentRules::footer()
{
    QFETCH(int, source);
    QFETCH(QString, text);
    PlayerModel player;
    // The table carries the source as a plain int, so it is turned back into the enum here.
    player.setSource(SourceKind::Kind(source));
    QCOMPARE(LibraryContent::footerText(player), text);
}

void TestContentRules::playlist_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("tracks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");

    const QString site = L("Открыть на сайте", "Open on Website");
    // A retry can start while the last error is still set; loading wins, and its hint offers no
    // button.
    QTest::newRow("loading beats a stale error") << true << true << 0 << L("Загружаю песни…", "Loading songs…") << QString();
    // Three tracks are present, but the error hides them.
    QTest::newRow("failed") << false << true << 3
                            << L("Не получилось открыть плейлист", "Couldn’t open the playlist") << site;
    QTest::newRow("empty") << false << false << 0 << L("В плейлисте пусто", "This playlist is empty") << site;
    // An empty text means that no hint is expected, and the tracks are counted instead.
    QTest::newRow("tracks") << false << false << 3 << QString() << QString();
}

void TestContentRules::playlist()
{
    QFETCH(bool, loading);
    QFETCH(bool, error);
    QFETCH(int, tracks);
    QFETCH(QString, text);
    QFETCH(QString, button);
    LibraryModel lib;
    lib.setPlaylistLoading(loading);
    lib.setPlaylistError(error);
    lib.setPlaylistTracks(PanelFixture::rows(tracks));
    const PlaylistContent content = PlaylistContent::choose(lib, Track{});
    // Has to come before the hint is read: a row without one returns below, so the optional is
    // never dereferenced while empty.
    QCOMPARE(content.hint.has_value(), !text.isEmpty());
    if (!content.hint) {
        QCOMPARE(content.tracks.size(), tracks);
        return;
    }
    QCOMPARE(content.hint->text, text);
    QCOMPARE(content.hint->button.value_or(QString()), button);
    // A failed and an empty playlist share the triangle; only loading has another icon.
    QCOMPARE(content.hint->icon, loading ? QStringLiteral("music.note.list") : QStringLiteral("exclamationmark.triangle"));
}

void TestContentRules::playlistMarksThePlayersTrack()
{
    LibraryModel lib;
    // Each row has one possible reason to be marked: row 0 carries the source's flag, row 1 has
    // the key k1, and row 2 loses its key below. Whichever mark comes out true therefore tells
    // which rule was applied.
    QList<LibItem> tracks = PanelFixture::rows(3, 0);
    tracks[2].key.clear();
    lib.setPlaylistTracks(tracks);
    Track track;
    track.videoId = QStringLiteral("k1");
    QList<bool> marks;
    for (const LibItem& item : PlaylistContent::choose(lib, track).tracks)
        marks.append(item.current);
    // The source's own flag is ignored; the key decides.
    QCOMPARE(marks, (QList<bool>{false, true, false}));
    // Plain equality: an empty key matches an empty video.
    marks.clear();
    for (const LibItem& item : PlaylistContent::choose(lib, Track{}).tracks)
        marks.append(item.current);
    QCOMPARE(marks, (QList<bool>{false, false, true}));
}
