// The real binary's two probes, run offline against the fixture pages under
// the services' real hosts (tests/fixtures/offline.sh), several at once: each
// run takes the probe's own 12 to 39 seconds.
#include "testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

namespace {

// The video the probe opens when its value is not 11 characters long, as the 10 and 12 character
// runs show.
const QString builtInVideo = QStringLiteral("dQw4w9WgXcQ");
// At 46 characters it makes the watch address 97 long, past the 70 that a status line shows.
const QString chartList = QStringLiteral("PLwrenfoldFixtureTopSongsGlobalChart0123456789");

// One run to start. The name is the key of its result and part of its log's file name; probe
// becomes WRENFOLD_PROBE; network adds WRENFOLD_NET; overlay names a folder under probe-overlays,
// or is null for the plain fixture pages.
struct RunSpec {
    const char* name;
    const char* probe;
    bool network;
    const char* overlay;
};

// The runs share nothing but the binary; the longest go first.
const RunSpec runSpecs[] = {
    {"video", "probeVideo1", false, nullptr},
    {"video10", "tenLetters", false, nullptr},
    {"blank", "abc def ghi", false, nullptr},
    {"video12", "twelveLetter", false, nullptr},
    {"noconfig", "probeVideo1", false, "noconfig"},
    {"hung", "spotify", true, "hung"},
    {"spotify", "spotify", false, nullptr},
    {"net", "spotify", true, "crowded"},
    {"yandex", "yandex", false, nullptr},
    {"apple", "apple", false, nullptr},
};

// One finished run: its standard output (the probe's lines and the fixture
// server's "FIXTURE ..." reports, in the order they happened) and the rest.
struct Run {
    QStringList lines;
    QString errors;
    // The defaults describe a failed run, so a result looked up under a name that never ran does
    // not pass endedWell.
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;

    // The first line at or after `from` that starts with `prefix`; -1 if none.
    int find(const QString& prefix, int from = 0) const
    {
        // A start of -1, the result of an earlier search that found nothing, searches from the
        // top.
        for (int i = std::max(from, 0); i < lines.size(); ++i)
            if (lines.at(i).startsWith(prefix))
                return i;
        return -1;
    }
    // The order of the probe's lines is kept, so the last one tells how the run ended.
    QStringList probeLines() const
    {
        QStringList out;
        for (const QString& line : lines)
            if (!line.startsWith(QLatin1String("FIXTURE ")))
                out << line;
        return out;
    }
    QList<int> statusTicks() const
    {
        // Takes both forms of the clock: the video probe pads to two places ("t= 6 "), the site
        // probe does not ("t=9 ").
        static const QRegularExpression tick(QStringLiteral("^t= ?(\\d+) "));
        QList<int> ticks;
        for (const QString& line : lines)
            if (const auto m = tick.match(line); m.hasMatch())
                ticks << m.captured(1).toInt();
        return ticks;
    }
    // The text after `prefix` on the first line that starts with it.
    QString after(const QString& prefix) const
    {
        // A missing line and a line that ends right after the prefix both give an empty text.
        const int at = find(prefix);
        return at < 0 ? QString() : lines.at(at).mid(prefix.size());
    }
    bool endedWell() const { return exitStatus == QProcess::NormalExit && exitCode == 0; }
    // Printed when a check fails and written to the log. Only the last 3000 characters of the
    // errors are kept, as a web engine can write a great many.
    QString report() const { return lines.join(QLatin1Char('\n')) + QStringLiteral("\n--- stderr tail ---\n") + errors.right(3000); }
};

// Both ends count: range(3, 12, 3) gives 3, 6, 9, 12. The step must be positive, or the loop would
// not end.
QList<int> range(int from, int to, int step)
{
    QList<int> out;
    for (int i = from; i <= to; i += step)
        out << i;
    return out;
}

} // namespace

// Starts the probe runs once, before the first test, and keeps their output; the tests only read
// it. Most facts are proved by the order of lines: the probe and the fixture server write to the
// same output, so an announced command must be followed by the server's report of it. Several
// tests may read the same run, and none may change it.
class ProbeRunTests : public QObject {
    Q_OBJECT

    QMap<QString, Run> m_runs;
    // The error text of the first collected run that exited with 77. If set, the whole class is
    // skipped with it as the reason.
    QString m_skip;

