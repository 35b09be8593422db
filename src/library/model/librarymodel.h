/*
 * Holds the panel's state and carries traffic both ways: writers use the setters and observers
 * hear of it by signal, while requests such as onTab leave through the std::function members.
 * LibraryContent and PlaylistContent read the getters to decide what to show, and
 * LibraryController writes the shown flag. The loading and error flags are stored beside the lists
 * and not derived from them, so whoever fills a list has to keep its flags in step.
 */
#pragma once

#include "library/model/libitem.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

// The library state the sources fill and the library panel reads.
class LibraryModel final : public QObject {
    Q_OBJECT
public:
    enum class Tab { queue, playlists, search };
    Q_ENUM(Tab)

    static QList<Tab> allTabs();
    static QString title(Tab tab);
    static QString rawValue(Tab tab);
    // Gives nullopt for an unknown name, which leaves the choice of a fallback to the caller.
    static std::optional<Tab> tabFromRaw(const QString& raw);

    LibraryModel();

    bool shown() const { return m_shown; }
    Tab tab() const { return m_tab; }
    // Getters that return a reference give the member itself: copy the value to keep it past the
    // next write.
    const QList<LibItem>& queue() const { return m_queue; }
    const QList<LibItem>& playlists() const { return m_playlists; }
    const QList<LibItem>& results() const { return m_results; }
    const QString& query() const { return m_query; }
    bool searching() const { return m_searching; }
    bool searchError() const { return m_searchError; }
    const std::optional<LibItem>& openPlaylist() const { return m_openPlaylist; }
    const QList<LibItem>& playlistTracks() const { return m_playlistTracks; }
    bool playlistLoading() const { return m_playlistLoading; }
    bool playlistError() const { return m_playlistError; }
    const QSet<Tab>& supported() const { return m_supported; }
    bool searchOpensApp() const { return m_searchOpensApp; }

    // Observers hear of every write, changed or not.
    void setShown(bool v);
    void setTab(Tab v);
    void setQueue(const QList<LibItem>& v);
    void setPlaylists(const QList<LibItem>& v);
    void setResults(const QList<LibItem>& v);
    void setQuery(const QString& v);
    void setSearching(bool v);
    void setSearchError(bool v);
    void setOpenPlaylist(const std::optional<LibItem>& v);
    void setPlaylistTracks(const QList<LibItem>& v);
    void setPlaylistLoading(bool v);
    void setPlaylistError(bool v);
    void setSupported(const QSet<Tab>& v);
    void setSearchOpensApp(bool v);

    // The defaults do nothing, so a call needs no check before a handler is assigned.
    // LibraryController calls onTab when the panel opens, then every two seconds while it stays
    // open on the queue tab.
    std::function<void(Tab)> onTab = [](Tab) {};
    std::function<void(const LibItem&)> onOpenPlaylist = [](const LibItem&) {};
    std::function<void(const LibItem& track, const LibItem& playlist)> onPlayTrack
        = [](const LibItem&, const LibItem&) {};
    std::function<void(Tab, const LibItem&)> onPlay = [](Tab, const LibItem&) {};
    std::function<void(const QString&)> onSearch = [](const QString&) {};
    std::function<void()> onOpenSite = [] {};

signals:
    void shownChanged();
    void tabChanged();
    void queueChanged();
    void playlistsChanged();
    void resultsChanged();
    void queryChanged();
    void searchingChanged();
    void searchErrorChanged();
    void openPlaylistChanged();
    void playlistTracksChanged();
    void playlistLoadingChanged();
    void playlistErrorChanged();
    void supportedChanged();
    void searchOpensAppChanged();

private:
    bool m_shown = false;
    Tab m_tab = Tab::queue;
    QList<LibItem> m_queue;
    QList<LibItem> m_playlists;
    QList<LibItem> m_results;
    QString m_query;
    bool m_searching = false;
    bool m_searchError = false;
    // Empty while no playlist is open. It only affects the content while the playlists tab is
    // chosen.
    std::optional<LibItem> m_openPlaylist;
    QList<LibItem> m_playlistTracks;
    bool m_playlistLoading = false;
    bool m_playlistError = false;
    QSet<Tab> m_supported;
    bool m_searchOpensApp = false;
};
