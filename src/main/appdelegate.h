#pragma once

#include "drawer/geometry/edge.h"
#include "player/sourcekind.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

class DrawerController;
class MusicSource;
class PlayerModel;
class QAction;
class QMenu;
class QSystemTrayIcon;
struct StatusMenuState;

// The normal application: builds the drawer, wires the player and the library
// to the active source, switches sources, and carries the status menu.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    using SourceFactory = std::function<std::unique_ptr<MusicSource>(SourceKind, PlayerModel&)>;

    // What the Launch at Login item reaches on the platform.
    struct LoginService {
        std::function<bool()> enabled;
        // False when the change could not be made.
        std::function<bool(bool on)> setEnabled;
        std::function<void()> beep;
    };

    // The factory makes a source the first time its kind is chosen; tests hand in
    // their own, and a login service of their own.
    explicit AppDelegate(SourceFactory factory = defaultSources(), LoginService login = systemLogin());
    ~AppDelegate() override;

    static SourceFactory defaultSources();
    // The autostart entry and the system beep.
    static LoginService systemLogin();

    void applicationDidFinishLaunching();
    void switchSource(SourceKind kind, bool initial = false);

    PlayerModel& player() const { return *m_player; }
    DrawerController* drawer() const { return m_drawer.get(); }
    MusicSource* active() const { return m_active; }
    QMenu* menu() const { return m_menu.get(); }

    // Menu actions by name; represented objects of the wrong kind are ignored.
    void perform(const QString& action, const QVariant& represented = {});

private:
    void wireCallbacks();
    void makeStatusItem();
    StatusMenuState menuState() const;
    void refreshMenu();
    void scheduleMenuRefresh();
    void pickSource(const QVariant& represented);
    void pickSkin(const QVariant& represented);
    void pickEdge(const QVariant& represented);
    void pickSize(const QVariant& represented);
    void reloadPage();
    void toggleLogin();

    SourceFactory m_factory;
    LoginService m_login;
    std::unique_ptr<PlayerModel> m_player;
    std::unique_ptr<DrawerController> m_drawer;
    std::map<SourceKind::Kind, std::unique_ptr<MusicSource>> m_sources;
    MusicSource* m_active = nullptr;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<StatusMenuState> m_menuShows; // what the menu's items were built from
    bool m_menuRefreshQueued = false;
    QSystemTrayIcon* m_status = nullptr;
};
