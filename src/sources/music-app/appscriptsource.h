#pragma once

#include "player/musicsource.h"
#include "player/track.h"
#include "sources/music-app/scriptbridge.h"

#include <QObject>
#include <QTimer>
#include <optional>

class PlayerModel;

// Apple Music: drives the Music app through script texts, polls its player
// state into PlayerModel and fills the library from its lists.
class AppScriptSource final : public QObject, public MusicSource {
    Q_OBJECT
public:
    static constexpr int fastInterval = 500;
    static constexpr int slowInterval = 1500;

    AppScriptSource(SourceKind kind, PlayerModel& model);

    SourceKind kind() const override { return m_kind; }
    bool fastPolling() const override { return m_fastPolling; }
    void setFastPolling(bool fast) override;
    QSet<LibraryModel::Tab> tabs() const override;
    void activate() override;
    void deactivate() override;
    void run(const Command& command) override;
    void showWindow() override;

    void refreshQueue() override;
    void refreshPlaylists() override;
    void search(const QString& query) override;
    void play(LibraryModel::Tab tab, const LibItem& item) override;
    void openPlaylist(const LibItem& playlist) override;
    void playTrack(const LibItem& track, const LibItem& playlist) override;

    // One state poll; the timer calls it. Nothing happens while inactive.
    void poll();

    bool isActive() const { return m_active; }
    const std::optional<QString>& likeProp() const { return m_likeProp; }
    const ScriptBridge& bridge() const { return m_bridge; }

    // Track lines of a list reply: name, artist, persistent identifier.
    static QList<LibItem> trackLines(const QString& text);
    // Playlist lines of a list reply: name, persistent identifier.
    static QList<LibItem> playlistLines(const QString& text);
    // Only keys of 1 to 32 hexadecimal digits are ever written into a script.
    static bool hexID(const QString& key);

private:
    void schedule();
    void pollAfter(int ms);
    void clearTrack();
    void showNotice(const Notice& notice);
    bool liked();
    void loadMusicArt(const QString& key);
    void launchAndPlay();
    bool appRunning() const;
    void runCommand(const QString& command);

    const SourceKind m_kind;
    PlayerModel& m_model;
    const QString m_app = QStringLiteral("Music");
    QTimer m_timer;
    bool m_active = false;
    QString m_artKey;
    std::optional<QString> m_likeProp;
    ScriptBridge m_bridge;
    bool m_fastPolling = false;
};
