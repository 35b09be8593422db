/*
 * Feeds made-up environments to StartupEnvironment::decide and compares what it wants set, what it
 * notes and whether it counts the session as graphical. Table rows give "NAME=value" pairs, envOf
 * turns them into an environment, and valueSet reads one variable back out of the decision. An
 * expected "<unset>" therefore means decide left that variable alone, not that the variable is
 * missing from the input. The last test covers logging rules instead, which are state of the whole
 * process and are cleared again at its end.
 */
#include "main/startupenv.h"
#include "shared/lang.h"
#include "testmain.h"

#include <QLoggingCategory>
#include <QProcessEnvironment>

namespace {

// "NAME=value" pairs; everything else about the environment is empty.
QProcessEnvironment envOf(const QStringList& pairs)
{
    QProcessEnvironment env(QProcessEnvironment::InheritFromParent);
    env.clear();
    // The name ends at the first '=' and the value is everything after it, so "A=b=c" gives A the
    // value "b=c". "DISPLAY=" gives a variable that is present but empty, which some rows depend
    // on.
    for (const QString& pair : pairs)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return env;
}

// Returns the value of the first entry with this name. The marker text keeps "not in the list"
// apart from "set to an empty string".
QString valueSet(const StartupEnvironment& s, const QByteArray& name)
{
    for (const auto& [n, v] : s.variables) {
        if (n == name)
            return QString::fromLocal8Bit(v);
    }
    return QStringLiteral("<unset>");
}

// Handed to decide as the runtime directory to fall back on. The tests compare it as text and
// create nothing there.
const QString runtime = QStringLiteral("/tmp/runtime-someone");

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // sandboxOff is what decide adds, not what ends up in force: with the variable already 1 in
    // the input, the expected result is still "<unset>" and no note.
    void sandbox_data()
    {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("webEngine");
        QTest::addColumn<QString>("sandboxOff");
        QTest::addColumn<bool>("said");
        QTest::newRow("user keeps the sandbox") << QStringList {"DISPLAY=:0"} << false << true << "<unset>" << false;
        QTest::newRow("root turns it off and says so") << QStringList {"DISPLAY=:0"} << true << true << "1" << true;
        QTest::newRow("root with it already off") << QStringList {"QTWEBENGINE_DISABLE_SANDBOX=1"} << true << true
                                                  << "<unset>" << false;
        // Being present is what counts, not the value: a 0 from the user is neither replaced nor
        // commented on.
        QTest::newRow("root who set it to 0 is obeyed") << QStringList {"QTWEBENGINE_DISABLE_SANDBOX=0"} << true
                                                        << true << "<unset>" << false;
        QTest::newRow("root rendering starts no engine") << QStringList {"DISPLAY=:0"} << true << false << "<unset>"
                                                         << false;
    }
    void sandbox()
    {
        QFETCH(QStringList, env);
        QFETCH(bool, root);
        QFETCH(bool, webEngine);
        QFETCH(QString, sandboxOff);
        QFETCH(bool, said);
        const auto s = StartupEnvironment::decide(envOf(env), {}, root, webEngine, runtime);
        QCOMPARE(valueSet(s, "QTWEBENGINE_DISABLE_SANDBOX"), sandboxOff);
        const QString note = L("запуск от root: песочница веб-движка отключена",
                               "running as root: the web engine's sandbox is off");
        // Comparing the whole list also catches an extra note. The expected text goes through L
        // too, so it follows the same language choice.
        QCOMPARE(s.notes, said ? QStringList {note} : QStringList {});
    }

