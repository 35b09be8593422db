/*
 * Fills the library's queue, playlists and search results from a music service's web page and
 * plays their rows there. The source kind picks the way: Spotify goes through async scripts that
 * take a path, YouTube mixes page scripts with opened addresses, and Yandex opens an address to
 * play. Replies arrive later as callbacks, which check weak pointers before they touch the model,
 * since the page, the library or this object may be gone by then. Row keys come from page replies,
 * so they are checked before they go into an address or a script argument.
 */
#include "sources/web/library/weblibrary.h"

#include "shared/lang.h"
#include "player/playermodel.h"
#include "sources/web/library/libraryscripts.h"
#include "sources/web/pagescripting.h"
#include "player/servicehosts.h"

#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrl>

using Tab = LibraryModel::Tab;

namespace {

// Wait after a queue click before the queue is read again, so the page has time to move to the new
// track.
constexpr int queueClickRefreshMs = 600;
constexpr int spotifyPlayRefreshMs = 800;

// Script replies are rows only when they came back as text.
QList<LibItem> rowsOf(const QVariant& reply)
{
    return LibItem::parseList(reply.typeId() == QMetaType::QString ? reply.toString()
                                                                   : QStringLiteral("[]"));
}

QUrl youtubeAddress(const QString& relative)
{
    return ServiceHosts::home(SourceKind::youtube).resolved(QUrl(relative));
}

// Digits of other scripts and signs such as fractions pass too, and so does an empty text; play()
// drops empty pieces before it asks.
bool allNumeric(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (!QChar::isNumber(c))
            return false;
    return true;
}

} // namespace

WebLibrary::WebLibrary(SourceKind kind, PlayerModel& model, PageScripting& page)
    : m_kind(kind), m_model(model), m_page(page)
{
}

QSet<Tab> WebLibrary::tabs() const
{
    // The queue and playlist methods have no branch for this kind and would run the YouTube
    // scripts, so only search is offered.
    if (m_kind == SourceKind::yandex)
        return {Tab::search};
    return {Tab::queue, Tab::playlists, Tab::search};
}

// This row is made here and not read from the page, hence the index -1. Its key works like any
// other playlist key: spotifyPath() turns "collection_tracks" into "/collection/tracks", and "LM"
// goes into a YouTube address as the list.
LibItem WebLibrary::likedEntry(SourceKind kind)
{
    if (kind == SourceKind::spotify)
        return {-1, L("Любимые треки", "Liked Songs"), L("Ваши лайки", "Your likes"), {}, false,
                QStringLiteral("collection_tracks")};
    return {-1, L("Понравившиеся", "Liked Music"), L("Ваши лайки", "Your likes"), {}, false,
            QStringLiteral("LM")};
}

void WebLibrary::refreshQueue()
{
    QPointer<LibraryModel> lib = &m_model.lib();
    if (m_kind == SourceKind::spotify) {
        spotifyList(QStringLiteral("/queue"), [lib](const QList<LibItem>& rows) {
            if (lib)
                lib->setQueue(rows);
        });
        return;
    }
    QPointer<QObject> page = m_page.lifetime();
    m_page.evaluate(LibraryScripts::youtubeQueue(), [page, lib](const QVariant& reply) {
        // Anything but text (a page still loading) keeps the rows we have.
        if (!page || !lib || reply.typeId() != QMetaType::QString)
            return;
        const QList<LibItem> rows = LibItem::parseList(reply.toString());
        // An unchanged queue isn't written again, so repeated refreshes leave the model alone.
        if (rows != lib->queue())
            lib->setQueue(rows);
    });
}

void WebLibrary::refreshPlaylists()
{
    QPointer<QObject> page = m_page.lifetime();
    QPointer<LibraryModel> lib = &m_model.lib();
    const LibItem liked = likedEntry(m_kind);
    const QString script = m_kind == SourceKind::spotify ? LibraryScripts::spotifyPlaylists()
                                                         : LibraryScripts::youtubePlaylists();
    m_page.evaluate(script, [page, lib, liked](const QVariant& reply) {
        if (!page || !lib)
            return;
        QList<LibItem> rows = rowsOf(reply);
        // The page may list the liked collection as well; dropping the row with that key first
        // leaves it in the list once, at the top. A reply that isn't text still yields this one
        // entry.
        rows.removeIf([&](const LibItem& row) { return row.key == liked.key; });
        rows.prepend(liked);
        lib->setPlaylists(rows);
    });
}

