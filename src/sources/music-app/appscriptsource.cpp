/*
 * Mirrors the Music app into PlayerModel by running script texts on a timer, and sends player
 * commands back the same way. Each poll passes a row of checks (installed, running, script
 * answered, not stopped); the first that fails shows a notice and blanks the track, and a reply
 * that passes them all and parses becomes the model's Track. Commands don't write the new track
 * state themselves: they run a script and ask for an early poll, which reads back what the app
 * did. A single-shot poll that fires after deactivate() does nothing, because poll() checks the
 * active flag first.
 */
#include "sources/music-app/appscriptsource.h"

#include "shared/lang.h"
#include "platform/musicapp.h"
#include "player/imageload.h"
#include "player/playermodel.h"
#include "sources/music-app/musicscripts.h"
#include "sources/music-app/statereply.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>

namespace {

// Milliseconds between a command and the extra poll that reads its effect; without that poll the
// change could stay unseen for a whole slow interval of 1500 ms.
constexpr int commandRepollDelay = 200;
constexpr int launchFollowUpDelay = 2500;

MusicAppWorkspace& workspace()
{
    return MusicAppWorkspace::current();
}

} // namespace

AppScriptSource::AppScriptSource(SourceKind kind, PlayerModel& model)
    : m_kind(kind)
    , m_model(model)
    , m_timer(this)
{
    m_timer.setObjectName(QStringLiteral("poll"));
    connect(&m_timer, &QTimer::timeout, this, &AppScriptSource::poll);
}

void AppScriptSource::setFastPolling(bool fast)
{
    // start() begins the interval anew, so setting the same value again must not restart the timer
    // and push the next poll back. While inactive the flag is only stored, and activate() picks it
    // up through schedule().
    const bool changed = fast != m_fastPolling;
    m_fastPolling = fast;
    if (changed && m_active)
        schedule();
}

QSet<LibraryModel::Tab> AppScriptSource::tabs() const
{
    return {LibraryModel::Tab::queue, LibraryModel::Tab::playlists, LibraryModel::Tab::search};
}

void AppScriptSource::schedule()
{
    m_timer.start(m_fastPolling ? fastInterval : slowInterval);
}

void AppScriptSource::activate()
{
    m_active = true;
    m_model.setPageReady(true);
    schedule();
    // The timer's first tick is a whole interval away, so one poll runs now; it would return at
    // once if m_active were not already set.
    poll();
}

void AppScriptSource::deactivate()
{
    m_active = false;
    m_timer.stop();
    if (appRunning() && m_model.track().playing)
        runCommand(QStringLiteral("pause"));
}

bool AppScriptSource::appRunning() const
{
    return workspace().running();
}

void AppScriptSource::runCommand(const QString& command)
{
    m_bridge.exec(MusicScripts::oneLine(m_app, command));
}

void AppScriptSource::showNotice(const Notice& notice)
{
    m_model.setNotice(notice);
    clearTrack();
}

void AppScriptSource::poll()
{
    if (!m_active)
        return;
    if (!m_kind.installed())
        return showNotice({m_kind.name() + L(": нет приложения", ": app not installed"),
                           L("Установите «Музыку»", "Install the Music app")});
    // A script that tells an application to do something launches it when it isn't running, so the
    // state query must not be reached here.
    if (!appRunning())
        return showNotice({L("«Музыка» не запущена", "Music isn’t running"),
                           L("▶ — запущу и включу", "▶ — launch and play")});
    const std::optional<QString> reply = m_bridge.text(MusicScripts::stateQuery(m_app));
    // No reply stands for a failed compile, a run error or a missing text alike, and all of them
    // end in this notice.
    if (!reply)
        return showNotice({L("Нет доступа к «Музыке»", "No access to Music"),
                           L("Разрешите в Настройках → Конфиденциальность → Автоматизация",
                             "Allow in Settings → Privacy & Security → Automation")});
    if (*reply == QLatin1String("STOPPED"))
        return showNotice({L("Сейчас ничего не играет", "Nothing is playing"),
                           L("▶ — продолжить", "▶ — resume")});
    std::optional<Track> track = stateTrack(tabFields(*reply));
    // A reply with too few fields leaves the model as it was, the notice included.
    if (!track)
        return;

    m_model.setNotice(std::nullopt);
    track->loggedIn = true;
    track->liked = liked();
    if (!m_model.pageReady())
        m_model.setPageReady(true);
    if (*track != m_model.track())
        m_model.setTrack(*track);
    // Artwork takes a script run of its own, so it is loaded when the identifier changes and not
    // on each tick. The key is stored first, so a track without a cover isn't asked again every
    // poll.
    if (track->videoId != m_artKey) {
        m_artKey = track->videoId;
        loadMusicArt(m_artKey);
    }
}

