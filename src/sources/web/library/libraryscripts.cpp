/*
 * Loads the page scripts from resources and puts them into the form in which they are run. Async
 * bodies get their helper functions placed in front, and the queue click is wrapped into a call
 * with its index.
 */
#include "sources/web/library/libraryscripts.h"

#include "sources/web/scriptresource.h"

namespace {

QString script(const QString& name)
{
    return scriptResource(QStringLiteral(":/web/library/") + name);
}

QString joined(const char* helpers, const char* tail)
{
    // The newline keeps a line comment at the end of the helpers from swallowing the start of the
    // tail.
    return script(QLatin1String(helpers)) + QLatin1Char('\n') + script(QLatin1String(tail));
}

} // namespace

namespace LibraryScripts {

QString youtubeQueue() { return script(QStringLiteral("queue.js")); }
QString youtubePlaylists() { return script(QStringLiteral("playlists.js")); }
QString spotifyPlaylists() { return script(QStringLiteral("spotifyplaylists.js")); }

QString youtubeQueueClick(int index)
{
    // The stored text must be a function expression; index 3 turns it into (text)(3).
    return QLatin1Char('(') + script(QStringLiteral("queueclick.js")) + QStringLiteral(")(")
        + QString::number(index) + QLatin1Char(')');
}

QString youtubeHelpers() { return script(QStringLiteral("helpers.js")); }
QString youtubeSearch() { return joined("helpers.js", "search.js"); }
QString youtubeBrowse() { return joined("helpers.js", "browse.js"); }
QString spotifyList() { return joined("spotifyhelpers.js", "spotifylist.js"); }
QString spotifyPlay() { return joined("spotifyhelpers.js", "spotifyplay.js"); }

} // namespace LibraryScripts
