/*
 * Checks how polling a fake music app turns its replies into the track, cover, notice and like
 * state of a PlayerModel. Activating a source polls at once, so a test sets up the fake first,
 * activates, then changes the fake and calls poll by hand for each further step. Signal spies are
 * created after activation so that they count only the later changes. The poll timer itself
 * matters only in the test of polling rates.
 */
#include "test_musicapp.h"

#include "shared/lang.h"
#include "sourcefixture.h"
#include "testimages.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString artQuery = Expected::tell(QStringLiteral("get raw data of artwork 1 of current track"));
const QString getFavorited = Expected::tell(QStringLiteral("get favorited of current track"));
const QString getLoved = Expected::tell(QStringLiteral("get loved of current track"));

// The title goes first and the subtitle second, the same order the notice rows below use.
Notice notInstalled()
{
    return {QStringLiteral("Apple Music") + L(": нет приложения", ": app not installed"),
            L("Установите «Музыку»", "Install the Music app")};
}

} // namespace

void TestAppScriptPoll::absentAppShowsNotInstalledAndSendsNothing()
{
    // The platform default: no Music app and no scripting service on this machine.
    PlayerModel model;
    AppScriptSource source(SourceKind::apple, model);
    source.activate();
    QCOMPARE(model.notice(), notInstalled());
    QVERIFY(model.pageReady());
    QVERIFY(model.track().isEmpty());
    // The login flag is set although the track is empty, so isEmpty does not take it into account.
    QCOMPARE(model.track().loggedIn, std::optional<bool>(true));
    source.run(Command::toggle());
    source.run(Command::seek(10));
    source.deactivate();
    // An empty cache shows that neither the two commands nor deactivate compiled a script.
    QCOMPARE(source.bridge().cacheSize(), 0);
}

void TestAppScriptPoll::notInstalledSendsNothing()
{
    SourceFixture f;
    f.app.isInstalled = false;
    f.app.isRunning = false;
    f.source.activate();
    QCOMPARE(f.model.notice(), notInstalled());
    for (const Command& c : {Command::toggle(), Command::next(), Command::like(), Command::volume(3)})
        f.source.run(c);
    f.source.showWindow();
    f.publish("x", "1", true);
    f.source.deactivate();
    QVERIFY(f.app.compiled.isEmpty());
    QCOMPARE(f.app.launches, 0);
    QCOMPARE(f.app.opens, 0);
}

// The first two rows keep the state at "playing", so their notices can only come from the running
// and access checks, which must win over the player state.
void TestAppScriptPoll::notices_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("not running") << false << false << "playing" << L("«Музыка» не запущена", "Music isn’t running")
                                 << L("▶ — запущу и включу", "▶ — launch and play");
    QTest::newRow("no access") << true << true << "playing" << L("Нет доступа к «Музыке»", "No access to Music")
                               << L("Разрешите в Настройках → Конфиденциальность → Автоматизация",
                                    "Allow in Settings → Privacy & Security → Automation");
    QTest::newRow("stopped") << true << false << "stopped" << L("Сейчас ничего не играет", "Nothing is playing")
                             << L("▶ — продолжить", "▶ — resume");
}

void TestAppScriptPoll::notices()
{
    QFETCH(bool, running);
    QFETCH(bool, refused);
    QFETCH(QString, state);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    SourceFixture f;
    // Starts from a healthy poll with a track and a cover, so that the clearing below has
    // something to remove.
    f.app.artwork = TestImages::png({8, 8}, Qt::red);
    f.source.activate();
    QVERIFY(!f.model.notice());
    QVERIFY(!f.model.track().isEmpty());
    QVERIFY(!f.model.art().isNull());

    f.app.isRunning = running;
    f.app.refuseAutomation = refused;
    f.app.playerState = state;
    QSignalSpy art(&f.model, &PlayerModel::artChanged);
    f.source.poll();
    QCOMPARE(f.model.notice(), (Notice{title, subtitle}));
    QVERIFY(f.model.track().isEmpty());
    QCOMPARE(f.model.track().loggedIn, std::optional<bool>(true));
    QVERIFY(f.model.art().isNull());
    QCOMPARE(f.model.artKey, QString());
    // The cover must go in a single change, not once for the image and again for its key.
    QCOMPARE(art.count(), 1);
    // A closed app must not be sent the state query, because addressing an app by script can start
    // it.
    if (!running)
        QCOMPARE(f.stateQueries(), 1); // only the first, healthy poll asked
}

