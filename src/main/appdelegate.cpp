/*
 * Routes what the user does in the drawer, the library and the tray menu to one active music
 * source. The callbacks are set once and look that source up on each call, so a switch needs no
 * rewiring. Launching makes the drawer, the callbacks, the source and the tray menu in that order,
 * as later steps use what earlier ones made. The menu is built from a snapshot of the state:
 * change signals queue a refresh, which rebuilds the items only if a new snapshot differs.
 */
#include "main/appdelegate.h"

#include "drawer/drawercontroller.h"
#include "drawer/drawermodel.h"
#include "library/panel/librarycontroller.h"
#include "main/statusmenu.h"
#include "platform/loginitem.h"
#include "platform/settings.h"
#include "player/playermodel.h"
#include "sound/sfx.h"
#include "sources/music-app/appscriptsource.h"
#include "sources/web/musicpage.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

constexpr int introDelayMs = 800;

} // namespace

AppDelegate::SourceFactory AppDelegate::defaultSources()
{
    return [](SourceKind kind, PlayerModel& player) -> std::unique_ptr<MusicSource> {
        if (kind == SourceKind::apple)
            return std::make_unique<AppScriptSource>(kind, player);
        return std::make_unique<MusicPage>(player, kind);
    };
}

AppDelegate::LoginService AppDelegate::systemLogin()
{
    // The program path is read when the setting is changed, not when this struct is built, since
    // Qt can give it only once the application object exists.
    return {
        &LoginItem::enabled,
        [](bool on) { return LoginItem::setEnabled(on, QCoreApplication::applicationFilePath()); },
        &QApplication::beep,
    };
}

AppDelegate::AppDelegate(SourceFactory factory, LoginService login)
    : m_factory(std::move(factory))
    , m_login(std::move(login))
    , m_player(std::make_unique<PlayerModel>())
{
}

AppDelegate::~AppDelegate()
{
    // Sources report to the player and the drawer reads it: they go first.
    m_sources.clear();
    // The player is still there for both: members are destroyed only after this body has run.
    m_drawer.reset();
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_drawer = std::make_unique<DrawerController>(*m_player);
    wireCallbacks();
    switchSource(m_player->source(), true);

    if (!Settings::flag(QStringLiteral("introShown"), false)) {
        // Stored before the drawer opens, so quitting within the 800 ms still uses up the
        // introduction. With this as the timer's context, the call is dropped if the delegate goes
        // first.
        Settings::set(QStringLiteral("introShown"), true);
        QTimer::singleShot(introDelayMs, this, [this] { m_drawer->open(); });
    }
    makeStatusItem();
}

void AppDelegate::wireCallbacks()
{
    const QPointer<AppDelegate> self(this);
    // Every callback does nothing once the delegate is gone or before a source is active.
    const auto withActive = [self](auto&& action) {
        if (self && self->m_active)
            action(*self->m_active);
    };

    m_drawer->onOpenChange = [withActive](bool open) {
        withActive([open](MusicSource& s) { s.setFastPolling(open); });
    };
    m_player->onCommand = [withActive](const Command& command) {
        withActive([&](MusicSource& s) { s.run(command); });
    };
    m_player->onOpenLibrary = [withActive] { withActive([](MusicSource& s) { s.showWindow(); }); };
    m_player->onSwitchSource = [self](SourceKind kind) {
        if (self && self->m_active)
            self->switchSource(kind);
    };

    LibraryModel& lib = m_player->lib();
    // A tab the source lacks is ignored, which also covers the call from switchSource(), where the
    // library's current tab may not exist for the new source. Tabs other than the queue and the
    // playlists fetch nothing here.
    lib.onTab = [withActive](LibraryModel::Tab tab) {
        withActive([tab](MusicSource& s) {
            if (!s.tabs().contains(tab))
                return;
            if (tab == LibraryModel::Tab::queue)
                s.refreshQueue();
            else if (tab == LibraryModel::Tab::playlists)
                s.refreshPlaylists();
        });
    };
    lib.onPlay = [withActive](LibraryModel::Tab tab, const LibItem& item) {
        withActive([&](MusicSource& s) { s.play(tab, item); });
    };
    lib.onSearch = [withActive](const QString& text) {
        withActive([&](MusicSource& s) { s.search(text); });
    };
    lib.onOpenPlaylist = [withActive](const LibItem& playlist) {
        withActive([&](MusicSource& s) { s.openPlaylist(playlist); });
    };
    lib.onPlayTrack = [withActive](const LibItem& track, const LibItem& playlist) {
        withActive([&](MusicSource& s) { s.playTrack(track, playlist); });
    };
    // self needs no test of its own: withActive() has made it and runs the action before
    // returning.
    lib.onOpenSite = [self, withActive] {
        withActive([&self](MusicSource& s) {
            self->m_drawer->library().hide();
            s.showWindow();
        });
    };
}

