/*
 * Drives the web player through a fixed timetable and prints what it observes. The run calls
 * step() once a second; step() prints the published state, then performs the action due at that
 * tick. Commands travel from the model through onCommand to the page, while script replies come
 * back later through m_run.reply(). Later stages use what earlier ones stored: the search sets
 * m_playlist and m_titleBefore, the playlist report sets m_chosen, and the playback check compares
 * against them. A stage whose input never arrived still prints its line.
 */
#include "devmodes/probe.h"

#include "devmodes/probeprint.h"
#include "devmodes/probescripts.h"
#include "library/model/librarymodel.h"
#include "player/servicehosts.h"
#include "sources/web/asynccalls.h"
#include "sources/web/webengine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

using ProbePrint::flag;
using ProbePrint::line;

namespace {
constexpr int addressShown = 70;

// Characters as a reader counts them (grapheme clusters), not UTF-16 units.
qsizetype characters(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at position 0 and reports each following boundary, then -1: "ab" gives 1,
    // 2, -1 and so counts 2, and an empty text counts 0.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// A JSON array with at least one entry, every entry a text.
std::optional<QStringList> playlistIds(const std::optional<QVariant>& reply)
{
    // The script answers with JSON as a text, not with a list, so any other reply type counts as
    // no result.
    if (!reply || reply->typeId() != QMetaType::QString)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->toString().toUtf8());
    if (!doc.isArray() || doc.array().isEmpty())
        return std::nullopt;
    QStringList ids;
    for (const QJsonValue& id : doc.array()) {
        // One entry of another type rejects the whole reply, so the caller can take the first id
        // without further checks.
        if (!id.isString())
            return std::nullopt;
        ids << id.toString();
    }
    return ids;
}
} // namespace

const QString Probe::builtInVideo = QStringLiteral("dQw4w9WgXcQ");

QString Probe::chooseVideo(const QString& value)
{
    return characters(value) == 11 ? value : builtInVideo;
}

Probe::Probe(const QString& video)
    : m_page(m_model, SourceKind::youtube)
    , m_video(chooseVideo(video))
    , m_run([this] { step(); })
{
    m_page.allowWindow = false;
    // The model is declared before the page and so outlives it. The guarded pointer turns a
    // command sent after the page has gone into nothing.
    QPointer<MusicPage> page = &m_page;
    m_model.onCommand = [page](const Command& command) {
        if (page)
            page->run(command);
    };
    // Inserted before start() opens an address, so the first document is already covered.
    m_page.page()->scripts().insert(WebEngine::documentStartScript(
        QStringLiteral("wrenfold-probe-mute"), ProbeScripts::mute(), WebEngine::Frames::all));
}

void Probe::start()
{
    m_page.setFastPolling(true);
    // The value goes in as one query item: a blank or "&" cannot leave it.
    QUrl watch = ServiceHosts::home(SourceKind::youtube).resolved(QUrl(QStringLiteral("watch")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), m_video);
    watch.setQuery(query);
    m_page.open(watch, false);
    m_page.activate();
    m_run.start();
}

QString Probe::address() const { return ProbePrint::address(m_page.page()->url()); }

void Probe::step()
{
    // The first step comes a second after start() and is tick 1. The status line is printed before
    // the action, so a command's effect shows in later lines at the earliest.
    ++m_tick;
    statusLine();
    switch (m_tick) {
    case 6:
        checkVideo();
        break;
    case 12:
        line({QStringLiteral("  → пауза")});
        // The command is a toggle, so it pauses only if the video is playing. Tick 6 presses play
        // when it is not, and tick 15 toggles back before seeking.
        m_model.send(Command::toggle());
        break;
    case 15:
        line({QStringLiteral("  → ▶ и перемотка на 60 с")});
        m_model.send(Command::toggle());
        m_model.send(Command::seek(60));
        break;
    case 19:
        line({QStringLiteral("  → следующая")});
        m_model.send(Command::next());
        break;
    case 22:
        searchPlaylist();
        break;
    // Six seconds after the search was sent: the reply has to arrive and the playlist it opens has
    // to load within that time. Moving either tick changes this allowance.
    case 28:
        reportPlaylist();
        break;
    case 38:
        checkPlayback();
        // Asked for one tick before the queue is reported, which gives the page a second to
        // deliver fresh rows.
        m_page.refreshQueue();
        break;
    case lastTick:
        reportQueue();
        // Must follow the report, since ending the run drops every reply that is still pending.
        m_run.end();
        break;
    default:
        break;
    }
}