void WebLibrary::openPlaylist(const LibItem& playlist)
{
    if (!LibItem::safeKey(playlist.key))
        return;
    LibraryModel& lib = m_model.lib();
    // The model is switched before the request goes out: the old tracks must not show under the
    // new playlist, and stillOpen() needs the new key in place when the reply comes.
    lib.setOpenPlaylist(playlist);
    lib.setPlaylistTracks({});
    lib.setPlaylistLoading(true);
    lib.setPlaylistError(false);

    QPointer<LibraryModel> guard = &lib;
    const QString key = playlist.key;
    // A reply for a playlist the user has since closed or replaced is dropped.
    auto stillOpen = [guard, key] {
        // Keys are compared, not requests, so a playlist that was closed and opened again also
        // accepts the reply to its first request.
        return guard && guard->openPlaylist() && guard->openPlaylist()->key == key;
    };
    if (m_kind == SourceKind::spotify) {
        spotifyList(spotifyPath(key), [guard, stillOpen](const QList<LibItem>& rows) {
            if (!stillOpen())
                return;
            guard->setPlaylistLoading(false);
            guard->setPlaylistTracks(rows);
            // spotifyList() reports a failed call as an empty list, so an empty result has to
            // count as an error here.
            guard->setPlaylistError(rows.isEmpty());
        });
        return;
    }
    m_page.callAsync(LibraryScripts::youtubeBrowse(), {{QStringLiteral("id"), key}},
                     [guard, stillOpen](const std::optional<QVariant>& reply) {
                         if (!stillOpen())
                             return;
                         guard->setPlaylistLoading(false);
                         // Unlike the Spotify branch, this one can tell a failed call from a
                         // playlist without tracks: only the missing reply sets the error.
                         if (!reply) {
                             guard->setPlaylistError(true);
                             return;
                         }
                         guard->setPlaylistTracks(rowsOf(*reply));
                     });
}

void WebLibrary::playTrack(const LibItem& track, const LibItem& playlist)
{
    if (!LibItem::safeKey(playlist.key))
        return;
    if (m_kind == SourceKind::spotify) {
        spotifyPlay(spotifyPath(playlist.key), track.key);
        return;
    }
    // The Spotify branch leaves this check to spotifyPlay(); here the key goes straight into an
    // address.
    if (!LibItem::safeKey(track.key))
        return;
    m_page.open(youtubeAddress(QStringLiteral("watch?v=%1&list=%2").arg(track.key, playlist.key)),
                true);
}

void WebLibrary::search(const QString& query)
{
    // A query of blanks alone returns before the model is touched, so the earlier results stay.
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return;
    if (m_kind == SourceKind::yandex) {
        yandexSearch(trimmed);
        return;
    }
    LibraryModel& lib = m_model.lib();
    lib.setSearching(true);
    lib.setSearchError(false);
    QPointer<LibraryModel> guard = &lib;

    if (m_kind == SourceKind::spotify) {
        spotifyList(spotifySearchPath(trimmed), [guard](const QList<LibItem>& rows) {
            if (!guard)
                return;
            guard->setSearching(false);
            guard->setResults(rows);
            guard->setSearchError(rows.isEmpty());
        });
        return;
    }
    QPointer<QObject> page = m_page.lifetime();
    // The query travels as an argument, never as part of the script text.
    m_page.callAsync(LibraryScripts::youtubeSearch(), {{QStringLiteral("q"), trimmed}},
                     [page, guard](const std::optional<QVariant>& reply) {
                         if (!page || !guard)
                             return;
                         guard->setSearching(false);
                         if (!reply) {
                             guard->setResults({});
                             guard->setSearchError(true);
                             return;
                         }
                         guard->setResults(LibItem::songsFirst(rowsOf(*reply)));
                     });
}

void WebLibrary::play(Tab tab, const LibItem& item)
{
    if (m_kind == SourceKind::yandex) {
        // The key joins an album and a track number: "123_456" opens album/123/track/456. Any
        // other number of pieces, or a piece that isn't numeric, plays nothing.
        const QStringList pieces = item.key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
        if (pieces.size() != 2 || !allNumeric(pieces[0]) || !allNumeric(pieces[1]))
            return;
        m_page.open(ServiceHosts::home(SourceKind::yandex)
                        .resolved(QUrl(QStringLiteral("album/%1/track/%2").arg(pieces[0], pieces[1]))),
                    true);
        return;
    }
    if (m_kind == SourceKind::spotify) {
        switch (tab) {
        case Tab::queue:
            spotifyPlay(QStringLiteral("/queue"), item.key);
            break;
        case Tab::playlists:
            // spotifyPlay() checks only the track key, so a key that becomes part of the path must
            // be checked before the call.
            if (LibItem::safeKey(item.key))
                spotifyPlay(spotifyPath(item.key), std::nullopt);
            break;
        case Tab::search:
            // The search results are the page that is shown.
            spotifyPlay(std::nullopt, item.key);
            break;
        }
        return;
    }
    switch (tab) {
    case Tab::queue: {
        QPointer<QObject> page = m_page.lifetime();
        QPointer<WebLibrary> self = this;
        // The row is clicked by its position, not its key, so the index has to match the page's
        // present queue. The answer is ignored; the delayed refresh shows what came of the click.
        m_page.evaluate(LibraryScripts::youtubeQueueClick(item.index), [page, self](const QVariant&) {
            if (page && self)
                self->later(queueClickRefreshMs, [](WebLibrary& library) { library.refreshQueue(); });
        });
        break;
    }
    case Tab::playlists:
        if (LibItem::safeKey(item.key))
            m_page.open(youtubeAddress(QStringLiteral("watch?list=") + item.key), true);
        break;
    case Tab::search:
        if (LibItem::safeKey(item.key))
            m_page.open(youtubeAddress(QStringLiteral("watch?v=") + item.key), true);
        break;
    }
}