void AppScriptSource::pollAfter(int ms)
{
    QTimer::singleShot(ms, this, &AppScriptSource::poll);
}

// Runs on each poll that ends in a notice, so it writes to the model only while something is left
// to clear. Emptying m_artKey makes the same track load its cover again when it returns.
void AppScriptSource::clearTrack()
{
    const Track& current = m_model.track();
    if (!(current.isEmpty() && current.loggedIn == true)) {
        Track cleared;
        cleared.loggedIn = true;
        m_model.setTrack(cleared);
    }
    if (!m_artKey.isEmpty()) {
        m_artKey.clear();
        m_model.showArt(QImage(), QString());
    }
}

// Finds which of two property names the app accepts and keeps it in m_likeProp, so later polls run
// one script here. Until a probe runs without error, each call tries both names again and answers
// false.
bool AppScriptSource::liked()
{
    if (!m_likeProp) {
        for (const QString& name : {QStringLiteral("favorited"), QStringLiteral("loved")}) {
            // Only whether the property exists matters here, not its value.
            const auto probe = m_bridge.compile(MusicScripts::oneLine(m_app, MusicScripts::getTrackProperty(name)));
            if (probe && !probe->execute().error) {
                m_likeProp = name;
                break;
            }
        }
        if (!m_likeProp)
            return false;
    }
    const auto reply = m_bridge.exec(MusicScripts::oneLine(m_app, MusicScripts::getTrackProperty(*m_likeProp)));
    return reply && reply->truth;
}

void AppScriptSource::loadMusicArt(const QString& key)
{
    const auto reply = m_bridge.exec(MusicScripts::oneLine(m_app, MusicScripts::artworkQuery()));
    m_model.showArt(reply ? ImageLoad::fitted(reply->data, PlayerModel::coverPixels()) : QImage(), key);
}

void AppScriptSource::run(const Command& command)
{
    if (!m_kind.installed())
        return showWindow();
    // Only toggle starts the app; the other commands are dropped, as their scripts would launch it
    // as a side effect.
    if (!appRunning()) {
        if (command.kind == Command::Kind::toggle)
            launchAndPlay();
        return;
    }
    if (command.kind == Command::Kind::like)
        liked(); // finds the property; the answer itself is not needed
    runCommand(MusicScripts::commandText(command, m_likeProp.value_or(QStringLiteral("favorited"))));
    pollAfter(commandRepollDelay);
}

void AppScriptSource::launchAndPlay()
{
    if (workspace().location().isEmpty())
        return;
    m_model.setNotice(Notice{L("Запускаю «Музыку»…", "Launching Music…"), L("Секунду", "One moment")});
    // The completion may come on another thread: it only hands the follow-up
    // to the main thread, where the source is looked up weakly.
    const QPointer<AppScriptSource> self(this);
    workspace().launch([self](bool) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (!self)
                    return;
                // With self as the timer's context, destroying the source during the wait cancels
                // the call, so the raw pointer captured here doesn't outlive it.
                QTimer::singleShot(launchFollowUpDelay, self, [source = self.data()] {
                    source->runCommand(QStringLiteral("play"));
                    source->poll();
                });
            },
            Qt::QueuedConnection);
    });
}

void AppScriptSource::showWindow()
{
    if (m_kind.installed() && !workspace().location().isEmpty())
        workspace().open();
}
