/*
 * Keeps the library state behind setters that store one field and then emit its signal, and maps
 * tabs to captions and fixed names. The value is stored first, so a directly connected slot
 * already reads the new one. The setters do not touch each other's fields: opening another
 * playlist leaves the old tracks and the loading and error flags in place until the writer updates
 * them.
 */
#include "library/model/librarymodel.h"

#include "shared/lang.h"

QList<LibraryModel::Tab> LibraryModel::allTabs()
{
    return {Tab::queue, Tab::playlists, Tab::search};
}

QString LibraryModel::title(Tab tab)
{
    switch (tab) {
    case Tab::queue: return L("Очередь", "Queue");
    case Tab::playlists: return L("Плейлисты", "Playlists");
    case Tab::search: return L("Поиск", "Search");
    }
    return {};
}

// Unlike the captions, these names do not go through L, which lets tabFromRaw turn them back into
// tabs.
QString LibraryModel::rawValue(Tab tab)
{
    switch (tab) {
    case Tab::queue: return QStringLiteral("queue");
    case Tab::playlists: return QStringLiteral("playlists");
    case Tab::search: return QStringLiteral("search");
    }
    return {};
}

// The match is exact, case included: "queue" gives Tab::queue, "Queue" gives nothing.
std::optional<LibraryModel::Tab> LibraryModel::tabFromRaw(const QString& raw)
{
    for (Tab tab : allTabs())
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

// Each tab counts as supported until setSupported replaces the whole set.
LibraryModel::LibraryModel()
    : m_supported({Tab::queue, Tab::playlists, Tab::search})
{
}

void LibraryModel::setShown(bool v) { m_shown = v; emit shownChanged(); }
void LibraryModel::setTab(Tab v) { m_tab = v; emit tabChanged(); }
void LibraryModel::setQueue(const QList<LibItem>& v) { m_queue = v; emit queueChanged(); }
void LibraryModel::setPlaylists(const QList<LibItem>& v) { m_playlists = v; emit playlistsChanged(); }
void LibraryModel::setResults(const QList<LibItem>& v) { m_results = v; emit resultsChanged(); }
void LibraryModel::setQuery(const QString& v) { m_query = v; emit queryChanged(); }
void LibraryModel::setSearching(bool v) { m_searching = v; emit searchingChanged(); }
void LibraryModel::setSearchError(bool v) { m_searchError = v; emit searchErrorChanged(); }
void LibraryModel::setOpenPlaylist(const std::optional<LibItem>& v) { m_openPlaylist = v; emit openPlaylistChanged(); }
void LibraryModel::setPlaylistTracks(const QList<LibItem>& v) { m_playlistTracks = v; emit playlistTracksChanged(); }
void LibraryModel::setPlaylistLoading(bool v) { m_playlistLoading = v; emit playlistLoadingChanged(); }
void LibraryModel::setPlaylistError(bool v) { m_playlistError = v; emit playlistErrorChanged(); }
void LibraryModel::setSupported(const QSet<Tab>& v) { m_supported = v; emit supportedChanged(); }
void LibraryModel::setSearchOpensApp(bool v) { m_searchOpensApp = v; emit searchOpensAppChanged(); }
