/*
 * Checks how AppDelegate ties the music sources to the player and library models, the drawer, the
 * settings and the status menu. Harness launches a delegate whose factory hands out FakeSource
 * objects, and the calls recorded by these go to one shared log as "kind: call", so a test can
 * compare both what was asked and in which order. Actions enter through perform, through
 * switchSource or through the callbacks the delegate puts on the models. Settings outlive a
 * delegate, so init resets the ones that decide the launch state before each test. The menu is
 * read as plain lines of text, the way a tray would show it.
 */
#include "drawer/drawercontroller.h"
#include "drawer/drawermodel.h"
#include "library/panel/librarycontroller.h"
#include "main/appdelegate.h"
#include "main/statusmenu.h"
#include "platform/loginitem.h"
#include "platform/settings.h"
#include "player/musicsource.h"
#include "player/playermodel.h"
#include "shared/lang.h"
#include "sound/sfx.h"
#include "testmain.h"

#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>

namespace {

// A source that records what the delegate asks of it.
class FakeSource final : public MusicSource {
public:
    // The log is held by reference, so it has to outlive the source.
    FakeSource(SourceKind kind, QStringList& log)
        : m_kind(kind)
        , m_log(log)
    {
    }

    SourceKind kind() const override { return m_kind; }
    bool fastPolling() const override { return m_fast; }
    void setFastPolling(bool fast) override
    {
        // Each call is noted even when the value stays the same, so the log shows that a new
        // source is told its rate at every switch.
        m_fast = fast;
        note(QStringLiteral("fast=%1").arg(fast));
    }
    // One kind offers search alone, which lets the tests switch to a source that lacks the visible
    // tab.
    QSet<LibraryModel::Tab> tabs() const override
    {
        if (m_kind == SourceKind::yandex)
            return {LibraryModel::Tab::search};
        return {LibraryModel::Tab::queue, LibraryModel::Tab::playlists, LibraryModel::Tab::search};
    }
    void activate() override { note("activate"); }
    void deactivate() override { note("deactivate"); }
    // The command is logged by its enum number, so Command::next() reads "run3".
    void run(const Command& command) override { note(QStringLiteral("run%1").arg(int(command.kind))); }
    void showWindow() override { note("showWindow"); }
    void refreshQueue() override { note("refreshQueue"); }
    void refreshPlaylists() override { note("refreshPlaylists"); }
    void search(const QString& q) override { note("search " + q); }
    void play(LibraryModel::Tab tab, const LibItem& item) override
    {
        note(QStringLiteral("play %1 %2").arg(int(tab)).arg(item.title));
    }
    void openPlaylist(const LibItem& playlist) override { note("openPlaylist " + playlist.title); }
    void playTrack(const LibItem& track, const LibItem& playlist) override
    {
        note("playTrack " + track.title + " in " + playlist.title);
    }

private:
    // Gives lines such as "youtube: fast=1"; the prefix tells the sources apart in the shared log.
    void note(const QString& what) { m_log << m_kind.rawValue() + ": " + what; }

    SourceKind m_kind;
    QStringList& m_log;
    bool m_fast = false;
};

// A login item whose changes can be made to fail, and a beep that only counts.
struct FakeLogin {
    // What the platform would report. A failed change leaves it as it was, though the request is
    // still added to asked.
    bool on = false;
    bool fails = false;
    QList<bool> asked;
    int beeps = 0;

    // The three functions read the state, ask for a change and tell whether it worked, and beep.
    // They capture this, so a FakeLogin has to be declared before the Harness that uses it and
    // must not be moved.
    AppDelegate::LoginService service()
    {
        return {
            [this] { return on; },
            [this](bool wanted) {
                asked << wanted;
                if (fails)
                    return false;
                on = wanted;
                return true;
            },
            [this] { ++beeps; },
        };
    }
};

struct Harness {
    // The log and the list of made sources come before the delegate so that they are destroyed
    // after it: the sources write to the log by reference, and the factory reaches both through
    // this.
    QStringList log;
    QStringList made;
    std::unique_ptr<AppDelegate> delegate;

