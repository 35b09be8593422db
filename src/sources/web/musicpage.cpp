/*
 * Drives a music service by loading its web player in a Qt WebEngine view and exchanging scripts
 * with it. A timer, a finished load and a sent command each lead to poll, whose reply applyState
 * parses and copies into the player model. Commands travel the other way through run, which turns
 * them into a script call. The active flag gates polling, while open, pageLoaded and applyState
 * share the autoplay state that starts playback once after a load. Library requests are forwarded
 * to WebLibrary, which reaches the page back through evaluate, callAsync and open.
 */
#include "sources/web/musicpage.h"

#include "shared/lang.h"
#include "player/playermodel.h"
#include "sources/web/asynccalls.h"
#include "sources/web/pagescripts.h"
#include "sources/web/playerwebpage.h"
#include "player/servicehosts.h"
#include "sources/web/signinwindow.h"
#include "sources/web/webengine.h"

#include <QPointer>
#include <QTextStream>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// How the page's serializer writes the blocked flag when it is set.
const QString blockedMark = QStringLiteral("\"blocked\":true");

// A command as the page script takes it: a name and one number, which is 0 where the command has
// no value.
struct CallText {
    QString name;
    double number;
};

CallText callText(const Command& command)
{
    switch (command.kind) {
    case Command::Kind::seek: {
        const double t = command.value;
        // Negative, infinite and not-a-number positions all become 0, while 42.5 passes through
        // unchanged.
        return {QStringLiteral("seek"), std::isfinite(t) && t > 0 ? t : 0.0};
    }
    case Command::Kind::volume: {
        // A not-a-number level would not be a number in the page; it counts as 0.
        const double v = std::isnan(command.value) ? 0.0 : std::round(command.value);
        // 72.6 becomes 73 and 130 becomes 100. Not-a-number is replaced beforehand because clamp
        // would let it through.
        return {QStringLiteral("volume"), std::clamp(v, 0.0, 100.0)};
    }
    case Command::Kind::toggle:
        return {QStringLiteral("toggle"), 0};
    case Command::Kind::next:
        return {QStringLiteral("next"), 0};
    case Command::Kind::previous:
        return {QStringLiteral("previous"), 0};
    case Command::Kind::like:
        return {QStringLiteral("like"), 0};
    }
    // Reached only if the kind holds a value outside the cases above.
    return {QStringLiteral("toggle"), 0};
}
} // namespace

const QString MusicPage::userAgent = QStringLiteral(
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/26.0 Safari/605.1.15");

// Members are built in declaration order, which matters here: the page takes the view as its
// argument, and the async calls take the page.
MusicPage::MusicPage(PlayerModel& model, SourceKind kind)
    : m_kind(kind)
    , m_model(model)
    , m_view(new QWebEngineView)
    , m_page(new PlayerWebPage(m_view))
    , m_window(nullptr)
    , m_calls(new AsyncCalls(*m_page))
    , m_library(kind, model, *this)
{
    // The user agent and the hook script are set before anything is loaded, so the first document
    // already gets both; loading waits for start, activate or open.
    m_page->profile()->setHttpUserAgent(userAgent);
    m_page->scripts().insert(
        WebEngine::documentStartScript(QStringLiteral("wrenfold-hook"), PageScripts::hook(), WebEngine::Frames::main));
    m_view->setPage(m_page);
    m_view->resize(1180, 780);
    m_window = new SignInWindow(kind, m_view);

    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_active)
            poll();
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, &MusicPage::pageLoaded);
}

MusicPage::~MusicPage()
{
    // The window owns the view, which owns the page.
    delete m_window;
}

QWebEnginePage* MusicPage::page() const { return m_page; }
QWidget* MusicPage::window() const { return m_window; }

QUrl MusicPage::home() const { return ServiceHosts::home(m_kind); }

void MusicPage::setFastPolling(bool fast)
{
    // An unchanged value returns early; restarting the timer on each repeated call would keep
    // pushing the next poll back.
    if (fast == m_fastPolling)
        return;
    m_fastPolling = fast;
    if (m_active)
        schedule();
}

QSet<LibraryModel::Tab> MusicPage::tabs() const { return m_library.tabs(); }
void MusicPage::refreshQueue() { m_library.refreshQueue(); }
void MusicPage::refreshPlaylists() { m_library.refreshPlaylists(); }
void MusicPage::search(const QString& query) { m_library.search(query); }
void MusicPage::play(LibraryModel::Tab tab, const LibItem& item) { m_library.play(tab, item); }
void MusicPage::openPlaylist(const LibItem& playlist) { m_library.openPlaylist(playlist); }
void MusicPage::playTrack(const LibItem& track, const LibItem& playlist)
{
    m_library.playTrack(track, playlist);
}

