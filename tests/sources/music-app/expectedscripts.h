/*
 * Holds the reference texts that the fake Music app compares with what the source sends, character
 * by character. Fixed queries are matched as they stand, while templates are first filled in
 * through with(), and one-line commands are built by tell(). Any change in spacing or wording on
 * either side therefore shows up as a text the fake does not understand.
 */
#pragma once

#include <QString>

// The texts the Music app is sent, written out in full, independent of the
// code that builds them. Placeholders: @KEY@, @TRACK@, @QUERY@ (already quoted).
namespace Expected {

// Replies with nine tab-separated fields, the fourth left empty. Duration and position are read
// inside try blocks, so a track that lacks one reports 0 and not an error; both are sent as whole
// milliseconds, for example 395.5 s as 395500.
inline const QString stateQuery = QStringLiteral(
    "tell application \"Music\"\n"
    "    set pstate to (player state as text)\n"
    "    if pstate is \"stopped\" then return \"STOPPED\"\n"
    "    set t to current track\n"
    "    set d to 0\n"
    "    try\n"
    "        set d to duration of t\n"
    "    end try\n"
    "    set p to 0\n"
    "    try\n"
    "        set p to player position\n"
    "    end try\n"
    "    return (name of t) & tab & (artist of t) & tab & (album of t) & tab & \"\" & tab & "
    "((d * 1000) as integer as text) & tab & ((p * 1000) as integer as text) & tab & pstate & tab & "
    "(sound volume as text) & tab & (persistent ID of t)\n"
    "end tell");

// Fetches names, artists and IDs as three parallel lists and joins them by index, one track per
// line, up to 600. A stopped player gives an empty text, not an error.
inline const QString queueQuery = QStringLiteral(
    "tell application \"Music\"\n"
    "    if player state is stopped then return \"\"\n"
    "    set cp to current playlist\n"
    "    set nms to name of tracks of cp\n"
    "    set arts to artist of tracks of cp\n"
    "    set ids to persistent ID of tracks of cp\n"
    "    set txt to \"\"\n"
    "    repeat with i from 1 to (count of nms)\n"
    "        if i > 600 then exit repeat\n"
    "        set txt to txt & (item i of nms) & tab & (item i of arts) & tab & (item i of ids) & linefeed\n"
    "    end repeat\n"
    "    return txt\n"
    "end tell");

// The same filter is used for both lists, so item i of each belongs to the same playlist. There is
// no row limit here.
inline const QString playlistsQuery = QStringLiteral(
    "tell application \"Music\"\n"
    "    set nms to name of (user playlists whose special kind is none)\n"
    "    set ids to persistent ID of (user playlists whose special kind is none)\n"
    "    set txt to \"\"\n"
    "    repeat with i from 1 to (count of nms)\n"
    "        set txt to txt & (item i of nms) & tab & (item i of ids) & linefeed\n"
    "    end repeat\n"
    "    return txt\n"
    "end tell");

// The quotes around the key belong to the template, so the value put in must be the bare key.
inline const QString playlistQuery = QStringLiteral(
    "tell application \"Music\"\n"
    "    set p to (first user playlist whose persistent ID is \"@KEY@\")\n"
    "    set nms to name of tracks of p\n"
    "    set arts to artist of tracks of p\n"
    "    set ids to persistent ID of tracks of p\n"
    "    set txt to \"\"\n"
    "    repeat with i from 1 to (count of nms)\n"
    "        if i > 600 then exit repeat\n"
    "        set txt to txt & (item i of nms) & tab & (item i of arts) & tab & (item i of ids) & linefeed\n"
    "    end repeat\n"
    "    return txt\n"
    "end tell");

// The query stands without quotes because the value put in brings its own. The counter rises
// before the test, so the loop leaves at item 41 and 40 lines are returned.
inline const QString searchQuery = QStringLiteral(
    "tell application \"Music\"\n"
    "    set r to (search library playlist 1 for @QUERY@ only songs)\n"
    "    set txt to \"\"\n"
    "    set n to 0\n"
    "    repeat with t in r\n"
    "        set n to n + 1\n"
    "        if n > 40 then exit repeat\n"
    "        set txt to txt & (name of t) & tab & (artist of t) & tab & (persistent ID of t) & linefeed\n"
    "    end repeat\n"
    "    return txt\n"
    "end tell");

inline const QString playTrackScript = QStringLiteral(
    "tell application \"Music\"\n"
    "    set p to (first user playlist whose persistent ID is \"@KEY@\")\n"
    "    play (first track of p whose persistent ID is \"@TRACK@\")\n"
    "end tell");

// An empty command gives just the prefix, which the fake uses to recognise one-line commands.
inline QString tell(const QString& command)
{
    return QStringLiteral("tell application \"Music\" to ") + command;
}

// Works on its own copy and replaces each occurrence, so the shared templates stay intact and
// calls can be nested to fill two placeholders.
inline QString with(QString text, const QString& placeholder, const QString& value)
{
    return text.replace(placeholder, value);
}

} // namespace Expected
