/*
 * Loads the probes' page scripts from resources by file name. Most are returned as they are; the
 * playlist search is joined behind the library helpers, and the search navigation is wrapped into
 * a call.
 */
#include "devmodes/probescripts.h"

#include "sources/web/library/libraryscripts.h"
#include "sources/web/scriptresource.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ProbeScripts {
namespace {
QString script(const char* name)
{
    return scriptResource(QStringLiteral(":/devmodes/probescripts/") + QLatin1String(name));
}
} // namespace

QString mute() { return script("mute.js"); }
QString videoCheck() { return script("videocheck.js"); }
QString playlistSearch() { return LibraryScripts::youtubeHelpers() + QLatin1Char('\n') + script("playlistsearch.js"); }
QString siteCheck() { return script("sitecheck.js"); }
QString netRecorder() { return script("netrecorder.js"); }
QString netSummary() { return script("netsummary.js"); }

QString searchNavigation(const QString& text)
{
    // The text goes in as JSON data, never as script source.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // apply() spreads the array into arguments: for neon the source ends in .apply(null,
    // ["neon"]), and the function receives one string.
    return QLatin1Char('(') + script("searchnav.js") + QStringLiteral(").apply(null, ")
        + QString::fromUtf8(json) + QLatin1Char(')');
}

} // namespace ProbeScripts