void MusicPage::showWindow()
{
    if (!allowWindow) {
        std::fputs("(окно входа не показываю — проверка)\n", stdout);
        std::fflush(stdout);
        return;
    }
    // Front and key even when the user had minimised it.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void MusicPage::reload() { m_page->triggerAction(QWebEnginePage::Reload); }

void MusicPage::schedule()
{
    // Starting a running timer restarts it with the new interval, so this also serves to change
    // speed.
    m_timer.start(m_fastPolling ? fastPollMs : slowPollMs);
}

void MusicPage::start()
{
    m_active = true;
    m_page->load(home());
    schedule();
}

void MusicPage::activate()
{
    m_active = true;
    // The home page is loaded only if nothing was loaded or requested yet, so coming back to this
    // source keeps the page where it was and does not interrupt a load in progress.
    if (m_page->url().isEmpty() && m_page->requestedUrl().isEmpty())
        m_page->load(home());
    schedule();
    // Polling at once spares the wait for the first tick, up to a second at the slow rate.
    poll();
}

void MusicPage::deactivate()
{
    // Cleared first, because a delayed poll from run or a finishing load checks this flag and must
    // not poll an inactive source.
    m_active = false;
    m_timer.stop();
    if (m_model.track().playing)
        m_page->runJavaScript(PageScripts::pause());
}

void MusicPage::poll()
{
    // The script replies later, possibly after this object is destroyed, so the callback holds a
    // guarded pointer.
    QPointer<MusicPage> self(this);
    m_page->runJavaScript(PageScripts::state(m_kind), [self](const QVariant& reply) {
        // A loading page or a failed script gives no text.
        if (self && reply.typeId() == QMetaType::QString)
            self->applyState(reply.toString());
    });
}

void MusicPage::applyState(const QString& reply)
{
    // Text that does not parse leaves the model as it was.
    const std::optional<Track> track = Track::parse(reply);
    if (!track)
        return;

    std::optional<Notice> notice;
    if (reply.contains(blockedMark)) {
        const QString name = m_kind.name();
        notice = Notice{L(name + QStringLiteral(" недоступна в вашем регионе"),
                          name + QStringLiteral(" isn’t available in your region")),
                        L(QStringLiteral("Работает только через VPN"),
                          QStringLiteral("Works only via VPN"))};
    }
    // With the mark absent the notice is empty, so this also clears an earlier one. The model is
    // written only on a difference, since a fast poll comes here four times a second.
    if (notice != m_model.notice())
        m_model.setNotice(notice);
    if (!m_model.pageReady())
        m_model.setPageReady(true);
    if (*track != m_model.track())
        m_model.setTrack(*track);
    // Remembers the last address handed to showArt, so a cover is requested when it changes and
    // not on every poll.
    if (track->artURL != m_artLoading) {
        m_artLoading = track->artURL;
        m_model.showArt(m_artLoading);
    }

    if (!m_autoplayUntil)
        return;
    if (m_autoplayUntil->hasExpired()) {
        m_autoplayUntil.reset();
        return;
    }
    // Waits until the page shows a paused track with a title and a length; an ad does not count,
    // and later polls try again until the window expires.
    if (!track->title.isEmpty() && !track->playing && !track->ad && track->duration > 0) {
        // Disarmed before the command goes out: a second toggle from the next poll could pause
        // what the first one started.
        m_autoplayUntil.reset();
        run(Command::toggle());
    }
}

void MusicPage::run(const Command& command)
{
    // Without a title there is nothing to toggle, so play opens the liked list on a signed-in
    // YouTube and the window otherwise. Other commands still go to the page.
    if (command.kind == Command::Kind::toggle && m_model.track().title.isEmpty()) {
        if (m_kind == SourceKind::youtube && m_model.track().loggedIn == true)
            open(ServiceHosts::liked(), true);
        else
            showWindow();
        return;
    }
    const CallText call = callText(command);
    QPointer<MusicPage> self(this);
    m_page->runJavaScript(PageScripts::commandCall(m_kind, call.name, call.number),
                          [self](const QVariant&) {
                              if (!self)
                                  return;
                              // Gives the page 150 ms to react after the script returns, then
                              // polls early so the new state shows before the regular tick. The
                              // source may be deactivated in between, hence the check inside.
                              QTimer::singleShot(repollMs, self, [self] {
                                  if (self->m_active)
                                      self->poll();
                              });
                          });
}

void MusicPage::open(const QUrl& url, bool autoplay)
{
    // Only noted here: the 15-second window opens when the load finishes, so a slow load does not
    // use it up. Dropping the old window keeps it from acting on the page being left.
    m_pendingAutoplay = autoplay;
    m_autoplayUntil.reset();
    m_page->load(url);
}

void MusicPage::pageLoaded(bool ok)
{
    // A failed load keeps the pending autoplay, so the next successful one takes it up.
    if (!ok)
        return;
    if (m_pendingAutoplay) {
        m_pendingAutoplay = false;
        m_autoplayUntil = QDeadlineTimer(autoplayWindowMs);
    }
    if (m_active)
        poll();
}

void MusicPage::evaluate(const QString& script, std::function<void(const QVariant&)> done)
{
    // If this object is gone when the value arrives, done is not called.
    QPointer<MusicPage> self(this);
    m_page->runJavaScript(script, [self, done](const QVariant& value) {
        if (self)
            done(value);
    });
}

void MusicPage::callAsync(const QString& body, const QVariantMap& arguments,
                          std::function<void(const std::optional<QVariant>&)> done)
{
    // The library needs only whether it failed, not why.
    m_calls->call(body, arguments, [done = std::move(done)](const AsyncOutcome& outcome) { done(outcome.value); });
}