void TestAppScriptPoll::shortReplyChangesNothing()
{
    SourceFixture f;
    f.source.activate();
    const Track before = f.model.track();
    // Stopping first leaves an empty track and a standing notice, so any effect of the short reply
    // would be visible against them.
    f.app.playerState = QStringLiteral("stopped");
    f.source.poll();
    const std::optional<Notice> stopped = f.model.notice();
    QVERIFY(stopped);

    // Eight tab-separated fields where nine are needed: the identifier at the end is absent. The
    // whole reply is dropped, so even its "playing" does not lift the stopped notice.
    f.app.stateReply = QStringLiteral("a\tb\tc\t\t1\t2\tplaying\t50");
    QSignalSpy track(&f.model, &PlayerModel::trackChanged);
    QSignalSpy notice(&f.model, &PlayerModel::noticeChanged);
    f.source.poll();
    QCOMPARE(track.count(), 0);
    QCOMPARE(notice.count(), 0);
    QCOMPARE(f.model.notice(), stopped);
    QVERIFY(before != f.model.track());
}

// A reply holds title, artist, album, cover address, duration, position, state, volume and
// identifier, split by tabs. Times arrive in milliseconds and are stored in seconds: 395500
// becomes 395.5 and 12345 becomes 12.345.
void TestAppScriptPoll::fields_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artURL");
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("time");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<double>("volume");
    QTest::addColumn<QString>("videoId");

    QTest::newRow("nine fields") << "T\tA\tB\t\t395500\t12345\tplaying\t35\tABC" << "T" << "" << 395.5 << 12.345
                                 << true << 35.0 << "ABC";
    QTest::newRow("tenth ignored") << "T\tA\tB\t\t1000\t0\tplaying\t35\tABC\textra" << "T" << "" << 1.0 << 0.0
                                   << true << 35.0 << "ABC";
    QTest::newRow("paused") << "T\tA\tB\t\t1000\t0\tpaused\t35\tABC" << "T" << "" << 1.0 << 0.0 << false << 35.0
                            << "ABC";
    // An unreadable number affects only its own field: the duration falls to 0 while the position
    // of 500 still becomes 0.5.
    QTest::newRow("duration not a number") << "T\tA\tB\t\tlong\t500\tplaying\t35\tABC" << "T" << "" << 0.0 << 0.5
                                           << true << 35.0 << "ABC";
    // Number parsing is strict: a leading blank makes the field unreadable, and so does the
    // decimal comma in the next row.
    QTest::newRow("blank before number") << "T\tA\tB\t\t 1000\t500\tplaying\t35\tABC" << "T" << "" << 0.0 << 0.5
                                         << true << 35.0 << "ABC";
    QTest::newRow("comma decimal") << "T\tA\tB\t\t1000\t5,5\tplaying\t35\tABC" << "T" << "" << 1.0 << 0.0 << true
                                   << 35.0 << "ABC";
    // A volume that cannot be read counts as full, 100, unlike times, which fall back to 0.
    QTest::newRow("empty volume") << "T\tA\tB\t\t1000\t0\tplaying\t\tABC" << "T" << "" << 1.0 << 0.0 << true
                                  << 100.0 << "ABC";
    QTest::newRow("https art") << "T\tA\tB\thttps://c.example/a.jpg\t1000\t0\tplaying\t35\tABC" << "T"
                               << "https://c.example/a.jpg" << 1.0 << 0.0 << true << 35.0 << "ABC";
    // A plain http address is dropped and leaves the cover address empty; the rest of the reply is
    // still used.
    QTest::newRow("plain http art") << "T\tA\tB\thttp://c.example/a.jpg\t1000\t0\tplaying\t35\tABC" << "T" << ""
                                    << 1.0 << 0.0 << true << 35.0 << "ABC";
    // Not-a-number and infinities count as no number; the volume stays within 0…100.
    QTest::newRow("nan and inf") << "T\tA\tB\t\tnan\tinf\tplaying\t-inf\tABC" << "T" << "" << 0.0 << 0.0 << true
                                 << 100.0 << "ABC";
    QTest::newRow("volume far above") << "T\tA\tB\t\t1000\t0\tplaying\t1e300\tABC" << "T" << "" << 1.0 << 0.0
                                      << true << 100.0 << "ABC";
    QTest::newRow("volume below zero") << "T\tA\tB\t\t1000\t0\tplaying\t-50\tABC" << "T" << "" << 1.0 << 0.0
                                       << true << 0.0 << "ABC";
}

void TestAppScriptPoll::fields()
{
    QFETCH(QString, reply);
    SourceFixture f;
    f.app.stateReply = reply;
    f.source.activate();
    const Track& t = f.model.track();
    // QTEST compares with the column of that name in the current row. Artist and album are the
    // same in all rows and need no column.
    QTEST(t.title, "title");
    QCOMPARE(t.artist, QStringLiteral("A"));
    QCOMPARE(t.album, QStringLiteral("B"));
    QTEST(t.artURL, "artURL");
    QTEST(t.duration, "duration");
    QTEST(t.time, "time");
    QTEST(t.playing, "playing");
    QTEST(t.volume, "volume");
    QTEST(t.videoId, "videoId");
    QCOMPARE(t.loggedIn, std::optional<bool>(true));
    QVERIFY(!t.ad);
    QVERIFY(!f.model.notice());
}

