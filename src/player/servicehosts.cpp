#include "player/servicehosts.h"

#include <QRegularExpression>

namespace ServiceHosts {

QUrl home(SourceKind kind)
{
    switch (kind) {
    case SourceKind::spotify:
        return QUrl(QStringLiteral("https://open.spotify.com/"));
    case SourceKind::yandex:
        return QUrl(QStringLiteral("https://music.yandex.ru/"));
    case SourceKind::youtube:
    case SourceKind::apple:
        break;
    }
    return QUrl(QStringLiteral("https://music.youtube.com/"));
}

QUrl liked()
{
    return home(SourceKind::youtube).resolved(QUrl(QStringLiteral("watch?list=LM")));
}

const QStringList& ownDomains()
{
    static const QStringList domains{
        // YouTube Music's family: video site, main site, static files, user
        // content images, avatars, thumbnails, video streams, cookie-less embeds.
        QStringLiteral("youtube.com"),
        QStringLiteral("google.com"),
        QStringLiteral("gstatic.com"),
        QString(youtubeImageHost),
        QStringLiteral("ggpht.com"),
        QStringLiteral("ytimg.com"),
        QStringLiteral("googlevideo.com"),
        QStringLiteral("youtube-nocookie.com"),
        // Yandex Music's family: four national sites, the service network,
        // static files and the short domain.
        QStringLiteral("yandex.ru"),
        QStringLiteral("yandex.com"),
        QStringLiteral("yandex.by"),
        QStringLiteral("yandex.kz"),
        QStringLiteral("yandex.net"),
        QStringLiteral("yastatic.net"),
        QStringLiteral("ya.ru"),
        // Spotify: the site, its two content networks and its service domain.
        QStringLiteral("spotify.com"),
        QStringLiteral("scdn.co"),
        QStringLiteral("spotifycdn.com"),
        QStringLiteral("spotify.net"),
        // Signing in with a social account.
        QStringLiteral("facebook.com"),
        // Apple: the Apple ID sign-in host and the main domain.
        QStringLiteral("appleid.apple.com"),
        QStringLiteral("apple.com"),
    };
    return domains;
}

bool isSignInHost(const QString& host)
{
    // "com", a two-letter country code, or "co." / "com." before one.
    static const QRegularExpression own(QRegularExpression::anchoredPattern(
        QStringLiteral("accounts\\.google\\.(com|((co|com)\\.)?[a-z]{2})")));
    return own.match(host).hasMatch();
}

} // namespace ServiceHosts