    // An unknown name adds an empty result to the map instead of failing here; the test then fails
    // on its default exit status.
    const Run& run(const char* name) { return m_runs[QString::fromLatin1(name)]; }

private slots:
    void initTestCase();

    void videoProbeTimeline();
    void videoProbePlaylist();
    void videoProbeKeepsEveryMediaMuted();
    void videoValue_data();
    void videoValue();
    void videoAlreadyPlaying();
    void signInWindowRefused();
    void playlistSearchKeepsError();
    void siteProbeSpotify();
    void siteProbeNetwork();
    void networkSummaryEndsRun_data();
    void networkSummaryEndsRun();
    void siteProbeYandex();
    void siteProbeApple();
};

// Checks that the machine can isolate the runs, then carries out all of them and stores what each
// printed. A skip in this function skips every test of the class.
void ProbeRunTests::initTestCase()
{
    if (geteuid() != 0)
        QSKIP("the offline probe runs need root for their network and mount namespaces");
    QProcess check;
    // Tries the isolation itself with a command that does nothing: even root may be refused new
    // namespaces, for example inside a container.
    check.start(QStringLiteral("unshare"), {QStringLiteral("--net"), QStringLiteral("--mount"), QStringLiteral("true")});
    // Waiting also fails when unshare could not be started, so a machine without it ends in the
    // same skip.
    if (!check.waitForFinished(20000) || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0)
        QSKIP("unshare --net --mount is not available here; the offline probe runs are skipped");

    const QString fixtures = QStringLiteral(WF_FIXTURES_DIR);
    // Starts one run without waiting for it. The caller owns the process and the home directory,
    // and both must live until the run has ended.
    auto launch = [&](const RunSpec& spec, QProcess& process, const QTemporaryDir& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Variables inherited from the caller would change the run: WRENFOLD_SNAPSHOT wins over
        // the probe, and with QTWEBENGINE_CHROMIUM_FLAGS set the switches after --webEngineArgs
        // are not read. keys() returns a copy, so removing while looping is fine.
        for (const QString& key : env.keys())
            if (key.startsWith(QLatin1String("WRENFOLD_")) || key == QLatin1String("QTWEBENGINE_CHROMIUM_FLAGS"))
                env.remove(key);
        // Needs no display, so the runs work on a machine without a desktop.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Chromium does not start as root with its sandbox on, and these runs need root.
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        // Settings, web storage and the instance lock in a place of their own.
        for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString dir = home.filePath(QString::fromLatin1(var));
            QDir().mkpath(dir);
            // A runtime directory must be open to its owner alone; Qt checks the permissions of
            // XDG_RUNTIME_DIR.
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(QString::fromLatin1(var), dir);
        }
        env.insert(QStringLiteral("WRENFOLD_PROBE"), QString::fromUtf8(spec.probe));
        // The empty value is enough: the network run is switched on by the variable being there.
        if (spec.network)
            env.insert(QStringLiteral("WRENFOLD_NET"), QString()); // present, empty

        // The script's own options come before the "--", the command it runs after it.
        QStringList arguments{fixtures + QStringLiteral("/offline.sh")};
        if (spec.overlay)
            arguments << QStringLiteral("--root") << fixtures + QStringLiteral("/probe-overlays/") + QLatin1String(spec.overlay);
        // --webEngineArgs has to come last before the switches, as everything after it goes to the
        // engine. The fixtures answer for the services' hosts with a certificate the engine would
        // otherwise refuse.
        arguments << QStringLiteral("--") << QStringLiteral(WF_APP_BINARY) << QStringLiteral("--webEngineArgs")
                  << QStringLiteral("--ignore-certificate-errors");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("bash"), arguments);
    };

    // A few at a time: each run is a whole web engine, and a starved one
    // misses the probe's fixed seconds.
    constexpr size_t atOnce = 5;
    // The three lists below share the index of runSpecs, and processes.size() is also the index of
    // the next run to start.
    constexpr size_t total = std::size(runSpecs);
    std::vector<std::unique_ptr<QProcess>> processes;
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    std::vector<bool> collected(total, false);
    size_t running = 0;
    size_t done = 0;
    // One limit of six minutes for all runs together. Once it has passed, runs still going are
    // killed, and any started later are killed at the next look, so the loop still comes to an
    // end.
    QDeadlineTimer deadline(360000);
    while (done < total) {
        // Fills the free places in table order. A run that ends makes room for the next one on the
        // following turn.
        while (running < atOnce && processes.size() < total) {
            homes.push_back(std::make_unique<QTemporaryDir>());
            processes.push_back(std::make_unique<QProcess>());
            launch(runSpecs[processes.size() - 1], *processes.back(), *homes.back());
            ++running;
        }
        // Waits with the event loop running, through which QProcess takes in output and notices
        // that a process has ended; with a plain sleep its state would stay at running.
        QTest::qWait(200);
        for (size_t i = 0; i < processes.size(); ++i) {
            QProcess& process = *processes[i];
            if (collected[i])
                continue;
            // Runs still going are passed over until the deadline. After it, a run is killed and
            // then collected like the others, with whatever it had printed.
            if (process.state() != QProcess::NotRunning) {
                if (!deadline.hasExpired())
                    continue;
                process.kill();
                process.waitForFinished(10000);
            }
            // Marked before the output is read, so that a run is counted and stored just once.
            collected[i] = true;
            --running;
            ++done;
            Run result;
            const QString out = QString::fromUtf8(process.readAllStandardOutput());
            result.lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            result.errors = QString::fromUtf8(process.readAllStandardError());
            result.exitStatus = process.exitStatus();
            result.exitCode = process.exitCode();
            // Kept beside the test for a look after a failure.
            QFile log(QStringLiteral("probe-%1.log").arg(QLatin1String(runSpecs[i].name)));
            // The log goes to the current directory. One that cannot be opened is left out without
            // failing the test.
            if (log.open(QIODevice::WriteOnly))
                log.write((result.report() + QLatin1Char('\n')).toUtf8());
            // Only the first such message is kept; the loop goes on to collect the remaining runs.
            if (result.exitCode == 77 && m_skip.isEmpty())
                m_skip = result.errors.trimmed();
            m_runs.insert(QString::fromLatin1(runSpecs[i].name), result);
        }
    }
    // The skip waits until all runs are over, so no process is left behind.
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
}