// The fake's position stands still unless a test moves it, so repeated polls give equal tracks and
// must stay silent. One changed field, the position or the like, is enough for one signal.
void TestAppScriptPoll::trackRepublishedOnlyOnChange()
{
    SourceFixture f;
    f.model.setPageReady(false);
    f.source.activate();
    QSignalSpy track(&f.model, &PlayerModel::trackChanged);
    QSignalSpy ready(&f.model, &PlayerModel::pageReadyChanged);
    f.source.poll();
    f.source.poll();
    QCOMPARE(track.count(), 0);
    QCOMPARE(ready.count(), 0);

    f.app.position = 3;
    f.source.poll();
    QCOMPARE(track.count(), 1);
    QCOMPARE(f.model.track().time, 3.0);

    f.app.liked = true;
    f.source.poll();
    QCOMPARE(track.count(), 2);
    QVERIFY(f.model.track().liked);
}

void TestAppScriptPoll::notANumberIsNotRepublished()
{
    // A not-a-number never equals itself: it must not reach the track.
    SourceFixture f;
    // Duration, position and volume are all unreadable here. They must become ordinary numbers, or
    // each new track would differ from the last and be published on every poll.
    f.app.stateReply = QStringLiteral("T\tA\tB\t\tnan\tnan\tplaying\tnan\tABC");
    f.source.activate();
    QSignalSpy track(&f.model, &PlayerModel::trackChanged);
    f.source.poll();
    f.source.poll();
    QCOMPARE(track.count(), 0);
}

void TestAppScriptPoll::hugeArtworkIsDecodedAtTheDrawnSize()
{
    SourceFixture f;
    // Kept at full size with four bytes a pixel, this image would take 5000 × 5000 × 4 bytes,
    // about 100 MB.
    f.app.artwork = TestImages::blankPng({5000, 5000});
    f.source.activate();
    const int side = PlayerModel::coverPixels();
    QCOMPARE(f.model.art().size(), QSize(side, side));
}

// The track identifier is the key of the cover. Three polls with one identifier cost one artwork
// query, and the new identifier "99" costs the second.
void TestAppScriptPoll::coverFetchedOncePerIdentifier()
{
    SourceFixture f;
    f.app.artwork = TestImages::png({8, 8}, Qt::blue);
    f.source.activate();
    f.source.poll();
    f.app.position = 9; // the track changes, the identifier does not
    f.source.poll();
    QCOMPARE(f.app.countExecuted(artQuery), 1);
    QCOMPARE(f.model.artKey, SourceFixture::song().id);
    QCOMPARE(f.model.art().pixelColor(0, 0), QColor(Qt::blue));

    f.app.current = SourceFixture::song(QStringLiteral("99"));
    f.app.artwork = TestImages::png({8, 8}, Qt::green);
    f.source.poll();
    QCOMPARE(f.app.countExecuted(artQuery), 2);
    QCOMPARE(f.model.artKey, QStringLiteral("99"));
    QCOMPARE(f.model.art().pixelColor(0, 0), QColor(Qt::green));
}

void TestAppScriptPoll::missingCoverClearsIt()
{
    SourceFixture f;
    f.app.artwork = TestImages::png({8, 8}, Qt::blue);
    f.source.activate();
    QVERIFY(!f.model.art().isNull());

    f.app.current = SourceFixture::song(QStringLiteral("77"));
    // Bytes arrive but do not decode. The old blue cover must still go, since it belongs to
    // another track, and the key moves on to "77" although there is no image.
    f.app.artwork = QByteArrayLiteral("not an image");
    f.source.poll();
    QVERIFY(f.model.art().isNull());
    QCOMPARE(f.model.artKey, QStringLiteral("77"));

    f.app.current = SourceFixture::song(QStringLiteral("78"));
    f.app.artwork.clear(); // the app has none: the query fails
    f.source.poll();
    QVERIFY(f.model.art().isNull());
    QCOMPARE(f.model.artKey, QStringLiteral("78"));
}

// The first poll tries "favorited" once, which fails, then "loved" as probe and again for the
// answer. Two more polls ask only "loved", which makes 2 + 2 = 4 runs, while "favorited" stays at
// 1.
void TestAppScriptPoll::likeProbeStopsOnceFound()
{
    SourceFixture f;
    f.app.likeProperties = {QStringLiteral("loved")};
    f.app.liked = true;
    f.source.activate();
    QCOMPARE(f.source.likeProp(), std::optional<QString>(QStringLiteral("loved")));
    QVERIFY(f.model.track().liked);
    // The finding poll runs the like query twice: once as the probe, once for the answer.
    QCOMPARE(f.app.countExecuted(getLoved), 2);
    f.source.poll();
    f.source.poll();
    QCOMPARE(f.app.countExecuted(getFavorited), 1);
    QCOMPARE(f.app.countExecuted(getLoved), 4);
    // The probe compiled through the cache.
    QCOMPARE(f.app.countCompiled(getLoved), 1);
}

