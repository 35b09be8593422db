/*
 * Drives one hidden web player through a fixed timetable and prints what it sees. The run calls
 * step() once per tick, and m_tick alone decides which search, check or report is due. Commands
 * from the model go to the page, and reports read the results back from the model. Answers from
 * the page arrive later through callbacks wrapped by m_run. The run ends at a set tick, or in
 * network mode when the summary arrives.
 */
#include "devmodes/siteprobe.h"

#include "devmodes/probeprint.h"
#include "devmodes/probescripts.h"
#include "library/model/librarymodel.h"
#include "sources/web/asynccalls.h"
#include "sources/web/webengine.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

using ProbePrint::flag;
using ProbePrint::line;

namespace {
constexpr int addressShown = 60;
constexpr int checkTick = 9;
constexpr int yandexSearchTick = 4;
constexpr int yandexReportTick = 8;
constexpr int spotifySearchTick = 10;
constexpr int spotifyReportTick = 20;
constexpr int netSearchTick = 6;
constexpr int netSummaryTick = 18;
// A page that never answers the summary must not keep the probe running.
constexpr int netGiveUpTick = 30;
} // namespace

const QString SiteProbe::yandexSearch = QStringLiteral("Кино Группа крови");
const QString SiteProbe::spotifySearch = QStringLiteral("Daft Punk Get Lucky");
const QString SiteProbe::netArtist = QStringLiteral("Daft Punk");

SiteProbe::SiteProbe(SourceKind kind)
    : m_page(m_model, kind)
    , m_kind(kind)
    // Present with any value, the empty one too.
    , m_recordNetwork(qEnvironmentVariableIsSet("WRENFOLD_NET"))
    , m_run([this] { step(); })
{
    m_page.allowWindow = false;
    // Inserted here because a document-start script only reaches documents loaded after it;
    // start() must come later or the first requests go unrecorded.
    if (m_recordNetwork)
        m_page.page()->scripts().insert(WebEngine::documentStartScript(
            QStringLiteral("wrenfold-probe-net"), ProbeScripts::netRecorder(), WebEngine::Frames::main));
    // m_page is destroyed before m_model, so the model could still hold this callback once the
    // page is gone; the guarded pointer then turns a command into nothing.
    QPointer<MusicPage> page = &m_page;
    m_model.onCommand = [page](const Command& command) {
        if (page)
            page->run(command);
    };
}

void SiteProbe::start()
{
    m_page.start();
    m_run.start();
}

void SiteProbe::step()
{
    // Counted before the tests, so the first step is tick 1 and status lines come at 3, 6, 9 and
    // so on.
    ++m_tick;
    if (m_tick % 3 == 0)
        statusLine();
    if (m_tick == checkTick)
        check();
    // Results get time to arrive before they are read: four ticks here (4 to 8), ten for Spotify
    // (10 to 20). The check at tick 9 thus follows the Yandex report but precedes the Spotify
    // search.
    if (m_kind == SourceKind::yandex && m_tick == yandexSearchTick) {
        line({QStringLiteral("  → ищу на Яндексе «") + yandexSearch + QStringLiteral("»")});
        m_page.search(yandexSearch);
    }
    if (m_kind == SourceKind::yandex && m_tick == yandexReportTick)
        resultsLine(QStringLiteral("  Яндекс нашёл:"));
    if (m_kind == SourceKind::spotify && m_tick == spotifySearchTick) {
        line({QStringLiteral("  → ищу «") + spotifySearch + QStringLiteral("» на сайте Spotify")});
        m_page.search(spotifySearch);
    }
    if (m_kind == SourceKind::spotify && m_tick == spotifyReportTick) {
        resultsLine(QStringLiteral("  найдено:"));
        line({QStringLiteral("  адрес страницы:"), ProbePrint::address(m_page.page()->url()),
              QStringLiteral("| вход:"), flag(m_model.track().loggedIn)});
    }

    if (m_recordNetwork) {
        if (m_tick == netSearchTick)
            m_page.evaluate(ProbeScripts::searchNavigation(netArtist), [](const QVariant&) {});
        if (m_tick == netSummaryTick) {
            m_page.evaluate(ProbeScripts::netSummary(), m_run.reply([this](const QVariant& reply) {
                // Any reply that is not a string prints as "-", the same line the give-up tick
                // prints.
                line({QStringLiteral("  СЕТЬ:"),
                      reply.typeId() == QMetaType::QString ? ProbePrint::text(reply.toString(), ProbePrint::reportLimit)
                                                           : QStringLiteral("-")});
                m_run.end();
            }));
        }
        if (m_tick == netGiveUpTick) {
            line({QStringLiteral("  СЕТЬ:"), QStringLiteral("-")});
            m_run.end();
        }
        // Skips the usual end below: tick 12 would stop the run before the summary is even asked
        // for at 18.
        return;
    }
    // One tick after the Spotify report at 20; for other services, three ticks after the check at
    // 9, which leaves its reply time to arrive.
    if (m_tick == (m_kind == SourceKind::spotify ? 21 : 12))
        m_run.end();
}

void SiteProbe::statusLine()
{
    if (const std::optional<Notice>& notice = m_model.notice())
        line({QStringLiteral("  сообщение:"), ProbePrint::text(notice->title), QStringLiteral("/"),
              ProbePrint::text(notice->subtitle)});
    const Track& t = m_model.track();
    line({QStringLiteral("t=") + QString::number(m_tick) + QStringLiteral(" ready=") + flag(m_model.pageReady())
          + QStringLiteral(" logged=") + flag(t.loggedIn) + QStringLiteral(" playing=") + flag(t.playing)
          + QLatin1Char(' ') + ProbePrint::text(t.title) + QStringLiteral(" — ") + ProbePrint::text(t.artist)
          + QStringLiteral(" | ")
          + ProbePrint::address(m_page.page()->url()).left(addressShown)});
}

void SiteProbe::check()
{
    // The outcome line is printed when the reply comes, so later status lines may stand before it.
    m_page.asyncCalls().call(ProbeScripts::siteCheck(), {}, m_run.reply([](const AsyncOutcome& reply) {
        line({QStringLiteral("  проверка:"), ProbePrint::outcome(reply)});
    }));
}

void SiteProbe::resultsLine(const QString& label)
{
    const LibraryModel& lib = m_model.lib();
    QStringList first;
    // mid() gives fewer rows when fewer were found, while the count printed below is of the whole
    // list. The error flag tells a failed search from an empty one.
    for (const LibItem& row : lib.results().mid(0, 3))
        first << row.title + QStringLiteral(" — ") + row.subtitle + QStringLiteral(" [") + row.key + QLatin1Char(']');
    line({label, QString::number(lib.results().size()), QStringLiteral("ошибка:"), flag(lib.searchError()),
          QStringLiteral("| первые:"), ProbePrint::list(first)});
}