// Follows the video probe from second to second: the form of each status line, then play at 6,
// pause at 12, resume with a seek at 15 and next at 19, each matched with what the page reported.
void ProbeRunTests::videoProbeTimeline()
{
    const Run& r = run("video");
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    // 39 status lines in order, one for each second, none missing and none doubled. Later lookups
    // of a tick rely on this, since taking a line at index -1 would abort.
    QCOMPARE(r.statusTicks(), range(1, 39, 1));
    // The sixth group is the address. The title and artist may hold any text, so it is taken after
    // the last " | " of the line.
    static const QRegularExpression status(QStringLiteral(
        "^t=[ \\d]\\d ready=(true|false) logged=(true|false|nil) playing=(true|false) time=\\d+\\.\\d/\\d+ "
        "ad=(true|false) vol=\\d+ art=(yes|-) \\| .* — .* \\| (.*)$"));
    for (const QString& line : r.lines) {
        if (!line.startsWith(QLatin1String("t=")))
            continue;
        const QRegularExpressionMatch m = status.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        QVERIFY2(m.captured(6).size() <= 70, qPrintable(line));
    }
    // The played list's address is longer than a status line shows.
    const QString chosen = QStringLiteral("https://music.youtube.com/watch?v=listVid0005&list=") + chartList;
    // Of the 97 characters the first 70 remain, which end 19 characters into the list's id.
    QVERIFY(r.lines.at(r.find(QStringLiteral("t=39 "))).endsWith(QStringLiteral("| ") + chosen.left(70)));

    // At 6 the play decision is taken at once; the check's reply follows and
    // shows the video as it was before the press.
    const int six = r.find(QStringLiteral("t= 6 "));
    QVERIFY2(r.lines.at(six).contains(QStringLiteral(
                 "ready=true logged=true playing=false time=0.0/240 ad=false vol=64 art=yes | Probe Song — Probe Band | ")),
             qPrintable(r.lines.at(six)));
    // The search starts at the status line of second 6, and the index must be greater than it, so
    // a missing line (-1) fails here.
    const int press = r.find(QStringLiteral("  → нажимаю ▶"), six);
    QVERIFY2(press > six, qPrintable(r.report()));
    QCOMPARE(r.lines.at(r.find(QStringLiteral("  video:"), six)), QStringLiteral("  video: true paused=true rs=4"));
    QVERIFY(r.find(QStringLiteral("  video:"), six) > press);
    // The page itself must report the play after the probe announced it; the announcement alone
    // proves nothing.
    QVERIFY(r.find(QStringLiteral("FIXTURE bar:play"), press) > press);

    // Each command reaches the page after it is announced and before the next one.
    const int pause = r.find(QStringLiteral("  → пауза"), r.find(QStringLiteral("t=12 ")));
    // Each search starts from the status line of its own second, so a line printed earlier in the
    // run cannot be taken for this command.
    const int resume = r.find(QStringLiteral("  → ▶ и перемотка на 60 с"), r.find(QStringLiteral("t=15 ")));
    const int next = r.find(QStringLiteral("  → следующая"), r.find(QStringLiteral("t=19 ")));
    QVERIFY2(pause > 0 && resume > pause && next > resume, qPrintable(r.report()));
    // Looks for whatever the player bar reports first after the announcement, so a stray play
    // before the pause would fail the comparison.
    const int paused = r.find(QStringLiteral("FIXTURE bar:"), pause);
    QCOMPARE(r.lines.at(paused), QStringLiteral("FIXTURE bar:pause"));
    QVERIFY(paused < resume);
    const int played = r.find(QStringLiteral("FIXTURE bar:"), resume);
    // Only the start is compared, because a play report goes on with the muted state that
    // videoProbeKeepsEveryMediaMuted reads.
    QVERIFY(r.lines.at(played).startsWith(QLatin1String("FIXTURE bar:play")));
    const int seek = r.find(QStringLiteral("FIXTURE player:seek"), resume);
    QCOMPARE(r.lines.at(seek), QStringLiteral("FIXTURE player:seek 60"));
    // Resuming and seeking may reach the page in either order, but both must be there before next
    // is announced.
    QVERIFY(played < next && seek < next);
    QCOMPARE(r.lines.at(r.find(QStringLiteral("FIXTURE bar:"), next)), QStringLiteral("FIXTURE bar:next probeVideo2"));
    QVERIFY(r.lines.at(r.find(QStringLiteral("t=18 "))).contains(QStringLiteral("playing=true time=6")));
    QVERIFY(r.lines.at(r.find(QStringLiteral("t=22 "))).contains(QStringLiteral("| Second Song — Probe Band |")));
}

