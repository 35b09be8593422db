#pragma once

#include "library/model/librarymodel.h"
#include "player/sourcekind.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class PageScripting;
class PlayerModel;
class QNetworkAccessManager;
class QUrl;

// The library half of a web-player source: fills the player's LibraryModel
// from page scripts (or, for Yandex Music, the public search) and plays rows.
class WebLibrary final : public QObject {
public:
    WebLibrary(SourceKind kind, PlayerModel& model, PageScripting& page);

    QSet<LibraryModel::Tab> tabs() const;
    void refreshQueue();
    void refreshPlaylists();
    void search(const QString& query);
    void play(LibraryModel::Tab tab, const LibItem& item);
    void openPlaylist(const LibItem& playlist);
    void playTrack(const LibItem& track, const LibItem& playlist);

    // Lists the track rows of a Spotify page path.
    void spotifyList(const QString& path, std::function<void(const QList<LibItem>&)> into);
    // Plays one row of a Spotify page path, or the whole list without a track.
    void spotifyPlay(const std::optional<QString>& path, const std::optional<QString>& track);
    // "playlist_x" → "/playlist/x", "collection_tracks" → "/collection/tracks".
    static QString spotifyPath(const QString& key);
    // "/search/" + the query with everything but letters, marks and numbers
    // percent-encoded + "/tracks".
    static QString spotifySearchPath(const QString& query);

    // Yandex Music's public search; the reply bytes to rows.
    void yandexSearch(const QString& query);
    static QList<LibItem> yandexTracks(const QByteArray& data);
    static QUrl yandexSearchUrl(const QString& query);

    // The entry the playlists tab always starts with.
    static LibItem likedEntry(SourceKind kind);

    // Searches go through this manager; tests hand in their own.
    void setNetwork(QNetworkAccessManager* network);

private:
    // Runs `action` later on the main thread, unless the page or this is gone by then.
    void later(int ms, std::function<void(WebLibrary&)> action);
    QNetworkAccessManager& network();

    SourceKind m_kind;
    PlayerModel& m_model;
    PageScripting& m_page;
    QPointer<QNetworkAccessManager> m_network;
};
