/*
 * Sends player commands to a fake music app and checks which script texts reach it and what the
 * model shows afterwards. The tests build their own SourceFixture, set the fake's state, call the
 * source and then read the fake's counters. Script commands to a running app go out inside run
 * itself, while the follow-up poll and the end of a launch come later, so those tests keep the
 * event loop turning.
 */
#include "test_musicapp.h"

#include "shared/lang.h"
#include "sourcefixture.h"

#include <QSignalSpy>
#include <QTest>

// Lets a test column hold a Command inside a QVariant, which is how QFETCH gets it back.
Q_DECLARE_METATYPE(Command)

namespace {

// Upper limit in milliseconds. qWaitFor returns as soon as its condition holds, so a passing test
// does not sit through it.
constexpr int generous = 10000;

} // namespace

void TestAppScriptCommands::commandsReachTheApp_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("text");
    using Expected::tell;
    QTest::newRow("seek") << Command::seek(83.456) << tell("set player position to 83.46");
    QTest::newRow("seek before start") << Command::seek(-3) << tell("set player position to 0.00");
    // Volume is cut, not rounded: 42.9 gives 42, while the seek above rounds 83.456 to 83.46.
    QTest::newRow("volume") << Command::volume(42.9) << tell("set sound volume to 42");
    QTest::newRow("volume above") << Command::volume(150) << tell("set sound volume to 100");
    QTest::newRow("toggle") << Command::toggle() << tell("playpause");
    QTest::newRow("next") << Command::next() << tell("next track");
    QTest::newRow("previous") << Command::previous() << tell("previous track");
    QTest::newRow("like") << Command::like()
                          << tell("set favorited of current track to not (favorited of current track)");
}

void TestAppScriptCommands::commandsReachTheApp()
{
    QFETCH(Command, command);
    QFETCH(QString, text);
    SourceFixture f;
    f.source.run(command); // commands do not depend on being active
    QCOMPARE(f.app.countExecuted(text), 1);
    QVERIFY(f.app.unknown.isEmpty());
}

void TestAppScriptCommands::commandPollsAgain()
{
    SourceFixture f;
    f.source.activate();
    QCOMPARE(f.app.playerState, QStringLiteral("playing"));
    // Read after activate, whose own poll already counts, so only a later query can exceed it.
    const int asked = f.stateQueries();
    f.source.run(Command::toggle());
    QCOMPARE(f.app.playerState, QStringLiteral("paused"));
    QVERIFY(QTest::qWaitFor([&] { return f.stateQueries() > asked; }, generous));
    QVERIFY(!f.model.track().playing);
}

void TestAppScriptCommands::likeWithoutPropertyUsesFavorited()
{
    // Without activate no poll has settled the property name, so run has to find "loved" itself.
    // When neither name works, "favorited" is still sent.
    SourceFixture f;
    f.app.likeProperties = {QStringLiteral("loved")};
    f.source.run(Command::like());
    QCOMPARE(f.app.countExecuted(Expected::tell("set loved of current track to not (loved of current track)")), 1);
    QVERIFY(f.app.liked);

    SourceFixture none;
    none.app.likeProperties.clear();
    none.source.run(Command::like());
    QCOMPARE(none.app.countExecuted(
                 Expected::tell("set favorited of current track to not (favorited of current track)")),
             1);
}

void TestAppScriptCommands::toggleWhileClosedLaunches_data()
{
    QTest::addColumn<bool>("otherThread");
    QTest::newRow("completion on the main thread") << false;
    QTest::newRow("completion on another thread") << true;
}

void TestAppScriptCommands::toggleWhileClosedLaunches()
{
    QFETCH(bool, otherThread);
    // A launch must end in play, which names the wanted state; playpause would flip whatever state
    // the app starts in.
    const QString play = Expected::tell(QStringLiteral("play"));
    SourceFixture f;
    f.app.isRunning = false;
    f.app.playerState = QStringLiteral("paused");
    f.app.completeLaunchOnOtherThread = otherThread;
    f.source.activate();
    const int asked = f.stateQueries();

    f.source.run(Command::toggle());
    QCOMPARE(f.app.launches, 1);
    QCOMPARE(f.app.opens, 0); // launched in the background, not brought forward
    QCOMPARE(f.model.notice(), (Notice{L("Запускаю «Музыку»…", "Launching Music…"), L("Секунду", "One moment")}));
    QCOMPARE(f.app.countExecuted(play), 0);
    QCOMPARE(f.app.countExecuted(Expected::tell("playpause")), 0);

    QVERIFY(QTest::qWaitFor([&] { return f.app.countExecuted(play) == 1; }, generous));
    QVERIFY(f.stateQueries() > asked);
    QVERIFY(!f.model.notice());
    QVERIFY(f.model.track().playing);
}

void TestAppScriptCommands::otherCommandsWhileClosedDoNothing()
{
    SourceFixture f;
    f.app.isRunning = false;
    for (const Command& c : {Command::next(), Command::previous(), Command::seek(4), Command::volume(9),
                             Command::like()})
        f.source.run(c);
    // Gives a delayed launch or poll time to show up before the counters are read.
    QTest::qWait(400);
    QVERIFY(f.app.compiled.isEmpty());
    QCOMPARE(f.app.launches, 0);
}

void TestAppScriptCommands::launchWithoutLocationDoesNothing()
{
    SourceFixture f;
    f.app.isRunning = false;
    f.app.appLocation.clear();
    // Without a location no launch can begin, so the launching notice must not appear either.
    QSignalSpy notice(&f.model, &PlayerModel::noticeChanged);
    f.source.run(Command::toggle());
    QCOMPARE(f.app.launches, 0);
    QCOMPARE(notice.count(), 0);
}

void TestAppScriptCommands::showWindow()
{
    SourceFixture f;
    f.source.showWindow();
    QCOMPARE(f.app.opens, 1);
    f.app.appLocation.clear();
    f.source.showWindow();
    QCOMPARE(f.app.opens, 1);
}
