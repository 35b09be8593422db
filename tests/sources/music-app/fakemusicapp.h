#pragma once

#include "platform/musicapp.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <optional>

// A scripted Music app behind the platform seam: it answers the exact texts
// the source sends and records what it was asked. Installs itself while alive.
class FakeMusicApp final : public MusicAppWorkspace, public ScriptHost {
public:
    struct Song {
        QString name;
        QString artist;
        QString album;
        QString id;
        double duration = 200;
    };
    struct Playlist {
        QString name;
        QString id;
        QList<Song> songs;
    };

    FakeMusicApp();
    ~FakeMusicApp() override;

    // Workspace.
    bool isInstalled = true;
    bool isRunning = true;
    QString appLocation = QStringLiteral("/Applications/Music.app");
    bool completeLaunchOnOtherThread = false;
    int launches = 0;
    int opens = 0;

    // Player.
    QString playerState = QStringLiteral("playing");
    std::optional<Song> current;
    double position = 0;
    int volume = 50;
    QStringList likeProperties{QStringLiteral("favorited")};
    bool liked = false;
    QByteArray artwork;
    std::optional<QString> stateReply; // replaces the computed state reply
    bool refuseAutomation = false;     // every run raises an error

    // Lists.
    QList<Song> queue;
    QList<Playlist> playlists;
    QList<Song> library;
    std::optional<QString> lastSearch; // the query as the app read it

    // Scripting.
    QSet<QString> uncompilable;
    QSet<QString> errorWithResult; // runs that raise an error and still give a result
    QStringList compiled;
    QStringList executed;
    QStringList unknown; // texts the app did not understand

    int countExecuted(const QString& text) const { return int(executed.count(text)); }
    int countCompiled(const QString& text) const { return int(compiled.count(text)); }

    bool installed() const override { return isInstalled; }
    bool running() const override { return isRunning; }
    QString location() const override { return isInstalled ? appLocation : QString(); }
    void launch(std::function<void(bool)> done) override;
    void open() override { ++opens; }

    std::shared_ptr<CompiledScript> compile(const QString& source) override;

    ScriptRun answer(const QString& source);

private:
    std::optional<ScriptDescriptor> reply(const QString& source);
    std::optional<ScriptDescriptor> command(const QString& command);
    std::optional<ScriptDescriptor> searchReply(const QString& source);
    std::optional<ScriptDescriptor> playlistReply(const QString& source);
    std::optional<ScriptDescriptor> playTrackReply(const QString& source);
    const Playlist* playlistById(const QString& id) const;
};

// Reads a quoted literal of the scripting language starting at `from` (a
// double quote); gives the value and the index after the closing quote.
std::optional<std::pair<QString, qsizetype>> readLiteral(const QString& text, qsizetype from);
