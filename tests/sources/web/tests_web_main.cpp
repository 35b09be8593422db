#include "fixtureserver.h"
#include "testmain.h"
#include "test_scripts.h"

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

WRENFOLD_TEST_MAIN(FixtureSetup, ScriptTests)

#include "tests_web_main.moc"
