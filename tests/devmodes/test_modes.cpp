/*
 * Tests which developer mode an environment selects, then runs the real binary in one of those
 * modes. The table rows feed a single check that builds the environment from name=value pairs and
 * compares both the mode and its value. Together the rows fix the order of precedence: snapshot,
 * probe, promo, icon.
 */
#include "apprun.h"
#include "devmodes/devmode.h"
#include "platform/singleinstance.h"
#include "tests.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using Kind = DevMode::Kind;
// The kind travels through the test table in a QVariant, which needs the type declared.
Q_DECLARE_METATYPE(DevMode::Kind)

void ModeTest::choose_data()
{
    QTest::addColumn<QStringList>("env"); // name=value pairs
    QTest::addColumn<DevMode::Kind>("kind");
    QTest::addColumn<QString>("value");
    // A variable that names no mode selects none, and the value stays empty.
    QTest::newRow("nothing") << QStringList{QStringLiteral("HOME=/root")} << Kind::none << QString();
    QTest::newRow("snapshot wins over promo")
        << QStringList{QStringLiteral("WRENFOLD_PROMO=/p"), QStringLiteral("WRENFOLD_SNAPSHOT=/s")} << Kind::snapshot
        << QStringLiteral("/s");
    QTest::newRow("snapshot wins over probe")
        << QStringList{QStringLiteral("WRENFOLD_PROBE=spotify"), QStringLiteral("WRENFOLD_SNAPSHOT=/s")} << Kind::snapshot
        << QStringLiteral("/s");
    // Being set is what counts, not the text: an empty value still selects the mode.
    QTest::newRow("empty snapshot counts") << QStringList{QStringLiteral("WRENFOLD_SNAPSHOT=")} << Kind::snapshot << QString();
    QTest::newRow("probe youtube") << QStringList{QStringLiteral("WRENFOLD_PROBE=youtube")} << Kind::videoProbe
                                   << QStringLiteral("youtube");
    QTest::newRow("probe empty") << QStringList{QStringLiteral("WRENFOLD_PROBE=")} << Kind::videoProbe << QString();
    // Site names match by case: with a capital letter this is a video value, while "spotify" below
    // selects the site probe.
    QTest::newRow("probe Spotify") << QStringList{QStringLiteral("WRENFOLD_PROBE=Spotify")} << Kind::videoProbe
                                   << QStringLiteral("Spotify");
    QTest::newRow("probe video id") << QStringList{QStringLiteral("WRENFOLD_PROBE=dQw4w9WgXcQ")} << Kind::videoProbe
                                    << QStringLiteral("dQw4w9WgXcQ");
    // The leading blank keeps the value from matching the site name, so it too goes to the video
    // probe.
    QTest::newRow("probe value kept untrimmed") << QStringList{QStringLiteral("WRENFOLD_PROBE= spotify")}
                                                << Kind::videoProbe << QStringLiteral(" spotify");
    for (const char* site : {"spotify", "apple", "yandex"})
        QTest::addRow("probe %s", site) << QStringList{QStringLiteral("WRENFOLD_PROBE=") + QLatin1String(site)}
                                        << Kind::siteProbe << QString::fromLatin1(site);
    QTest::newRow("probe wins over promo")
        << QStringList{QStringLiteral("WRENFOLD_PROMO=/p"), QStringLiteral("WRENFOLD_PROBE=apple")} << Kind::siteProbe
        << QStringLiteral("apple");
    QTest::newRow("promo wins over icon")
        << QStringList{QStringLiteral("WRENFOLD_ICON=/i.png"), QStringLiteral("WRENFOLD_PROMO=/p")} << Kind::promo
        << QStringLiteral("/p");
    QTest::newRow("icon") << QStringList{QStringLiteral("WRENFOLD_ICON=/i.png")} << Kind::icon << QStringLiteral("/i.png");
    QTest::newRow("empty icon counts") << QStringList{QStringLiteral("WRENFOLD_ICON=")} << Kind::icon << QString();
}

void ModeTest::choose()
{
    QFETCH(QStringList, env);
    QFETCH(DevMode::Kind, kind);
    QFETCH(QString, value);
    QProcessEnvironment e;
    for (const QString& pair : env) {
        // Splits at the first equals sign: "WRENFOLD_ICON=" gives the name and an empty value.
        // Each pair must have the sign.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        e.insert(pair.left(eq), pair.mid(eq + 1));
    }
    QCOMPARE(DevMode::choose(e), (DevMode{kind, value}));
}

// The developer modes run before the single-instance check.
void ModeTest::rendererRunsBesideAnInstance()
{
    // Held to the end of the test, so the binary starts while the instance name is already taken.
    const SingleInstance running(QStringLiteral("app.wrenfold.Wrenfold"));
    QVERIFY(running.acquired());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    const AppRun run = AppRun::start(envWith({{QStringLiteral("WRENFOLD_ICON"), path}}));
    QCOMPARE(run.status, 0);
    // The whole standard output is compared: one more printed line would fail the test.
    QCOMPARE(run.lines, QStringList{QStringLiteral("значок: ") + path});
    // An image that is missing or unreadable loads as null and has size 0 by 0, so this also
    // proves that the file was written.
    QCOMPARE(QImage(path).size(), QSize(1024, 1024));
}
