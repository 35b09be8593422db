#pragma once

#include <QString>

// The library page scripts, compiled in as resources. Each text is kept apart
// and the async bodies are joined here, at call time.
namespace LibraryScripts {
// Expressions that answer a library-row reply.
QString youtubeQueue();
QString youtubePlaylists();
QString spotifyPlaylists();
// The queue click applied to one row index; answers "ok" or "none".
QString youtubeQueueClick(int index);
// YouTube Music's in-page interface functions that the async bodies start with.
QString youtubeHelpers();
// Async bodies: argument "q", argument "id".
QString youtubeSearch();
QString youtubeBrowse();
// Async bodies: argument "path"; arguments "path" and "track".
QString spotifyList();
QString spotifyPlay();
} // namespace LibraryScripts