// Follows the second half of the same run: the playlist search after 22, the opened list after 28,
// and the chosen song after 38.
void ProbeRunTests::videoProbePlaylist()
{
    const Run& r = run("video");
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    // Matching, look-alike and repeated browse ids: three distinct lists, "VL" stripped.
    const int found = r.find(QStringLiteral("  плейлисты в поиске:"), r.find(QStringLiteral("t=22 ")));
    QVERIFY2(found > 0, qPrintable(r.report()));
    QCOMPARE(r.lines.at(found), QStringLiteral("  плейлисты в поиске: [\"%1\", \"RDCLAKfixtureMix\", \"OLAKfixtureAlbumList\"]").arg(chartList));
    // The song playing at this moment is named, so the report after 28 can tell that opening the
    // list did not interrupt it.
    QCOMPARE(r.lines.at(found + 1), QStringLiteral("  → открываю плейлист %1 (сейчас играет: Second Song )").arg(chartList));
    // The list is requested by its browse id, with the "VL" that the printed id lacks back in
    // front.
    QVERIFY(r.find(QStringLiteral("FIXTURE api:browse VL") + chartList) > found);

    const int report = r.find(QStringLiteral("  песен в плейлисте:"), r.find(QStringLiteral("t=28 ")));
    QVERIFY2(report > 0, qPrintable(r.report()));
    // The count covers all six songs, while only the first three are named.
    QCOMPARE(r.lines.at(report), QStringLiteral("  песен в плейлисте: 6 ошибка: false | первые: [\"Chart Song 1 — Chart Band 1\", "
                                                "\"Chart Song 2 — Chart Band 2\", \"Chart Song 3 — Chart Band 3\"]"));
    QCOMPARE(r.lines.at(report + 1), QStringLiteral("  музыка не прервалась: true | открыт плейлист: ") + chartList);
    // Song five has the video id listVid0005, which the watch request checked next must carry
    // together with the list.
    QCOMPARE(r.lines.at(report + 2), QStringLiteral("  → выбираю 5-ю песню: Chart Song 5"));
    QVERIFY(r.find(QStringLiteral("FIXTURE GET music.youtube.com /watch?v=listVid0005&list=") + chartList, report) > report);

    const int check = r.find(QStringLiteral("  играет:"), r.find(QStringLiteral("t=38 ")));
    // value() gives an empty text for index -1, so a missing line shows up as a failed comparison
    // instead of an abort.
    QCOMPARE(r.lines.value(check),
             QStringLiteral("  играет: Chart Song 5 — играет ли: true | та самая: true | адрес с плейлистом: true"));
    // The queue line ends the run, with positions counted from 1.
    QCOMPARE(r.probeLines().constLast(), QStringLiteral("  очередь после выбора: 6 песен, текущая № 5"));
    QVERIFY(r.find(QStringLiteral("  очередь")) > r.find(QStringLiteral("t=39 ")));
}

