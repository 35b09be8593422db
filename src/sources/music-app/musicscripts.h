#pragma once

#include "library/model/librarymodel.h"

#include <QString>
#include <QStringList>

struct Command;

// Every script text sent to the Music app, built anew on each use.
// Values reach a text only as numbers written here, as keys that passed
// the hexadecimal-key rule, or through appleScriptString.
namespace MusicScripts {

// "tell application "<app>" to <command>"
QString oneLine(const QString& app, const QString& command);
// The statements one per line, each indented by four blanks, between the
// tell line and "end tell"; nested statements carry their own extra indent.
QString block(const QString& app, const QStringList& statements);

// Answers "STOPPED" or nine tab-separated fields.
QString stateQuery(const QString& app);
QString getTrackProperty(const QString& property); // a one-line command
QString artworkQuery();                            // a one-line command
// The command for a player command; `likeProperty` names the like flag.
QString commandText(const Command& command, const QString& likeProperty);

QString queueQuery(const QString& app);
QString playlistsQuery(const QString& app);
QString playlistQuery(const QString& app, const QString& playlistKey);
QString searchQuery(const QString& app, const QString& query);
// A one-line command playing the row of the tab.
QString playCommand(LibraryModel::Tab tab, const QString& key);
QString playTrackScript(const QString& app, const QString& trackKey, const QString& playlistKey);

} // namespace MusicScripts