// The order matters: the old source is stopped before the player changes, and what it reported is
// cleared before the new one starts, as clearing later could wipe what activate() brings in.
void AppDelegate::switchSource(SourceKind kind, bool initial)
{
    // At launch the kind equals the player's own, yet the source still has to be made. Later,
    // picking the current source again keeps its track and lists.
    if (!initial && kind == m_player->source() && m_active)
        return;
    if (m_active)
        m_active->deactivate();

    // A source left behind stays in the map, so going from one kind to another and back makes two
    // objects, not three. The factory must not return null, because m_active is used below without
    // a test.
    auto& slot = m_sources[kind];
    if (!slot)
        slot = m_factory(kind, *m_player);
    m_active = slot.get();

    m_player->setSource(kind);
    Settings::set(QStringLiteral("source"), kind.rawValue());

    m_player->setNotice(std::nullopt);
    m_player->setTrack(Track());
    m_player->setPageReady(false);
    m_player->showArt(QImage(), QString());

    LibraryModel& lib = m_player->lib();
    lib.setSupported(m_active->tabs());
    lib.setSearchOpensApp(m_active->searchOpensApp());
    lib.setQueue({});
    lib.setPlaylists({});
    lib.setResults({});
    lib.setOpenPlaylist(std::nullopt);

    // onOpenChange reaches only the source active at the time, so a new one is told the drawer's
    // state here. No drawer yet counts as closed.
    m_active->setFastPolling(m_drawer && m_drawer->isOpen());
    // The lists were emptied above, so a library already on screen asks for its tab again once the
    // source is active.
    m_active->activate();
    if (lib.shown())
        lib.onTab(lib.tab());
}

void AppDelegate::makeStatusItem()
{
    m_menu = std::make_unique<QMenu>();
    // A D-Bus tray may show the menu without asking for it first: it has its items from the start
    // and follows what it shows, besides being brought up to date whenever it is about to open.
    refreshMenu();
    // Opening refreshes at once, since a queued refresh would find the menu visible and give up.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &AppDelegate::refreshMenu);
    connect(m_menu.get(), &QMenu::aboutToHide, this, &AppDelegate::scheduleMenuRefresh);
    // One connection serves the submenus too, as Qt passes their triggered actions up to the
    // parent menu.
    connect(m_menu.get(), &QMenu::triggered, this, [this](QAction* action) {
        // Choosing a marked item flips its mark: the items no longer show what they were built from.
        m_menuShows.reset();
        perform(action->objectName(), action->data());
    });
    // The braces deduce a single type, so a signal of another class or with other parameters
    // cannot join this list.
    for (const auto changed : {&PlayerModel::trackChanged, &PlayerModel::sourceChanged, &PlayerModel::skinChanged,
                               &PlayerModel::finishIndexChanged})
        connect(m_player.get(), changed, this, &AppDelegate::scheduleMenuRefresh);
    for (const auto changed : {&DrawerModel::openChanged, &DrawerModel::edgeChanged, &DrawerModel::scaleChanged})
        connect(&m_drawer->drawer(), changed, this, &AppDelegate::scheduleMenuRefresh);

    m_status = new QSystemTrayIcon(QIcon(QPixmap::fromImage(StatusMenu::statusImage())), this);
    m_status->setToolTip(QStringLiteral("Wrenfold"));
    m_status->setContextMenu(m_menu.get());
    // Where the desktop has a tray, a plain click also opens the menu.
    connect(m_status, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_menu->popup(QCursor::pos());
    });
    m_status->show();
}

// Whatever the menu shows has to be gathered here and count in the state's comparison, or
// refreshMenu() will not notice it change. It reads the drawer, so it cannot run before launch.
StatusMenuState AppDelegate::menuState() const
{
    StatusMenuState state;
    // Only what the menu shows of the track: a poll that moves the time alone changes nothing.
    const Track& track = m_player->track();
    state.track.title = track.title;
    state.track.artist = track.artist;
    state.track.playing = track.playing;
    state.source = m_player->source();
    state.drawerOpen = m_drawer->isOpen();
    state.skin = m_player->skin();
    state.finishIndex = m_player->finishIndex();
    state.edge = m_drawer->drawer().edge();
    state.scale = m_drawer->scale();
    state.sounds = SFX::shared().enabled();
    state.autoHide = m_drawer->autoHide();
    state.webSource = dynamic_cast<MusicPage*>(m_active) != nullptr;
    state.launchAtLogin = m_login.enabled();
    return state;
}

