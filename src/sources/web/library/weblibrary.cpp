#include "sources/web/library/weblibrary.h"

#include "player/playermodel.h"
#include "sources/web/pagescripting.h"

#include <QNetworkAccessManager>

WebLibrary::WebLibrary(SourceKind kind, PlayerModel& model, PageScripting& page)
    : m_kind(kind), m_model(model), m_page(page)
{
}

QSet<LibraryModel::Tab> WebLibrary::tabs() const
{
    if (m_kind == SourceKind::yandex)
        return {LibraryModel::Tab::search};
    return {LibraryModel::Tab::queue, LibraryModel::Tab::playlists, LibraryModel::Tab::search};
}

void WebLibrary::refreshQueue() {}
void WebLibrary::refreshPlaylists() {}
void WebLibrary::search(const QString&) {}
void WebLibrary::play(LibraryModel::Tab, const LibItem&) {}
void WebLibrary::openPlaylist(const LibItem&) {}
void WebLibrary::playTrack(const LibItem&, const LibItem&) {}
void WebLibrary::spotifyList(const QString&, std::function<void(const QList<LibItem>&)> into)
{
    into({});
}
void WebLibrary::spotifyPlay(const std::optional<QString>&, const std::optional<QString>&) {}
QString WebLibrary::spotifyPath(const QString& key)
{
    return QLatin1Char('/') + key;
}
void WebLibrary::yandexSearch(const QString&) {}
QList<LibItem> WebLibrary::yandexTracks(const QByteArray&)
{
    return {};
}
void WebLibrary::setNetwork(QNetworkAccessManager* network)
{
    m_network = network;
}
