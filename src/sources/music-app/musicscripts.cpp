/*
 * Builds the script texts for the Music app out of fixed statements and a few inserted values;
 * nothing is run here. Bare commands are meant to be wrapped by oneLine(), while the queries come
 * back as complete tell blocks from block(). The list queries answer one row per line with
 * tab-separated fields, so the order in which a script joins its fields is a contract with the
 * code that reads the reply. Keys are put between quotes without escaping and must be checked
 * before they get here; the search text is escaped by appleScriptString().
 */
#include "sources/music-app/musicscripts.h"

#include "player/command.h"
#include "sources/music-app/scriptbridge.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace MusicScripts {

namespace {

const QString indent = QStringLiteral("    ");

QString quotedKey(const QString& key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

// Binds the playlist to the script variable p, which the statements that follow refer to by that
// name. A key that matches no playlist makes the script raise an error.
QString firstPlaylistWithKey(const QString& key)
{
    return QStringLiteral("set p to (first user playlist whose persistent ID is ") + quotedKey(key)
           + QLatin1Char(')');
}

// Reads each property of all tracks as one list, then writes at most 600 lines.
QStringList trackListStatements(const QString& container)
{
    // Asking for a property of all tracks takes one request to the app, where a loop over tracks
    // would send one per field and row. The three lists are paired by position, so they must come
    // from the same container. With 700 tracks each list holds 700 items, and the loop leaves at i
    // = 601 with 600 lines written.
    return {
        QStringLiteral("set nms to name of tracks of ") + container,
        QStringLiteral("set arts to artist of tracks of ") + container,
        QStringLiteral("set ids to persistent ID of tracks of ") + container,
        QStringLiteral("set txt to \"\""),
        QStringLiteral("repeat with i from 1 to (count of nms)"),
        indent + QStringLiteral("if i > 600 then exit repeat"),
        indent + QStringLiteral("set txt to txt & (item i of nms) & tab & (item i of arts) & tab & (item i of ids) & linefeed"),
        QStringLiteral("end repeat"),
        QStringLiteral("return txt"),
    };
}

QString seekPosition(double seconds)
{
    // "inf" would make the script fail silently: an unusable position seeks to the start.
    const double t = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    // Exactly C's "%.2f" in the C locale: the exact binary value rounds (10.125 gives "10.12", where
    // Qt's asprintf rounds ties away from zero), and the point is a period whatever the user's locale.
    char text[400];
    // The largest finite double has 309 digits before the point, so with the point and two
    // decimals at most 312 characters are needed and the buffer can't run out. to_chars writes no
    // terminator, which is why the length is passed on.
    const auto end = std::to_chars(text, text + sizeof text, t, std::chars_format::fixed, 2).ptr;
    return QString::fromLatin1(text, end - text);
}

QString wholeVolume(double level)
{
    // A not-a-number compares false with both bounds, so clamp would let it through, and
    // converting it to int is undefined; it becomes 0 first. Infinities end at 0 or 100, and the
    // fraction is dropped, not rounded: 49.9 gives "49".
    const double v = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 100.0);
    return QString::number(int(std::trunc(v)));
}

} // namespace

// This form has no "end tell", so the command must be a single statement; a second line would fall
// outside the tell.
QString oneLine(const QString& app, const QString& command)
{
    return QStringLiteral("tell application \"") + app + QStringLiteral("\" to ") + command;
}

QString block(const QString& app, const QStringList& statements)
{
    QStringList lines{QStringLiteral("tell application \"") + app + QLatin1Char('"')};
    for (const QString& statement : statements)
        lines << indent + statement;
    lines << QStringLiteral("end tell");
    return lines.join(QLatin1Char('\n'));
}

QString stateQuery(const QString& app)
{
    // stateTrack() reads these fields by position, so both must change together; the fourth is an
    // empty placeholder for the artwork address. Duration and position start at 0 and are read
    // inside try, so an item lacking either still gives a full reply. They travel as whole
    // milliseconds, 215.5 seconds as 215500, because a fraction would be written with the decimal
    // separator of the user's locale.
    return block(app, {
        QStringLiteral("set pstate to (player state as text)"),
        QStringLiteral("if pstate is \"stopped\" then return \"STOPPED\""),
        QStringLiteral("set t to current track"),
        QStringLiteral("set d to 0"),
        QStringLiteral("try"),
        indent + QStringLiteral("set d to duration of t"),
        QStringLiteral("end try"),
        QStringLiteral("set p to 0"),
        QStringLiteral("try"),
        indent + QStringLiteral("set p to player position"),
        QStringLiteral("end try"),
        QStringLiteral("return (name of t) & tab & (artist of t) & tab & (album of t) & tab & \"\" & tab & "
                       "((d * 1000) as integer as text) & tab & ((p * 1000) as integer as text) & tab & "
                       "pstate & tab & (sound volume as text) & tab & (persistent ID of t)"),
    });
}