    void display_data()
    {
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("graphical");
        QTest::addColumn<QString>("platform");
        QTest::newRow("x11 session") << QStringList {"DISPLAY=:0"} << QStringList {} << true << "<unset>";
        QTest::newRow("nothing at all") << QStringList {} << QStringList {} << false << "<unset>";
        // Set but empty counts as no display, the same as the row above.
        QTest::newRow("empty DISPLAY") << QStringList {"DISPLAY="} << QStringList {} << false << "<unset>";
        QTest::newRow("wayland with xwayland") << QStringList {"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"}
                                               << QStringList {} << true << "xcb";
        QTest::newRow("wayland without xwayland")
            << QStringList {"WAYLAND_DISPLAY=wayland-0"} << QStringList {} << true << "wayland";
        // The session type is enough to choose the platform plugin but does not prove that a
        // display can be reached, so the two results differ.
        QTest::newRow("wayland session type, no display")
            << QStringList {"XDG_SESSION_TYPE=wayland"} << QStringList {} << false << "wayland";
        QTest::newRow("user's platform is kept")
            << QStringList {"WAYLAND_DISPLAY=w", "DISPLAY=:1", "QT_QPA_PLATFORM=wayland"} << QStringList {} << true
            << "<unset>";
        QTest::newRow("offscreen needs no display")
            << QStringList {"QT_QPA_PLATFORM=offscreen"} << QStringList {} << true << "<unset>";
        QTest::newRow("xcb asked for, no display")
            << QStringList {"QT_QPA_PLATFORM=xcb"} << QStringList {} << false << "<unset>";
        // One entry that needs no display makes the whole semicolon-separated list acceptable.
        QTest::newRow("a fallback list with a headless entry")
            << QStringList {"QT_QPA_PLATFORM=xcb;offscreen"} << QStringList {} << true << "<unset>";
        // The first argument is the program name. The option's offscreen outweighs xcb from the
        // environment, which alone would give false as two rows up.
        QTest::newRow("-platform on the command line wins")
            << QStringList {"QT_QPA_PLATFORM=xcb"} << QStringList {"wrenfold", "-platform", "offscreen"} << true
            << "<unset>";
    }
    void display()
    {
        QFETCH(QStringList, env);
        QFETCH(QStringList, args);
        QFETCH(bool, graphical);
        QFETCH(QString, platform);
        const auto s = StartupEnvironment::decide(envOf(env), args, false, true, runtime);
        QCOMPARE(s.graphical, graphical);
        QCOMPARE(valueSet(s, "QT_QPA_PLATFORM"), platform);
    }

    // A missing and an empty XDG_RUNTIME_DIR both get the fallback, while a filled one is left as
    // it is.
    void runtimeDirectory()
    {
        QCOMPARE(valueSet(StartupEnvironment::decide(envOf({}), {}, false, true, runtime), "XDG_RUNTIME_DIR"), runtime);
        QCOMPARE(valueSet(StartupEnvironment::decide(envOf({"XDG_RUNTIME_DIR="}), {}, false, true, runtime),
                          "XDG_RUNTIME_DIR"),
                 runtime);
        QCOMPARE(valueSet(StartupEnvironment::decide(envOf({"XDG_RUNTIME_DIR=/run/user/1000"}), {}, false, true, runtime),
                          "XDG_RUNTIME_DIR"),
                 "<unset>");
    }

    // The engine's chatter goes, errors stay, and the rest of Qt is untouched.
    void quietLogging()
    {
        QLoggingCategory::setFilterRules(QString::fromLatin1(quietLoggingRules));
        QLoggingCategory context("qt.webenginecontext");
        // This category starts with warnings enabled, so finding them off below shows that the
        // rules did it and not the default.
        QLoggingCategory js("js", QtWarningMsg);
        QLoggingCategory xcb("qt.qpa.xcb");
        QVERIFY(!context.isInfoEnabled());
        QVERIFY(context.isWarningEnabled());
        QVERIFY(!js.isWarningEnabled());
        QVERIFY(js.isCriticalEnabled());
        QVERIFY(xcb.isWarningEnabled());
        // Filter rules hold for the whole process and would otherwise stay in force for whatever
        // runs after this test.
        QLoggingCategory::setFilterRules({});
    }
};

WRENFOLD_TEST_MAIN(StartupTest)
#include "test_startup.moc"