void Probe::statusLine()
{
    const Track& t = m_model.track();
    const QString numbers = QString::asprintf("t=%2d ready=%s logged=%s playing=%s time=%.1f/%.0f ad=%s vol=%.0f",
                                              m_tick, qPrintable(flag(m_model.pageReady())),
                                              qPrintable(flag(t.loggedIn)), qPrintable(flag(t.playing)), t.time,
                                              t.duration, qPrintable(flag(t.ad)), t.volume);
    line({numbers, QStringLiteral("art=") + (t.artURL.isEmpty() ? QStringLiteral("-") : QStringLiteral("yes")),
          QStringLiteral("|"), ProbePrint::text(t.title), QStringLiteral("—"), ProbePrint::text(t.artist),
          QStringLiteral("|"), address().left(addressShown)});
}

void Probe::checkVideo()
{
    m_page.evaluate(ProbeScripts::videoCheck(), m_run.reply([](const QVariant& reply) {
        line({QStringLiteral("  video:"),
              reply.typeId() == QMetaType::QString ? ProbePrint::text(reply.toString()) : QStringLiteral("-")});
    }));
    // Decided now, from the published state; the check's reply comes later.
    if (!m_model.track().playing) {
        line({QStringLiteral("  → нажимаю ▶")});
        m_model.send(Command::toggle());
    }
}

void Probe::searchPlaylist()
{
    // The reply comes after this method has returned, so everything that needs the ids happens
    // inside the handler. Without ids m_playlist stays empty and the later stages skip or mark
    // what depends on it.
    m_page.asyncCalls().call(ProbeScripts::playlistSearch(), {}, m_run.reply([this](const AsyncOutcome& reply) {
        const std::optional<QStringList> ids = playlistIds(reply.value);
        if (!ids) {
            line({QStringLiteral("  плейлист не нашёлся:"), ProbePrint::outcome(reply)});
            return;
        }
        line({QStringLiteral("  плейлисты в поиске:"), ProbePrint::list(*ids)});
        m_playlist = LibItem{0, QStringLiteral("проверка"), {}, {}, false, ids->first()};
        // Remembered before the playlist is opened, so that reportPlaylist() can tell whether
        // opening it disturbed the music.
        m_titleBefore = m_model.track().title;
        line({QStringLiteral("  → открываю плейлист"), ProbePrint::text(ids->first()), QStringLiteral("(сейчас играет:"),
              ProbePrint::text(m_titleBefore), QStringLiteral(")")});
        m_page.openPlaylist(*m_playlist);
    }));
}

void Probe::reportPlaylist()
{
    const LibraryModel& lib = m_model.lib();
    const QList<LibItem>& tracks = lib.playlistTracks();
    QStringList first;
    for (const LibItem& track : tracks.mid(0, 3))
        first << track.title + QStringLiteral(" — ") + track.subtitle;
    line({QStringLiteral("  песен в плейлисте:"), QString::number(tracks.size()), QStringLiteral("ошибка:"),
          flag(lib.playlistError()), QStringLiteral("| первые:"), ProbePrint::list(first)});

    const Track& t = m_model.track();
    // Both parts are needed: the same title alone would also fit a paused track, and playing alone
    // would also fit a different one.
    line({QStringLiteral("  музыка не прервалась:"), flag(t.title == m_titleBefore && t.playing),
          QStringLiteral("| открыт плейлист:"),
          lib.openPlaylist() ? ProbePrint::text(lib.openPlaylist()->key) : QStringLiteral("-")});

    // Index 4 is the fifth song, so at least five rows must be there. With fewer, or with no
    // playlist found, nothing is chosen and checkPlayback() reports false for the match.
    if (tracks.size() > 4 && m_playlist) {
        m_chosen = tracks.at(4);
        line({QStringLiteral("  → выбираю 5-ю песню:"), ProbePrint::text(m_chosen->title)});
        m_page.playTrack(*m_chosen, *m_playlist);
    }
}

void Probe::checkPlayback()
{
    const Track& t = m_model.track();
    // The uncut address is searched here, because the status line's version stops at 70 characters
    // and could lose the list parameter.
    const QString full = ProbePrint::address(m_page.page()->url());
    line({QStringLiteral("  играет:"), ProbePrint::text(t.title), QStringLiteral("— играет ли:"), flag(t.playing),
          QStringLiteral("| та самая:"), flag(m_chosen && t.videoId == m_chosen->key),
          QStringLiteral("| адрес с плейлистом:"),
          m_playlist ? flag(full.contains(QStringLiteral("list=") + m_playlist->key)) : QStringLiteral("?")});
}

void Probe::reportQueue()
{
    const QList<LibItem>& queue = m_model.lib().queue();
    // Stays -1 when no row is marked current. Otherwise it is the position counted from one, so a
    // mark at index 4 prints 5; the first mark wins.
    int current = -1;
    for (qsizetype i = 0; i < queue.size(); ++i) {
        if (queue.at(i).current) {
            current = int(i) + 1;
            break;
        }
    }
    line({QStringLiteral("  очередь после выбора:"), QString::number(queue.size()),
          QStringLiteral("песен, текущая №"), QString::number(current)});
}