void AppDelegate::refreshMenu()
{
    // Items are not swapped under an open menu; it catches up once it closes.
    if (m_menu->isVisible())
        return;
    StatusMenuState state = menuState();
    // An unchanged menu keeps its items, so a tray showing it has nothing to follow.
    if (m_menuShows && *m_menuShows == state)
        return;
    StatusMenu::rebuild(*m_menu, state);
    m_menuShows = std::make_unique<StatusMenuState>(std::move(state));
}

void AppDelegate::scheduleMenuRefresh()
{
    // Once per turn of the run loop, after the change (and any item that caused it) is done with.
    if (m_menuRefreshQueued)
        return;
    m_menuRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so a change made during the refresh can queue another.
        m_menuRefreshQueued = false;
        refreshMenu();
    });
}

// When called from the menu, this runs while the chosen QAction is still emitting, so the items
// must not be rebuilt in here: that would delete it. An unknown name only queues a refresh.
void AppDelegate::perform(const QString& action, const QVariant& represented)
{
    const auto is = [&](const char* name) { return action == QLatin1String(name); };
    if (is(StatusMenu::togglePlay))
        m_player->send(Command::toggle());
    else if (is(StatusMenu::nextTrack))
        m_player->send(Command::next());
    else if (is(StatusMenu::toggleDrawer))
        m_drawer->toggle();
    else if (is(StatusMenu::toggleList))
        m_drawer->toggleList();
    else if (is(StatusMenu::openLibrary)) {
        if (m_active)
            m_active->showWindow();
    } else if (is(StatusMenu::reloadPage))
        reloadPage();
    else if (is(StatusMenu::pickSource))
        pickSource(represented);
    else if (is(StatusMenu::pickSkin))
        pickSkin(represented);
    else if (is(StatusMenu::pickEdge))
        pickEdge(represented);
    else if (is(StatusMenu::pickSize))
        pickSize(represented);
    else if (is(StatusMenu::toggleAutoHide))
        m_drawer->setAutoHide(!m_drawer->autoHide());
    else if (is(StatusMenu::toggleSounds))
        SFX::shared().setEnabled(!SFX::shared().enabled());
    else if (is(StatusMenu::toggleLogin))
        toggleLogin();
    else if (is(StatusMenu::terminate))
        QApplication::quit();
    // Auto-hide, sounds and launch at login tell no one when they change.
    scheduleMenuRefresh();
}

void AppDelegate::pickSource(const QVariant& represented)
{
    if (represented.typeId() != QMetaType::QString)
        return;
    if (const auto kind = SourceKind::fromRaw(represented.toString()))
        switchSource(*kind);
}

void AppDelegate::pickSkin(const QVariant& represented)
{
    if (represented.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList list = represented.toList();
    // The list holds the skin's raw value and then the finish index as an int. The empty test
    // comes first, since first() and last() need an element.
    if (list.isEmpty() || list.first().typeId() != QMetaType::QString || list.last().typeId() != QMetaType::Int)
        return;
    const auto skin = Skin::fromRaw(list.first().toString());
    if (!skin)
        return;
    m_player->setSkin(*skin, list.last().toInt());
    if (!m_drawer->isOpen())
        m_drawer->open();
}

void AppDelegate::pickEdge(const QVariant& represented)
{
    if (represented.typeId() != QMetaType::QString)
        return;
    if (const auto edge = edgeFromRaw(represented.toString()))
        m_drawer->setEdge(*edge);
}

void AppDelegate::pickSize(const QVariant& represented)
{
    // Menu sizes arrive as doubles such as 1.2. A whole number such as 1 is taken too, but the
    // string "1.2" is refused although QVariant could convert it.
    if (represented.typeId() != QMetaType::Double && represented.typeId() != QMetaType::Int)
        return;
    m_drawer->setScale(represented.toDouble());
    if (!m_drawer->isOpen())
        m_drawer->open();
}

void AppDelegate::reloadPage()
{
    // The cast gives null both for another type of source and when none is active.
    if (auto* page = dynamic_cast<MusicPage*>(m_active))
        page->reload();
}

// A click in the menu has already flipped the item's mark. The refresh queued by perform()
// rebuilds it from enabled(), so after a refused change the mark goes back to the real state.
void AppDelegate::toggleLogin()
{
    // Nothing else is shown: the menu reads the state the platform reports.
    if (!m_login.setEnabled(!m_login.enabled()))
        m_login.beep();
}