// While no property answers, both names are tried on each poll, so two polls give two queries for
// each. The track counts as not liked until a name is found, and a name that starts to work later
// is picked up without activating again.
void TestAppScriptPoll::likeProbeRepeatsWhileNothingFound()
{
    SourceFixture f;
    f.app.likeProperties.clear();
    f.app.liked = true;
    f.source.activate();
    f.source.poll();
    QVERIFY(!f.source.likeProp());
    QVERIFY(!f.model.track().liked);
    QCOMPARE(f.app.countExecuted(getFavorited), 2);
    QCOMPARE(f.app.countExecuted(getLoved), 2);

    f.app.likeProperties = {QStringLiteral("favorited")};
    f.source.poll();
    QCOMPARE(f.source.likeProp(), std::optional<QString>(QStringLiteral("favorited")));
    QVERIFY(f.model.track().liked);
}

// The first poll already leaves the track and cover empty, so clearing them again must not emit
// their signals.
void TestAppScriptPoll::clearTrackLeavesAnEmptyTrackAlone()
{
    SourceFixture f;
    f.app.playerState = QStringLiteral("stopped");
    f.source.activate();
    QSignalSpy track(&f.model, &PlayerModel::trackChanged);
    QSignalSpy art(&f.model, &PlayerModel::artChanged);
    QSignalSpy notice(&f.model, &PlayerModel::noticeChanged);
    f.source.poll();
    QCOMPARE(track.count(), 0);
    QCOMPARE(art.count(), 0);
    QCOMPARE(notice.count(), 1); // the notice is set on every tick
}

void TestAppScriptPoll::inactiveSourceIgnoresPolls()
{
    SourceFixture f;
    f.source.poll();
    QVERIFY(f.app.compiled.isEmpty());
    QVERIFY(!f.model.pageReady());
    f.source.activate();
    f.source.deactivate();
    // Counted after deactivate, because leaving a playing app sends a pause script of its own.
    const qsizetype asked = f.app.executed.size();
    f.source.poll();
    QCOMPARE(f.app.executed.size(), asked);
}

void TestAppScriptPoll::pollingRates()
{
    SourceFixture f;
    // The timer is found by its object name, so renaming it in the source makes this lookup return
    // null.
    auto* timer = f.source.findChild<QTimer*>(QStringLiteral("poll"));
    QVERIFY(timer);
    f.source.setFastPolling(true); // inactive: only stored
    QVERIFY(!timer->isActive());
    QVERIFY(f.source.fastPolling());
    f.source.setFastPolling(false);

    f.source.activate();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), AppScriptSource::slowInterval);
    QTest::qWait(600);
    f.source.setFastPolling(false); // unchanged: the timer keeps running undisturbed
    // About 600 ms have passed by now. A restarted timer would show the whole slow interval again,
    // and repeated calls with the same value could then hold off the poll indefinitely.
    QVERIFY(timer->remainingTime() < 1400);
    f.source.setFastPolling(true);
    QCOMPARE(timer->interval(), AppScriptSource::fastInterval);

    const int asked = f.stateQueries();
    // Two further queries, not one, show that the timer repeats at the fast rate.
    QVERIFY(QTest::qWaitFor([&] { return f.stateQueries() >= asked + 2; }, 10000));

    f.source.deactivate();
    QVERIFY(!timer->isActive());
}

void TestAppScriptPoll::deactivatePausesOnlyWhilePlaying()
{
    const QString pause = Expected::tell(QStringLiteral("pause"));
    SourceFixture f;
    f.app.playerState = QStringLiteral("paused");
    f.source.activate();
    f.source.deactivate();
    QCOMPARE(f.app.countExecuted(pause), 0);

    f.app.playerState = QStringLiteral("playing");
    f.source.activate();
    QVERIFY(f.model.track().playing);
    // The app closes after the last poll, so the model still says playing. Deactivate has to check
    // again whether the app runs instead of trusting the model.
    f.app.isRunning = false;
    f.source.deactivate();
    QCOMPARE(f.app.countExecuted(pause), 0);

    // No pause was sent so far, so the fake is still playing and the next activate sees it that
    // way.
    f.app.isRunning = true;
    f.source.activate();
    f.source.deactivate();
    QCOMPARE(f.app.countExecuted(pause), 1);
    QCOMPARE(f.app.playerState, QStringLiteral("paused"));
}
