/*
 * Sorts addresses by scheme and host into those the page may load and those that leave it. decide
 * and decidePopup only return a verdict; nothing is opened until openOutside is called.
 */
#include "sources/web/navigation.h"

#include "player/servicehosts.h"

#include <QDesktopServices>
#include <QUrl>

namespace Navigation {

bool isOwn(const QUrl& url)
{
    if (url.scheme().toLower() != QLatin1String("https"))
        return false;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    for (const QString& domain : ServiceHosts::ownDomains()) {
        // The added dot makes the match stop at a label: for "example.com", "a.example.com" passes
        // and "myexample.com" does not.
        if (host == domain || host.endsWith(QLatin1Char('.') + domain))
            return true;
    }
    return ServiceHosts::isSignInHost(host);
}

void openOutside(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

Decision decide(const QUrl& url, bool followedLink, bool mainFrame)
{
    if (url.isEmpty())
        return Decision::cancel;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("about") || scheme == QLatin1String("blob")
        || scheme == QLatin1String("data") || isOwn(url))
        return Decision::allow;
    // Embedded frames may load foreign addresses, since they do not replace the page itself.
    if (!mainFrame)
        return Decision::allow;
    // Navigations without a click, such as redirects, may pass through foreign HTTPS hosts; other
    // schemes are cancelled.
    if (!followedLink)
        return scheme == QLatin1String("https") ? Decision::allow : Decision::cancel;
    return Decision::openOutside;
}

PopupDecision decidePopup(const QUrl& url)
{
    if (url.isEmpty())
        return PopupDecision::ignore;
    return isOwn(url) ? PopupDecision::loadHere : PopupDecision::openOutside;
}

} // namespace Navigation