// Collects the fixture reports that state whether a media element is muted, and requires the
// answer yes in all of them.
void ProbeRunTests::videoProbeKeepsEveryMediaMuted()
{
    const Run& r = run("video");
    QStringList reports;
    for (const QString& line : r.lines)
        if (line.startsWith(QLatin1String("FIXTURE ")) && line.contains(QLatin1String("muted=")))
            reports << line;
    // The page unmutes before it plays and again while it plays; a subframe
    // plays by itself. All of it stays muted.
    for (const char* what : {"FIXTURE bar:play", "FIXTURE next plays", "FIXTURE media main playing",
                             "FIXTURE media main unmuted later", "FIXTURE media frame playing"})
        QVERIFY2(!reports.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(QLatin1String(what)))).isEmpty(),
                 what);
    // Runs after the check that each kind of report was seen; on an empty list this loop would
    // prove nothing.
    for (const QString& line : reports)
        QVERIFY2(line.endsWith(QLatin1String("muted=true")), qPrintable(line));
}

// Pairs a run with the watch address its probe value must lead to. The value is used when it has
// exactly 11 characters, whatever they are; otherwise the built-in video is opened.
void ProbeRunTests::videoValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("watch");
    QTest::newRow("11 characters") << "video" << "/watch?v=probeVideo1";
    QTest::newRow("10 characters") << "video10" << "/watch?v=" + builtInVideo;
    QTest::newRow("12 characters") << "video12" << "/watch?v=" + builtInVideo;
    // Blanks count as characters: "abc def ghi" has 11 and is used as it stands, percent-encoded
    // in the address.
    QTest::newRow("11 with blanks") << "blank" << "/watch?v=abc%20def%20ghi";
}

void ProbeRunTests::videoValue()
{
    QFETCH(QString, name);
    QFETCH(QString, watch);
    const Run& r = m_runs[name];
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    // Both searches must stop at the same line, so the very first watch request is the expected
    // one. Two misses would be equal too, which the next check rules out.
    QCOMPARE(r.find(QStringLiteral("FIXTURE GET music.youtube.com /watch")),
             r.find(QStringLiteral("FIXTURE GET music.youtube.com ") + watch));
    QVERIFY(r.find(QStringLiteral("FIXTURE GET music.youtube.com ") + watch) >= 0);
    QCOMPARE(r.statusTicks(), range(1, 39, 1));
}

void ProbeRunTests::videoAlreadyPlaying()
{
    // The built-in video starts by itself: no press at 6, the check still reports.
    const Run& r = run("video10");
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    const int six = r.find(QStringLiteral("t= 6 "));
    // Whether the video is already playing by second 6 depends on the machine's speed, so a slow
    // start skips the test and does not fail it.
    if (!r.lines.at(six).contains(QStringLiteral("playing=true")))
        QSKIP("the built-in video had not started by second 6 on this busy machine");
    // The whole run must be free of a press: -1 means that no such line was printed.
    QCOMPARE(r.find(QStringLiteral("  → нажимаю ▶")), -1);
    QCOMPARE(r.lines.value(r.find(QStringLiteral("  video:"), six)), QStringLiteral("  video: true paused=false rs=4"));
}

void ProbeRunTests::signInWindowRefused()
{
    // Nothing loaded and nobody signed in: play asks for the sign-in window.
    const Run& r = run("blank");
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    const int press = r.find(QStringLiteral("  → нажимаю ▶"), r.find(QStringLiteral("t= 6 ")));
    QVERIFY2(press > 0, qPrintable(r.report()));
    // The probe prints this note in place of showing the window, and it must come after the press
    // that asked for it.
    QVERIFY(r.find(QStringLiteral("(окно входа не показываю — проверка)"), press) > press);
    // Confirms the starting point: not signed in and nothing playing when play was pressed.
    QVERIFY(r.lines.at(r.find(QStringLiteral("t= 6 "))).contains(QStringLiteral("logged=false playing=false")));
}