QString getTrackProperty(const QString& property)
{
    return QStringLiteral("get ") + property + QStringLiteral(" of current track");
}

QString artworkQuery()
{
    // Raises an error for a track without artwork, which ScriptBridge::exec() turns into no reply.
    return QStringLiteral("get raw data of artwork 1 of current track");
}

QString commandText(const Command& command, const QString& likeProperty)
{
    switch (command.kind) {
    case Command::Kind::seek: return QStringLiteral("set player position to ") + seekPosition(command.value);
    case Command::Kind::volume: return QStringLiteral("set sound volume to ") + wholeVolume(command.value);
    case Command::Kind::toggle: return QStringLiteral("playpause");
    case Command::Kind::next: return QStringLiteral("next track");
    case Command::Kind::previous: return QStringLiteral("previous track");
    // The app negates its own current value, so the toggle doesn't depend on a liked state read by
    // an earlier poll.
    case Command::Kind::like:
        return QStringLiteral("set ") + likeProperty + QStringLiteral(" of current track to not (")
               + likeProperty + QStringLiteral(" of current track)");
    }
    return {};
}

QString queueQuery(const QString& app)
{
    // Stopped answers an empty text, which reads as an empty list and not as a failure. The
    // variable cp must be set before the shared statements, which read the tracks of cp.
    return block(app, QStringList{QStringLiteral("if player state is stopped then return \"\""),
                                  QStringLiteral("set cp to current playlist")}
                          + trackListStatements(QStringLiteral("cp")));
}

QString playlistsQuery(const QString& app)
{
    return block(app, {
        QStringLiteral("set nms to name of (user playlists whose special kind is none)"),
        QStringLiteral("set ids to persistent ID of (user playlists whose special kind is none)"),
        QStringLiteral("set txt to \"\""),
        QStringLiteral("repeat with i from 1 to (count of nms)"),
        indent + QStringLiteral("set txt to txt & (item i of nms) & tab & (item i of ids) & linefeed"),
        QStringLiteral("end repeat"),
        QStringLiteral("return txt"),
    });
}

QString playlistQuery(const QString& app, const QString& playlistKey)
{
    return block(app, QStringList{firstPlaylistWithKey(playlistKey)} + trackListStatements(QStringLiteral("p")));
}

QString searchQuery(const QString& app, const QString& query)
{
    // The matches are separate track references, so each field of each row costs a request, and
    // the loop is kept short. The counter rises before the test: at the 41st match n is 41 and the
    // loop ends with 40 lines written.
    return block(app, {
        QStringLiteral("set r to (search library playlist 1 for ") + appleScriptString(query)
            + QStringLiteral(" only songs)"),
        QStringLiteral("set txt to \"\""),
        QStringLiteral("set n to 0"),
        QStringLiteral("repeat with t in r"),
        indent + QStringLiteral("set n to n + 1"),
        indent + QStringLiteral("if n > 40 then exit repeat"),
        indent + QStringLiteral("set txt to txt & (name of t) & tab & (artist of t) & tab & (persistent ID of t) & linefeed"),
        QStringLiteral("end repeat"),
        QStringLiteral("return txt"),
    });
}

// The key names a playlist on the playlists tab and a track on the other two, looked up in the
// current playlist for the queue and in the whole library for search.
QString playCommand(LibraryModel::Tab tab, const QString& key)
{
    switch (tab) {
    case LibraryModel::Tab::queue:
        return QStringLiteral("play (first track of current playlist whose persistent ID is ") + quotedKey(key)
               + QLatin1Char(')');
    case LibraryModel::Tab::playlists:
        return QStringLiteral("play (first user playlist whose persistent ID is ") + quotedKey(key)
               + QLatin1Char(')');
    case LibraryModel::Tab::search:
        return QStringLiteral("play (first track of library playlist 1 whose persistent ID is ") + quotedKey(key)
               + QLatin1Char(')');
    }
    return {};
}

// The track is looked up inside p and not in the library, so a track that isn't in that playlist
// raises an error instead of playing from elsewhere.
QString playTrackScript(const QString& app, const QString& trackKey, const QString& playlistKey)
{
    return block(app, {
        firstPlaylistWithKey(playlistKey),
        QStringLiteral("play (first track of p whose persistent ID is ") + quotedKey(trackKey) + QLatin1Char(')'),
    });
}

} // namespace MusicScripts