// Shared by the queue, playlist and search lists. The callback runs for a failed reply too, with
// an empty list, and also after the page is gone, so each caller has to guard what it writes to.
void WebLibrary::spotifyList(const QString& path, std::function<void(const QList<LibItem>&)> into)
{
    QPointer<QObject> page = m_page.lifetime();
    QPointer<PlayerModel> player = &m_model;
    m_page.callAsync(LibraryScripts::spotifyList(), {{QStringLiteral("path"), path}},
                     [page, player, into](const std::optional<QVariant>& reply) {
                         QList<LibItem> rows = reply ? rowsOf(*reply) : QList<LibItem>();
                         // The published title decides the current row, not the page's markup.
                         const QString playing = page && player ? player->track().title : QString();
                         // Only titles are compared, so two rows with the title of the playing
                         // track are both marked. With no title known, no row is.
                         for (LibItem& row : rows)
                             row.current = !playing.isEmpty() && row.title == playing;
                         into(rows);
                     });
}

void WebLibrary::spotifyPlay(const std::optional<QString>& path, const std::optional<QString>& track)
{
    if (track && !LibItem::safeKey(*track))
        return;
    // Both names are present even without a value, with a null in its place, because the script
    // body expects both arguments.
    const QVariantMap arguments{
        {QStringLiteral("path"), path ? QVariant(*path) : QVariant::fromValue(nullptr)},
        {QStringLiteral("track"), track ? QVariant(*track) : QVariant::fromValue(nullptr)},
    };
    QPointer<QObject> page = m_page.lifetime();
    QPointer<WebLibrary> self = this;
    m_page.callAsync(LibraryScripts::spotifyPlay(), arguments,
                     [page, self](const std::optional<QVariant>&) {
                         if (!page || !self)
                             return;
                         self->later(spotifyPlayRefreshMs, [](WebLibrary& library) {
                             // Whether the queue is on screen is asked after the wait, not when
                             // playback starts, so switching to another tab in between saves the
                             // request.
                             const LibraryModel& lib = library.m_model.lib();
                             if (lib.shown() && lib.tab() == Tab::queue)
                                 library.refreshQueue();
                         });
                     });
}

// Only the first underscore separates the type from the identifier, which may contain more of
// them: "playlist_ab_c" gives "/playlist/ab_c". A key without one becomes a single path segment.
QString WebLibrary::spotifyPath(const QString& key)
{
    const qsizetype cut = key.indexOf(QLatin1Char('_'));
    if (cut < 0)
        return QLatin1Char('/') + key;
    return QLatin1Char('/') + key.left(cut) + QLatin1Char('/') + key.mid(cut + 1);
}

// Letters, marks and numbers of any script stay readable, and everything else becomes
// percent-encoded UTF-8, including the four signs - . _ ~ that the encoder would leave alone.
// "AC/DC-7" gives "/search/AC%2FDC%2D7/tracks"; a bare slash would add a path segment. Going by
// code points keeps a character made of two UTF-16 units whole.
QString WebLibrary::spotifySearchPath(const QString& query)
{
    QString encoded;
    for (const char32_t c : query.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            encoded += QString::fromUcs4(&c, 1);
            break;
        default:
            // ASCII punctuation is otherwise left alone by the standard encoding.
            encoded += QString::fromLatin1(QString::fromUcs4(&c, 1).toUtf8().toPercentEncoding({}, "-._~"));
        }
    }
    return QStringLiteral("/search/") + encoded + QStringLiteral("/tracks");
}

void WebLibrary::setNetwork(QNetworkAccessManager* network)
{
    m_network = network;
}

// Without a manager from setNetwork(), one is created on first use as a child of this object and
// is destroyed with it.
QNetworkAccessManager& WebLibrary::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

// The action gets the library as an argument and shouldn't capture it, because the object may be
// destroyed during the wait, in which case the action is skipped.
void WebLibrary::later(int ms, std::function<void(WebLibrary&)> action)
{
    QObject* page = m_page.lifetime();
    if (!page)
        return;
    QPointer<WebLibrary> self = this;
    // The page is the timer's context, so a page that is gone cancels it.
    QTimer::singleShot(ms, page, [self, action] {
        if (self)
            action(*self);
    });
}