void ProbeRunTests::playlistSearchKeepsError()
{
    // The page lacks the interface's configuration: the search body throws,
    // and the line carries what it threw.
    const Run& r = run("noconfig");
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    const int failed = r.find(QStringLiteral("  плейлист не нашёлся:"));
    // The failure must come after second 22, where the search takes place. A missing line is -1
    // and fails as well.
    QVERIFY2(failed > r.find(QStringLiteral("t=22 ")), qPrintable(r.report()));
    QCOMPARE(r.lines.at(failed), QStringLiteral("  плейлист не нашёлся: failure(no context)"));
    // With no list found, the run goes on to its end without opening one.
    QCOMPARE(r.find(QStringLiteral("  → открываю плейлист")), -1);
}

// Follows the Spotify site probe, which prints its status every three seconds: the page check
// after 9, the search before 12, the results after 18 and the end at 21.
void ProbeRunTests::siteProbeSpotify()
{
    const Run& r = run("spotify");
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    QCOMPARE(r.statusTicks(), range(3, 21, 3));
    // Title and artist are empty, which leaves two blanks on either side of the dash.
    QCOMPARE(r.lines.at(r.find(QStringLiteral("t=9 "))),
             QStringLiteral("t=9 ready=true logged=false playing=false  —  | https://open.spotify.com/"));
    // Addresses are cut to 60 characters.
    QCOMPARE(r.lines.at(r.find(QStringLiteral("t=21 "))),
             QStringLiteral("t=21 ready=true logged=false playing=false  —  | ")
                 + QStringLiteral("https://open.spotify.com/search/Daft%20Punk%20Get%20Lucky/tracks").left(60));

    const int check = r.find(QStringLiteral("  проверка: success("), r.find(QStringLiteral("t=9 ")));
    QVERIFY2(check > 0, qPrintable(r.report()));
    // Removes the prefix and the closing bracket of "success(...)", which leaves the JSON the page
    // returned.
    const QString json = r.lines.at(check).mid(QStringLiteral("  проверка: success(").size()).chopped(1);
    const QJsonObject c = QJsonDocument::fromJson(json.toUtf8()).object();
    QVERIFY2(!c.isEmpty(), qPrintable(json));
    // The page asks for each key system, and each must be refused with the standard error name.
    for (const char* system : {"fairplay", "fairplay1", "widevine"})
        QCOMPARE(c.value(QLatin1String(system)).toString(), QStringLiteral("NotSupportedError"));
    QCOMPARE(c.value("hooked").toBool(), true);
    // Arrays are compared in order, so the handlers must be listed exactly in this sequence.
    QCOMPARE(c.value("handlers").toArray(),
             (QJsonArray{"play", "pause", "nexttrack", "previoustrack", "seekto"}));
    QCOMPARE(c.value("externalAPI").toString(), QStringLiteral("undefined"));
    QCOMPARE(c.value("title").toString(), QStringLiteral("Spotify"));
    // The default of true makes a missing key fail the check instead of passing as false.
    QCOMPARE(c.value("unsupported").toBool(true), false);
    // Five controls name signing in; four are listed, cut to 80, 60 and 20.
    const QJsonArray login = c.value("login").toArray();
    QCOMPARE(login.size(), 4);
    // An entry has four fields joined by " | "; the empty ones keep their place, so the visible
    // text is the fourth.
    QCOMPARE(login.at(0).toString(), QStringLiteral("BUTTON  |  |  | Log in"));
    const QStringList long_ = login.at(1).toString().split(QStringLiteral(" | "));
    QCOMPARE(long_.size(), 4);
    // After "A " the link is exactly 80 characters long, where it was cut.
    QCOMPARE(long_.at(0), QStringLiteral("A https://accounts.spotify.com/en/login?continue=https%3A%2F%2Fopen.spotify.com%2F"));
    QCOMPARE(long_.at(2).size(), 60);
    // Cut to 20 characters, in the middle of the sentence.
    QCOMPARE(long_.at(3), QStringLiteral("Sign in to keep your"));
    QCOMPARE(login.at(2).toString(), QStringLiteral("BUTTON  | Log in with Google | social | G"));

    // The search must be announced between the status lines of 9 and 12, and the results further
    // down between those of 18 and 21.
    const int search = r.find(QStringLiteral("  → ищу «"));
    QVERIFY(search > r.find(QStringLiteral("t=9 ")) && search < r.find(QStringLiteral("t=12 ")));
    QVERIFY(r.lines.at(search).endsWith(QStringLiteral("» на сайте Spotify")));
    const int found = r.find(QStringLiteral("  найдено:"));
    QVERIFY(found > r.find(QStringLiteral("t=18 ")) && found < r.find(QStringLiteral("t=21 ")));
    QVERIFY2(r.lines.at(found).startsWith(QStringLiteral("  найдено: 4 ошибка: false | первые: [\"Get Lucky 1 — Daft Punk, "
                                                          "Pharrell Williams [track_fixtureTrack1]\", ")),
             qPrintable(r.lines.at(found)));
    QVERIFY(r.lines.at(found + 1).startsWith(QStringLiteral("  адрес страницы: https://open.spotify.com/search/")));
    QVERIFY(r.lines.at(found + 1).endsWith(QStringLiteral("/tracks | вход: false")));
    QVERIFY(r.probeLines().constLast().startsWith(QLatin1String("t=21 ")));
}

