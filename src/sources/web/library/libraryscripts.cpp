#include "sources/web/library/libraryscripts.h"

#include <QFile>
#include <QHash>

namespace {

QString script(const QString& name)
{
    static QHash<QString, QString> cache;
    auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QFile file(QStringLiteral(":/web/library/") + name);
    // The scripts are compiled in; a missing one is a build fault.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("library script %s is missing", qPrintable(name));
    const QString text = QString::fromUtf8(file.readAll());
    cache.insert(name, text);
    return text;
}

QString joined(const char* helpers, const char* tail)
{
    return script(QLatin1String(helpers)) + QLatin1Char('\n') + script(QLatin1String(tail));
}

} // namespace

namespace LibraryScripts {

QString youtubeQueue() { return script(QStringLiteral("queue.js")); }
QString youtubePlaylists() { return script(QStringLiteral("playlists.js")); }
QString spotifyPlaylists() { return script(QStringLiteral("spotifyplaylists.js")); }

QString youtubeQueueClick(int index)
{
    return QLatin1Char('(') + script(QStringLiteral("queueclick.js")) + QStringLiteral(")(")
        + QString::number(index) + QLatin1Char(')');
}

QString youtubeSearch() { return joined("helpers.js", "search.js"); }
QString youtubeBrowse() { return joined("helpers.js", "browse.js"); }
QString spotifyList() { return joined("spotifyhelpers.js", "spotifylist.js"); }
QString spotifyPlay() { return joined("spotifyhelpers.js", "spotifyplay.js"); }

} // namespace LibraryScripts
