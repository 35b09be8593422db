#pragma once

class QUrl;

// Keeps the web view on the services' own sites; everything else goes to the
// user's browser or mail program, or nowhere.
namespace Navigation {

// An HTTPS address on an own domain (or a sub-domain), or the sign-in host.
bool isOwn(const QUrl& url);
// Opens web and mail addresses in the user's programs; drops other schemes.
void openOutside(const QUrl& url);

enum class Decision { allow, cancel, openOutside };
// What to do with a navigation in the page.
Decision decide(const QUrl& url, bool followedLink, bool mainFrame);

enum class PopupDecision { ignore, loadHere, openOutside };
// A page asked for a new window; no second page is ever made.
PopupDecision decidePopup(const QUrl& url);

} // namespace Navigation
