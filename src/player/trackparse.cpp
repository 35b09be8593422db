/*
 * Turns a page's JSON state into a Track. The small readers check each value's type, so a missing
 * or mistyped field falls back on its own instead of failing the whole reply. parse() rejects only
 * text that is not a JSON object, and passes the cover address through bigArtwork().
 */
#include "player/track.h"

#include "player/servicehosts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {
QString text(const QJsonObject& object, const char* key)
{
    // A missing key yields an undefined value, which is not a string, and so ends as an empty
    // text.
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

std::optional<double> number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
}

std::optional<bool> flag(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}
} // namespace

std::optional<Track> Track::parse(const QString& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();

    Track track;
    track.title = text(o, "title").trimmed();
    track.artist = text(o, "artist").trimmed();
    track.album = text(o, "album").trimmed();
    track.artURL = bigArtwork(text(o, "art"));
    track.playing = flag(o, "playing").value_or(false);
    // A missing, zero or negative time leaves the default of 0.
    if (const auto time = number(o, "time"); time && *time > 0)
        track.time = *time;
    if (const auto duration = number(o, "dur"); duration && std::isfinite(*duration) && *duration > 0)
        track.duration = *duration;
    track.loggedIn = flag(o, "logged");
    track.liked = text(o, "like") == QLatin1String("LIKE");
    // A missing volume keeps the default of 100; otherwise 150 becomes 100 and -5 becomes 0.
    if (const auto volume = number(o, "vol"))
        track.volume = *volume > 0 ? std::min(*volume, 100.0) : 0.0;
    track.ad = flag(o, "ad").value_or(false);
    track.videoId = text(o, "vid");
    return track;
}

QString Track::bigArtwork(const QString& url)
{
    if (!url.startsWith(QLatin1String("https://")))
        return QString();
    if (!url.contains(ServiceHosts::youtubeImageHost))
        return url;
    static const QRegularExpression size(QStringLiteral("=w\\d+-h\\d+"));
    QString big = url;
    const QRegularExpressionMatch match = size.match(big);
    // Only the size part changes, so "=w60-h60-rj" becomes "=w544-h544-rj"; an address without one
    // is returned as it came.
    if (match.hasMatch())
        big.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("=w544-h544"));
    return big;
}