// Follows the run with WRENFOLD_NET set on the crowded fixture pages. The page is moved to a
// search view at 6, and the run closes with one JSON summary of requests, visible text, test ids
// and class names.
void ProbeRunTests::siteProbeNetwork()
{
    const Run& r = run("net");
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    // Ends after the summary at 18, before the Spotify report of 20.
    QCOMPARE(r.statusTicks(), range(3, 18, 3));
    QCOMPARE(r.find(QStringLiteral("  найдено:")), -1);
    // The history navigation at 6 showed the page's own search view.
    const int view = r.find(QStringLiteral("FIXTURE spotify search view: Daft Punk"));
    QVERIFY2(view > r.find(QStringLiteral("t=6 ")) && view < r.find(QStringLiteral("t=9 ")), qPrintable(r.report()));
    QVERIFY(r.lines.at(r.find(QStringLiteral("t=9 "))).endsWith(QStringLiteral("/search?text=Daft%20Punk")));
    QVERIFY(r.after(QStringLiteral("  проверка: ")).contains(QStringLiteral("\"unsupported\":true")));
    QVERIFY(r.find(QStringLiteral("  → ищу «")) > r.find(QStringLiteral("t=9 ")));

    const int net = r.find(QStringLiteral("  СЕТЬ: "), r.find(QStringLiteral("t=18 ")));
    QVERIFY2(net > 0, qPrintable(r.report()));
    QCOMPARE(r.probeLines().constLast(), r.lines.at(net));
    // The prefix "  СЕТЬ: " is 8 characters long; what follows is the JSON.
    const QJsonObject s = QJsonDocument::fromJson(r.lines.at(net).mid(8).toUtf8()).object();
    QVERIFY(s.value("url").toString().startsWith(QLatin1String("https://open.spotify.com/search/")));
    const QJsonArray hosts = s.value("hosts").toArray();
    QCOMPARE(hosts.size(), 80); // of 87 distinct requests
    // The fetch and the request object, each cut to scheme, host and first segment.
    QCOMPARE(hosts.at(0).toString(), QStringLiteral("https://open.spotify.com/api"));
    QCOMPARE(hosts.at(1).toString(), QStringLiteral("https://spclient.wg.spotify.com/melody"));
    // Accepts a scheme, a host and at most one path segment; a second slash in the path or a query
    // does not match.
    static const QRegularExpression cut(QStringLiteral("^https://[^/?]+(/[^/?]*)?$"));
    for (const QJsonValue& host : hosts)
        QVERIFY2(cut.match(host.toString()).hasMatch(), qPrintable(host.toString()));
    // The sizes here are exact: 700 characters of text, then 60 test ids and 20 class names. The
    // fixture page must offer at least that much of each.
    QCOMPARE(s.value("text").toString().size(), 700);
    QVERIFY(s.value("text").toString().contains(QStringLiteral("update your browser")));
    QCOMPARE(s.value("testids").toArray().size(), 60);
    QVERIFY(s.value("testids").toArray().contains(QStringLiteral("search-view")));
    const QJsonArray classes = s.value("classes").toArray();
    QCOMPARE(classes.size(), 20);
    // The class names listed are those that contain "track", in upper or lower case.
    for (const QJsonValue& name : classes)
        QVERIFY(name.toString().contains(QLatin1String("track"), Qt::CaseInsensitive));
}

