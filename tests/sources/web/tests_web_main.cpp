#include "fixtureserver.h"
#include "testmain.h"
#include "test_musicpage.h"
#include "test_scripts.h"
#include "test_trackparse.h"

// The fixture server must run before the first page starts the web engine.
class FixtureSetup : public QObject {
    Q_OBJECT
private slots:
    void startFixtures()
    {
        static FixtureServer server;
        QVERIFY(server.start());
    }
};

WRENFOLD_TEST_MAIN(TrackParseTests, FixtureSetup, ScriptTests, MusicPageTests)

#include "tests_web_main.moc"
