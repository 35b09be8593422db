#pragma once

#include "player/sourcekind.h"

#include <QLatin1StringView>
#include <QStringList>
#include <QUrl>

// The services' public hosts, in one place: the web players' roots, the
// domains the web view may stay on, and the sign-in host prefix.
namespace ServiceHosts {

// The image host whose cover addresses carry a "=wN-hN" size part.
inline constexpr QLatin1StringView youtubeImageHost{"googleusercontent.com"};

// The web player's root address ("/") for a kind; YouTube Music for any kind
// without a web player of its own.
QUrl home(SourceKind kind);
// YouTube Music's liked-songs list.
QUrl liked();

// Yandex Music's public JSON search endpoint.
inline constexpr QLatin1StringView yandexSearchEndpoint{"https://api.music.yandex.net/search"};

// Domains whose HTTPS pages belong to the services, sub-domains included.
const QStringList& ownDomains();
// Every country ending of the account sign-in host starts with this.
inline constexpr QLatin1StringView signInHostPrefix{"accounts.google."};

} // namespace ServiceHosts