// Two ways a network run can end: with a summary at 18 when the page answers, or by giving up at
// 30 when it hangs.
void ProbeRunTests::networkSummaryEndsRun_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lastTick");
    QTest::addColumn<QString>("summary");
    // An answered run's summary opens with the brace of its JSON; the one given up has a dash in
    // that place.
    QTest::newRow("answered") << "net" << 18 << "  СЕТЬ: {";
    // Nothing answers from the search view on: the give-up at 30 ends the run,
    // and the replies still due when the page goes print nothing.
    QTest::newRow("hung page") << "hung" << 30 << "  СЕТЬ: -";
}

void ProbeRunTests::networkSummaryEndsRun()
{
    QFETCH(QString, name);
    QFETCH(int, lastTick);
    QFETCH(QString, summary);
    const Run& r = m_runs[name];
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    // Ticks up to lastTick and no further: range(3, 18, 3) gives six for the answered run,
    // range(3, 30, 3) ten for the hung one.
    QCOMPARE(r.statusTicks(), range(3, lastTick, 3));
    const QStringList lines = r.probeLines();
    // There must be just one summary line, even where replies were still due at the end.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^  СЕТЬ:"))).size(), 1);
    QVERIFY2(lines.constLast().startsWith(summary), qPrintable(r.report()));
}

// Follows the Yandex probe: the search is announced between 3 and 6, its results come between 6
// and 9, and the run ends at 12.
void ProbeRunTests::siteProbeYandex()
{
    const Run& r = run("yandex");
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    QCOMPARE(r.statusTicks(), range(3, 12, 3));
    const int search = r.find(QStringLiteral("  → ищу на Яндексе «"));
    QVERIFY(search > r.find(QStringLiteral("t=3 ")) && search < r.find(QStringLiteral("t=6 ")));
    QVERIFY(r.lines.at(search).endsWith(QStringLiteral("»")));
    // Qt's own network layer reached the local endpoint, trusting the fixture CA.
    QVERIFY(r.find(QStringLiteral("FIXTURE GET api.music.yandex.net /search?text=")) > search);
    const int found = r.find(QStringLiteral("  Яндекс нашёл:"));
    QVERIFY(found > r.find(QStringLiteral("t=6 ")) && found < r.find(QStringLiteral("t=9 ")));
    // Four songs are counted and three named. Several artists are joined by commas, and the third
    // song shows no length, so the " · " part is absent from it.
    QCOMPARE(r.lines.at(found), QStringLiteral("  Яндекс нашёл: 4 ошибка: false | первые: [\"Группа крови — Кино · 4:45 [301_2001]\", "
                                               "\"Кукушка — Кино · 6:41 [302_2002]\", \"Звезда по имени Солнце — Кино, Виктор Цой [303_2004]\"]"));
    QVERIFY(r.after(QStringLiteral("  проверка: ")).contains(QStringLiteral("\"externalAPI\":\"object\"")));
    QVERIFY(r.probeLines().constLast().startsWith(QLatin1String("t=12 ")));
}

// For this value the probe loads YouTube Music, so the signed-in state is unknown and printed as
// nil.
void ProbeRunTests::siteProbeApple()
{
    // No web player of its own: the YouTube Music root, no search, the end at 12.
    const Run& r = run("apple");
    QVERIFY2(r.endedWell(), qPrintable(r.report()));
    QCOMPARE(r.statusTicks(), range(3, 12, 3));
    QCOMPARE(r.lines.at(r.find(QStringLiteral("t=12 "))),
             QStringLiteral("t=12 ready=true logged=nil playing=false  —  | https://music.youtube.com/"));
    // Compares whole lines, unlike find: a request for a longer path on the same host would not
    // count as the root page.
    QVERIFY(r.lines.contains(QStringLiteral("FIXTURE GET music.youtube.com /")));
    // No search may be announced anywhere in the run.
    QCOMPARE(r.find(QStringLiteral("  → ищу")), -1);
    QVERIFY(r.probeLines().constLast().startsWith(QLatin1String("t=12 ")));
}

// The class with Q_OBJECT is declared in a .cpp file, so its .moc has to be included below or the
// program does not link.
WRENFOLD_TEST_MAIN(ProbeRunTests)

#include "test_probes.moc"
