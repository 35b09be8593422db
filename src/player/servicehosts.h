#pragma once

#include "player/sourcekind.h"

#include <QLatin1StringView>
#include <QStringList>
#include <QUrl>

// The services' public hosts, in one place: the web players' roots, the
// domains the web view may stay on, and the sign-in host.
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
// The account sign-in host in one of its own forms: the ".com" host or a
// country form ("accounts.google.de", ".co.uk", ".com.br"); a look-alike
// such as "accounts.google.evil.test" is not one. The host in lower case.
bool isSignInHost(const QString& host);

} // namespace ServiceHosts