    // Without an argument the delegate works on the system's login item; tests that need failures
    // or a known state pass a FakeLogin service.
    explicit Harness(AppDelegate::LoginService login = AppDelegate::systemLogin())
    {
        delegate = std::make_unique<AppDelegate>(
            [this](SourceKind kind, PlayerModel&) {
                // A kind is added each time a source is created, not when one is used again, which
                // is how the tests tell the two apart.
                made << kind.rawValue();
                return std::make_unique<FakeSource>(kind, log);
            },
            std::move(login));
        delegate->applicationDidFinishLaunching();
        // Launching has already activated the first source; clearing the log leaves only what the
        // test itself causes.
        log.clear();
    }
    PlayerModel& player() { return delegate->player(); }
    DrawerController& drawer() { return *delegate->drawer(); }
    // The menu the tray icon was given, as a tray reads it: every item, submenus' too, each line
    // its title with "[x] " or "[ ] " before it when the item carries a mark.
    QStringList trayMenu()
    {
        // The tray icon is looked up among the delegate's children. Without one, or without a menu
        // on it, the list is empty and a check with contains fails instead of crashing.
        const auto* tray = delegate->findChild<QSystemTrayIcon*>();
        return tray && tray->contextMenu() ? lines(*tray->contextMenu()) : QStringList();
    }
    // Walks the menu depth first: a submenu's lines come right after its own title in one flat
    // list, so a single contains finds an item at any level.
    static QStringList lines(const QMenu& menu)
    {
        QStringList out;
        for (QAction* a : menu.actions()) {
            if (a->isSeparator())
                continue;
            // An item that is not checkable gets no prefix at all, so "[ ] " always means a mark
            // that is off.
            out << (a->isCheckable() ? (a->isChecked() ? "[x] " : "[ ] ") : "") + a->text();
            if (a->menu())
                out << lines(*a->menu());
        }
        return out;
    }
};

// The time is fixed at 10, so a test can move it alone and keep the rest of the track equal.
Track song(bool playing)
{
    Track t;
    t.title = "Song";
    t.artist = "Band";
    t.playing = playing;
    t.time = 10;
    return t;
}

// Whether what was queued before this call has run: a call queued behind it comes round.
bool queuedWorkDone()
{
    // Queued calls posted to one thread at the same priority run in the order they were posted.
    // Once this one has run, a menu update queued earlier has run as well, so a test can tell
    // "nothing changed" from "not yet".
    bool reached = false;
    QMetaObject::invokeMethod(qApp, [&reached] { reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&reached] { return reached; });
}

// Changes a state the status menu shows, by its row name.
void change(Harness& h, const QString& what)
{
    // The names tested here are row names of the tray test. Any other name is a StatusMenu action,
    // such as toggleSounds, and goes to perform unchanged.
    if (what == "a track plays")
        h.player().setTrack(song(true));
    else if (what == "source")
        h.delegate->switchSource(SourceKind::spotify);
    else if (what == "player style")
        h.player().setSkin(Skin::disc, 2);
    else if (what == "edge")
        h.drawer().setEdge(Edge::left);
    else if (what == "size")
        h.drawer().setScale(1.2);
    else if (what == "drawer opens")
        h.drawer().open();
    else
        h.delegate->perform(what);
}

} // namespace

class AppDelegateTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A choice stored by one test would be the launch state of the next. With these removed
        // the delegate starts on youtube, at the right edge, at scale 1 and with the digital skin,
        // which later tests rely on.
        for (const char* key : {"source", "edge", "scale", "skin", "finish"})
            Settings::remove(key);
        // Only the first-launch test wants the delayed opening.
        Settings::set("introShown", true);
    }

    void launchActivatesTheStoredSource()
    {
        // The stored source is read at launch, so it has to be set before the Harness is built.
        Settings::set("source", "spotify");
        Harness h;
        QCOMPARE(h.made, QStringList {"spotify"});
        QCOMPARE(h.delegate->active()->kind(), SourceKind(SourceKind::spotify));
        QVERIFY(h.delegate->menu());
    }

    void choosingTheActiveSourceChangesNothing()
    {
        Harness h;
        Track t;
        t.title = "Song";
        h.player().setTrack(t);
        // With the list visible a real switch would leave more traces, as the new source would be
        // asked for the visible tab.
        h.player().lib().setShown(true);
        h.delegate->perform(StatusMenu::pickSource, QStringLiteral("youtube"));
        QVERIFY(h.log.isEmpty());
        QCOMPARE(h.player().track().title, QStringLiteral("Song"));
    }

    void switchingBackReusesTheFirstSource()
    {
        Harness h;
        h.delegate->switchSource(SourceKind::spotify);
        h.delegate->switchSource(SourceKind::youtube);
        // Two switches made only one more source: the first is kept and activated again.
        QCOMPARE(h.made, (QStringList {"youtube", "spotify"}));
        // The old source is stopped before the new one is told its rate and started, so two
        // sources never run at once. The activation at launch is missing because Harness cleared
        // the log.
        QCOMPARE(h.log,
                 (QStringList {"youtube: deactivate", "spotify: fast=0", "spotify: activate",
                               "spotify: deactivate", "youtube: fast=0", "youtube: activate"}));
        // The choice is stored as well, so the next launch starts with it.
        QCOMPARE(Settings::text("source", ""), QStringLiteral("youtube"));
    }

    void switchResetsPlayerAndLibrary()
    {
        Harness h;
        Track t;
        t.title = "Song";
        h.player().setTrack(t);
        h.player().setPageReady(true);
        h.player().setNotice(Notice {"a", "b"});
        LibraryModel& lib = h.player().lib();
        lib.setQueue({LibItem {0, "Row", "", "", false, "k"}});
        lib.setResults({LibItem {0, "Hit", "", "", false, "k"}});
        lib.setOpenPlaylist(LibItem {0, "List", "", "", false, "k"});
        lib.setQuery("kept");
        // This source supports search alone, so the set of supported tabs has to change together
        // with the reset.
        h.delegate->switchSource(SourceKind::yandex);
        QVERIFY(h.player().track().isEmpty());
        QVERIFY(!h.player().pageReady());
        QVERIFY(!h.player().notice());
        QCOMPARE(h.player().source(), SourceKind(SourceKind::yandex));
        QVERIFY(lib.queue().isEmpty() && lib.results().isEmpty() && !lib.openPlaylist());
        QCOMPARE(lib.supported(), QSet<LibraryModel::Tab> {LibraryModel::Tab::search});
        // Of the values set above only the query survives, so the user can repeat the search on
        // the new source.
        QCOMPARE(lib.query(), QStringLiteral("kept"));
    }

    void switchWhileOpenPollsFast()
    {
        Harness h;
        h.drawer().open();
        QCOMPARE(h.log, QStringList {"youtube: fast=1"}); // the drawer's open change
        h.log.clear();
        h.delegate->switchSource(SourceKind::spotify);
        // The new source is told to poll fast before it is activated; the drawer does not open
        // again, so nothing later would tell it.
        QCOMPARE(h.log, (QStringList {"youtube: deactivate", "spotify: fast=1", "spotify: activate"}));
    }

    void visibleTabIsFetchedFromTheNewSource_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("fetched");
        // An empty list means that the visible tab must not be fetched from a source that does not
        // offer it.
        QTest::newRow("yandex offers no playlists") << "yandex" << QStringList {};
        QTest::newRow("spotify") << "spotify" << QStringList {"spotify: refreshPlaylists"};
    }
    void visibleTabIsFetchedFromTheNewSource()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, fetched);
        Harness h;
        // The list has to be showing, since it is the visible tab that a switch fetches again.
        h.player().lib().setShown(true);
        h.player().lib().setTab(LibraryModel::Tab::playlists);
        // fromRaw gives an optional; the rows use known names only, so it is read without a check.
        h.delegate->switchSource(*SourceKind::fromRaw(kind));
        QStringList refreshes;
        for (const QString& line : h.log)
            if (line.contains("refresh"))
                refreshes << line;
        QCOMPARE(refreshes, fetched);
    }

    void callbacksGoToTheActiveSource()
    {
        Harness h;
        h.delegate->switchSource(SourceKind::spotify);
        h.log.clear();
        // The callbacks are called straight from the test, as a view would call them. Each must
        // look up the source that is active now and not the one from launch.
        h.player().send(Command::next());
        h.player().onOpenLibrary();
        h.player().lib().onTab(LibraryModel::Tab::queue);
        h.player().lib().onSearch("abc");
        h.player().onSwitchSource(SourceKind::spotify); // already active
        // Four lines for five calls: asking for the source that is already active adds none.
        QCOMPARE(h.log, (QStringList {"spotify: run3", "spotify: showWindow", "spotify: refreshQueue",
                                      "spotify: search abc"}));
    }

    void libraryCallbacksForwardTheirRows()
    {
        Harness h;
        h.delegate->switchSource(SourceKind::spotify);
        h.log.clear();
        const LibItem row {2, "Row", "", "", false, "r"};
        const LibItem list {0, "List", "", "", false, "l"};
        LibraryModel& lib = h.player().lib();
        lib.onPlay(LibraryModel::Tab::search, row);
        lib.onOpenPlaylist(list);
        // The fake logs titles, so mixing up the two arguments would read "List in Row".
        lib.onPlayTrack(row, list);
        QCOMPARE(h.log, (QStringList {QStringLiteral("spotify: play %1 Row").arg(int(LibraryModel::Tab::search)),
                                      "spotify: openPlaylist List", "spotify: playTrack Row in List"}));
    }

    void openSiteHidesThePanelFirst()
    {
        Harness h;
        h.drawer().toggleList();
        QVERIFY(h.player().lib().shown());
        // The hiding is written to the same log as the source's calls, which turns the order of
        // the two into something to compare.
        connect(&h.player().lib(), &LibraryModel::shownChanged, this, [&] {
            if (!h.player().lib().shown())
                h.log << "panel hidden";
        });
        h.log.clear();
        h.player().lib().onOpenSite();
        QCOMPARE(h.log, (QStringList {"panel hidden", "youtube: showWindow"}));
    }

    void callbacksDoNothingOnceTheDelegateIsGone()
    {
        auto h = std::make_unique<Harness>();
        // The callbacks are copied out first, because the player is reached through the delegate
        // and is out of reach after the reset.
        std::function<void(const Command&)> onCommand = h->player().onCommand;
        auto onTab = h->player().lib().onTab;
        h->delegate.reset();
        // There is no result to compare: the test passes when both calls return without touching
        // the destroyed delegate.
        onCommand(Command::toggle());
        onTab(LibraryModel::Tab::queue);
    }

    void callbacksDoNothingBeforeASourceIsActive()
    {
        // The first source is made while none is active yet; what it sets off must wait.
        QStringList log, made;
        bool panelStayed = false;
        // Harness is not used here, because the factory itself has to call back into the player in
        // the middle of the launch.
        AppDelegate delegate([&](SourceKind kind, PlayerModel& player) {
            made << kind.rawValue();
            // Only the first creation sets off the callbacks. Were the spotify request carried
            // out, the factory would run again and made would show it.
            if (made.size() == 1) {
                player.lib().setShown(true);
                player.lib().onOpenSite();
                // Read inside the factory, while no source is active: opening the site must not
                // hide the panel when there is no source to show a window.
                panelStayed = player.lib().shown();
                player.onSwitchSource(SourceKind::spotify);
                player.onOpenLibrary();
            }
            return std::make_unique<FakeSource>(kind, log);
        });
        delegate.applicationDidFinishLaunching();
        QVERIFY(panelStayed);
        QCOMPARE(made, QStringList {"youtube"});
        QVERIFY(!log.contains("youtube: showWindow"));
    }

    void menuActionsReachTheActiveSource_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("log");
        // The number is taken from the command itself, so the rows keep working if the order of
        // the enum changes.
        const auto run = [](const Command& c) { return QStringLiteral("youtube: run%1").arg(int(c.kind)); };
        QTest::newRow("toggle play") << QString(StatusMenu::togglePlay) << QStringList {run(Command::toggle())};
        QTest::newRow("next track") << QString(StatusMenu::nextTrack) << QStringList {run(Command::next())};
        QTest::newRow("open library") << QString(StatusMenu::openLibrary) << QStringList {"youtube: showWindow"};
        // FakeSource is no web page, so reloading must pass it by and leave the log empty.
        QTest::newRow("reload, not a web page") << QString(StatusMenu::reloadPage) << QStringList {};
    }

    void menuActionsReachTheActiveSource()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, log);
        Harness h;
        h.delegate->perform(action);
        QCOMPARE(h.log, log);
    }

    void menuTogglesFlipAndFlipBack_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("drawer") << QString(StatusMenu::toggleDrawer);
        QTest::newRow("auto-hide") << QString(StatusMenu::toggleAutoHide);
        QTest::newRow("sounds") << QString(StatusMenu::toggleSounds);
        QTest::newRow("login") << QString(StatusMenu::toggleLogin);
        QTest::newRow("list") << QString(StatusMenu::toggleList);
    }

    void menuTogglesFlipAndFlipBack()
    {
        QFETCH(QString, action);
        Harness h;
        // Reads the state behind the action from its owner and not from the menu. The case left
        // over at the end is the login item, which this Harness changes through the system's
        // service.
        const auto state = [&] {
            if (action == QLatin1String(StatusMenu::toggleDrawer))
                return h.drawer().isOpen();
            if (action == QLatin1String(StatusMenu::toggleAutoHide))
                return h.drawer().autoHide();
            if (action == QLatin1String(StatusMenu::toggleSounds))
                return SFX::shared().enabled();
            if (action == QLatin1String(StatusMenu::toggleList))
                return h.player().lib().shown();
            return LoginItem::enabled();
        };
        // Sounds and auto-hide are not reset by init, so the test starts from whatever it finds.
        // The second perform also puts the state back for the tests that follow.
        const bool before = state();
        h.delegate->perform(action);
        QCOMPARE(state(), !before);
        h.delegate->perform(action);
        QCOMPARE(state(), before);
    }

    // A change that fails beeps once and leaves the mark where it was; one that works moves the
    // mark without a beep.
    void failedLoginChangeBeeps_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("markedAfter");
        QTest::addColumn<int>("beeps");
        QTest::newRow("turning on fails") << false << true << false << 1;
        QTest::newRow("turning off fails") << true << true << true << 1;
        QTest::newRow("turning on works") << false << false << true << 0;
        QTest::newRow("turning off works") << true << false << false << 0;
    }

    void failedLoginChangeBeeps()
    {
        QFETCH(bool, on);
        QFETCH(bool, fails);
        QFETCH(bool, markedAfter);
        QFETCH(int, beeps);
        FakeLogin login;
        login.on = on;
        login.fails = fails;
        Harness h(login.service());
        QMenu& menu = *h.delegate->menu();
        // Opens the menu in name only and returns the login item found then. An action from an
        // earlier call may be gone after the rebuild, so it must not be used once this has been
        // called again.
        const auto loginItem = [&]() -> QAction* {
            emit menu.aboutToShow(); // the menu is rebuilt at each opening
            for (QAction* a : menu.actions())
                if (a->objectName() == QLatin1String(StatusMenu::toggleLogin))
                    return a;
            return nullptr;
        };
        QAction* item = loginItem();
        QVERIFY(item);
        QCOMPARE(item->isChecked(), on);
        item->trigger();
        // Exactly one request, for the opposite of the starting state; a failed one is not tried
        // again.
        QCOMPARE(login.asked, QList<bool> {!on});
        QCOMPARE(login.beeps, beeps);
        // The next opening shows the state the platform reports.
        item = loginItem();
        QVERIFY(item);
        QCOMPARE(item->isChecked(), markedAfter);
    }

    void menuPicks()
    {
        Harness h;
        h.delegate->perform(StatusMenu::pickEdge, QStringLiteral("left"));
        QCOMPARE(h.drawer().drawer().edge(), Edge::left);
        QVERIFY(!h.drawer().isOpen()); // an edge does not open the drawer

        // A skin pick carries two values, the skin's name and the index of its finish, and opens
        // the drawer to show the result.
        h.delegate->perform(StatusMenu::pickSkin, QVariantList {"disc", 2});
        QCOMPARE(h.player().skin(), Skin(Skin::disc));
        QCOMPARE(h.player().finishIndex(), 2);
        QVERIFY(h.drawer().isOpen());

        // Closed again, so that the last check credits the opening to the size pick and not to the
        // skin pick before it.
        h.drawer().close();
        h.delegate->perform(StatusMenu::pickSize, 1.2);
        QCOMPARE(h.drawer().scale(), 1.2);
        QVERIFY(h.drawer().isOpen());
    }

    void badRepresentedObjectsAreIgnored()
    {
        Harness h;
        // Each call gets one thing wrong: a value of the wrong type (3, a bare "disc", "1" or
        // "1.2" as text), a name in the wrong case ("Apple", "Disc") or an edge that is not
        // accepted ("top"). Text is not turned into numbers, so "1.2" does not count as 1.2.
        h.delegate->perform(StatusMenu::pickSource, 3);
        h.delegate->perform(StatusMenu::pickSource, QStringLiteral("Apple"));
        h.delegate->perform(StatusMenu::pickSkin, QVariantList {"Disc", 1});
        h.delegate->perform(StatusMenu::pickSkin, QStringLiteral("disc"));
        h.delegate->perform(StatusMenu::pickSkin, QVariantList {"disc", "1"});
        h.delegate->perform(StatusMenu::pickEdge, QStringLiteral("top"));
        h.delegate->perform(StatusMenu::pickSize, QStringLiteral("1.2"));
        // These are the launch values left by init, so any call that got through would show here.
        QCOMPARE(h.made, QStringList {"youtube"});
        QCOMPARE(h.player().skin(), Skin(Skin::digital));
        QCOMPARE(h.drawer().drawer().edge(), Edge::right);
        QCOMPARE(h.drawer().scale(), 1.0);
        QVERIFY(!h.drawer().isOpen());
    }

    // A D-Bus tray shows the menu it was given without asking for it to be brought up to date:
    // the menu has its items from the start and follows each change without being opened.
    void trayMenuFollowsTheStateWithoutOpening_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("before"); // empty: nothing goes
        QTest::addColumn<QString>("after");
        // The same finish that the "player style" change sets, looked up by index so the row holds
        // whatever name the menu shows for it.
        const QString disc2 = Skin(Skin::disc).finishes().at(2).name;
        const auto on = [](const QString& title) { return "[x] " + title; };
        const auto off = [](const QString& title) { return "[ ] " + title; };
        QTest::newRow("a track plays") << "a track plays" << QString() << QStringLiteral("▶  Song — Band");
        QTest::newRow("source") << "source" << on("YouTube Music") << on("Spotify");
        // Only the mark differs between the two lines: the finish is listed all along and goes
        // from "[ ] " to "[x] ".
        QTest::newRow("player style") << "player style" << off(disc2) << on(disc2);
        QTest::newRow("edge") << "edge" << on(L("Справа", "Right")) << on(L("Слева", "Left"));
        QTest::newRow("size") << "size" << on(L("Обычный", "Regular")) << on(L("Большой", "Large"));
        QTest::newRow("drawer opens") << "drawer opens" << L("Показать плеер", "Show Player")
                                      << L("Спрятать плеер", "Hide Player");
        const QString sounds = L("Звуки плеера", "Player Sounds");
        QTest::newRow("sounds") << QString(StatusMenu::toggleSounds) << on(sounds) << off(sounds);
        const QString hide = L("Прятать при щелчке мимо", "Hide When Clicking Outside");
        QTest::newRow("auto-hide") << QString(StatusMenu::toggleAutoHide) << on(hide) << off(hide);
        const QString login = L("Запускать при входе", "Launch at Login");
        QTest::newRow("launch at login") << QString(StatusMenu::toggleLogin) << off(login) << on(login);
    }

    void trayMenuFollowsTheStateWithoutOpening()
    {
        // This local hides the function of the same name, hence the :: in the call below.
        QFETCH(QString, change);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // init does not touch sounds or auto-hide, so both are brought to the marked state that
        // their rows expect to start from.
        SFX::shared().setEnabled(true);
        Settings::remove("autoHide");
        FakeLogin login;
        Harness h(login.service());
        // Counts openings from here on; the check at the end shows that the items changed without
        // one.
        QSignalSpy openings(h.delegate->menu(), &QMenu::aboutToShow);
        QVERIFY(h.trayMenu().contains(L("Выйти", "Quit Wrenfold")));
        QVERIFY2(before.isEmpty() || h.trayMenu().contains(before), qPrintable(h.trayMenu().join('\n')));
        // Without this the wait below could pass on a line that had been there from the start.
        QVERIFY(!h.trayMenu().contains(after));
        ::change(h, change);
        // The update may come on a later turn of the event loop, so the menu is read again until
        // the line appears; on a timeout the message holds the whole menu.
        QVERIFY2(QTest::qWaitFor([&] { return h.trayMenu().contains(after); }), qPrintable(h.trayMenu().join('\n')));
        QVERIFY(before.isEmpty() || !h.trayMenu().contains(before));
        QCOMPARE(openings.count(), 0);
    }

    // A poll that only moves the time leaves the items as they are: a tray showing them has
    // nothing to follow.
    void timeAloneKeepsTheMenuItems()
    {
        Harness h;
        h.player().setTrack(song(true));
        // The rebuild for the new track has to be over before an item is picked out, or that
        // rebuild would delete it.
        QVERIFY(QTest::qWaitFor([&] { return h.trayMenu().contains(QStringLiteral("▶  Song — Band")); }));
        // A QPointer turns null when its object is deleted, so it shows whether the items were
        // replaced.
        const QPointer<QAction> first = h.delegate->menu()->actions().first();
        Track later = song(true);
        later.time = 11;
        h.player().setTrack(later);
        // Gives a queued rebuild its chance to run; without the wait the item would still be there
        // in either case.
        QVERIFY(queuedWorkDone());
        QVERIFY(first);
    }

    // An open menu keeps its items under the pointer; it shows the change once it closes.
    void openMenuCatchesUpWhenItCloses()
    {
        Harness h;
        QMenu& menu = *h.delegate->menu();
        // popup returns at once, unlike exec, so the test can go on while the menu is open.
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitFor([&] { return menu.isVisible(); }));
        const QPointer<QAction> first = menu.actions().first();
        h.player().setTrack(song(false));
        QVERIFY(queuedWorkDone());
        // The item under the pointer is still the same object, and the line below shows that the
        // paused song is not in the menu yet.
        QVERIFY(first);
        QVERIFY(!h.trayMenu().contains(QStringLiteral("❙❙  Song — Band")));
        // Closing is what releases the update that was held back; no further change to the player
        // is needed.
        menu.hide();
        QVERIFY(QTest::qWaitFor([&] { return h.trayMenu().contains(QStringLiteral("❙❙  Song — Band")); }));
    }

    void firstLaunchOpensTheDrawerOnce()
    {
        // Takes back what init has set, so that this counts as a first launch.
        Settings::remove("introShown");
        {
            Harness first;
            // The flag is stored during launch, before the drawer opens, so quitting in between
            // does not bring the opening back next time.
            QVERIFY(Settings::flag("introShown", false));
            QVERIFY(!first.drawer().isOpen());
            QTRY_VERIFY_WITH_TIMEOUT(first.drawer().isOpen(), 5000);
        }
        // The first delegate is gone by now, as its scope has ended, so only the stored flag can
        // hold the second one back.
        Harness second;
        // An opening would come with a delay, so the check waits before it takes a closed drawer
        // as the result.
        QTest::qWait(1200);
        QVERIFY(!second.drawer().isOpen());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
WRENFOLD_TEST_MAIN(AppDelegateTest)
#include "test_appdelegate.moc"
