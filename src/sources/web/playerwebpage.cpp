/*
 * Builds a web page on the shared profile that loads, navigates and recovers without a user at
 * hand. Navigations and pop-ups are put to the Navigation rules, which let the address load, hand
 * it outside or drop it. A single-shot timer runs alongside a load: its start and its progress
 * wind the timer up again, its end stops it, and a timeout stops the load.
 */
#include "sources/web/playerwebpage.h"

#include "sources/web/navigation.h"
#include "sources/web/webengine.h"

#include <QColor>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>

PlayerWebPage::PlayerWebPage(QObject* parent)
    : QWebEnginePage(WebEngine::profile(), parent)
{
    // Lets playback start from a script, with no click or key press in the page first.
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    setBackgroundColor(Qt::transparent);
    setLifecycleState(LifecycleState::Active);
    connect(this, &QWebEnginePage::newWindowRequested, this, &PlayerWebPage::handlePopup);
    // A crashed page comes back by itself; the sign-in lives in the profile.
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this] { QTimer::singleShot(0, this, [this] { triggerAction(Reload); }); });

    // A server that never answers would leave the page loading for ever.
    m_requestTimer.setSingleShot(true);
    connect(&m_requestTimer, &QTimer::timeout, this, [this] { triggerAction(Stop); });
    connect(this, &QWebEnginePage::loadStarted, this, [this] { m_requestTimer.start(requestTimeoutMs); });
    connect(this, &QWebEnginePage::loadProgress, this, [this](int progress) {
        // Only a load under way is timed: a stop after it would cut the page's own requests.
        if (m_requestTimer.isActive() && progress < 100)
            m_requestTimer.start(requestTimeoutMs);
    });
    // Without this the timer would run on after the load and its stop would hit the finished page.
    connect(this, &QWebEnginePage::loadFinished, &m_requestTimer, &QTimer::stop);
}

bool PlayerWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    switch (Navigation::decide(url, type == NavigationTypeLinkClicked, isMainFrame)) {
    case Navigation::Decision::allow:
        return true;
    case Navigation::Decision::openOutside:
        Navigation::openOutside(url);
        return false;
    case Navigation::Decision::cancel:
        break;
    }
    return false;
}

// No page is ever opened for the request, so an ignored pop-up simply comes to nothing and an own
// one replaces the current page.
void PlayerWebPage::handlePopup(QWebEngineNewWindowRequest& request)
{
    const QUrl url = request.requestedUrl();
    switch (Navigation::decidePopup(url)) {
    case Navigation::PopupDecision::loadHere:
        load(url);
        break;
    case Navigation::PopupDecision::openOutside:
        Navigation::openOutside(url);
        break;
    case Navigation::PopupDecision::ignore:
        break;
    }
}
