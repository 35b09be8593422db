// The library operations of the Music-app source.
#include "sources/music-app/appscriptsource.h"

#include "player/playermodel.h"
#include "sources/music-app/musicscripts.h"

namespace {

constexpr int playRepollDelay = 300;

QStringList nonEmptyLines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Rows keep their position among the non-empty lines, so skipped lines leave gaps.
template <class MakeRow>
QList<LibItem> rowsOf(const QString& text, MakeRow makeRow)
{
    // makeRow may return nothing to drop a line; the index is taken from the line's position, not
    // from the number of rows kept.
    QList<LibItem> rows;
    const QStringList lines = nonEmptyLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (std::optional<LibItem> row = makeRow(int(i), tabFields(lines[i])))
            rows << *row;
    return rows;
}

} // namespace

// A line needs at least three tab-separated fields and a non-empty first one; fields past the
// third are ignored.
QList<LibItem> AppScriptSource::trackLines(const QString& text)
{
    return rowsOf(text, [](int index, const QStringList& f) -> std::optional<LibItem> {
        if (f.size() < 3 || f[0].isEmpty())
            return std::nullopt;
        return LibItem{index, f[0], f[1], QString(), false, f[2]};
    });
}

// Two fields are enough here, and unlike trackLines() an empty first field is kept.
QList<LibItem> AppScriptSource::playlistLines(const QString& text)
{
    return rowsOf(text, [](int index, const QStringList& f) -> std::optional<LibItem> {
        if (f.size() < 2)
            return std::nullopt;
        return LibItem{index, f[0], QString(), QString(), false, f[1]};
    });
}

// Accepts 1 to 32 ASCII hex digits in either case, so a key that passes brings no quotes, spaces
// or line breaks into the script built from it.
bool AppScriptSource::hexID(const QString& key)
{
    if (key.isEmpty() || key.size() > 32)
        return false;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

void AppScriptSource::refreshQueue()
{
    LibraryModel& lib = m_model.lib();
    if (!appRunning()) {
        lib.setQueue({});
        return;
    }
    const QString playing = m_model.track().videoId;
    // A failed query is treated as empty text, so it empties the queue instead of keeping the old
    // rows.
    QList<LibItem> rows = trackLines(m_bridge.text(MusicScripts::queueQuery(m_app)).value_or(QString()));
    for (LibItem& row : rows)
        row.current = row.key == playing;
    // Compared after the current row is marked, and set only on a difference, so an unchanged
    // queue is not handed to the model again.
    if (rows != lib.queue())
        lib.setQueue(rows);
}

void AppScriptSource::refreshPlaylists()
{
    LibraryModel& lib = m_model.lib();
    if (!appRunning()) {
        lib.setPlaylists({});
        return;
    }
    lib.setPlaylists(playlistLines(m_bridge.text(MusicScripts::playlistsQuery(m_app)).value_or(QString())));
}

void AppScriptSource::openPlaylist(const LibItem& playlist)
{
    LibraryModel& lib = m_model.lib();
    lib.setOpenPlaylist(playlist);
    // Cleared before the query, so the previous playlist's tracks and error do not stay under the
    // new one.
    lib.setPlaylistTracks({});
    lib.setPlaylistError(false);
    // Both cases end in the error state before loading is switched on, so no loading flag is left
    // set.
    if (!appRunning() || !hexID(playlist.key)) {
        lib.setPlaylistError(true);
        return;
    }
    lib.setPlaylistLoading(true);
    const std::optional<QString> reply = m_bridge.text(MusicScripts::playlistQuery(m_app, playlist.key));
    if (reply)
        lib.setPlaylistTracks(trackLines(*reply));
    lib.setPlaylistLoading(false);
    // Only a missing reply is an error; an empty one is a playlist without tracks.
    if (!reply)
        lib.setPlaylistError(true);
}

void AppScriptSource::search(const QString& query)
{
    const QString trimmed = query.trimmed();
    // A blank query returns before touching the model, so earlier results stay.
    if (trimmed.isEmpty())
        return;
    LibraryModel& lib = m_model.lib();
    if (!appRunning()) {
        lib.setSearchError(true);
        return;
    }
    lib.setSearching(true);
    const std::optional<QString> reply = m_bridge.text(MusicScripts::searchQuery(m_app, trimmed));
    lib.setSearching(false);
    lib.setSearchError(!reply);
    // A failed search clears the old results, whereas the early return for an app that is not
    // running leaves them in place.
    lib.setResults(reply ? trackLines(*reply) : QList<LibItem>());
}

void AppScriptSource::play(LibraryModel::Tab tab, const LibItem& item)
{
    // The key is checked for every tab, and a rejected one neither runs a command nor schedules a
    // poll.
    if (!hexID(item.key))
        return;
    runCommand(MusicScripts::playCommand(tab, item.key));
    pollAfter(playRepollDelay);
}

void AppScriptSource::playTrack(const LibItem& track, const LibItem& playlist)
{
    // Both keys go into the script, so both must pass.
    if (!hexID(track.key) || !hexID(playlist.key))
        return;
    m_bridge.exec(MusicScripts::playTrackScript(m_app, track.key, playlist.key));
    pollAfter(playRepollDelay);
}
