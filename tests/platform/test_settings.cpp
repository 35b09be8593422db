#include "platform/settings.h"
#include "testmain.h"

#include <QProcess>
#include <QSettings>

namespace {

QVariant inFile(const QString& key)
{
    return QSettings(QStringLiteral("wrenfold"), QStringLiteral("wrenfold")).value(key);
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Changes are written on a thread of their own: they must read back at once, in the order
    // made, and reach the file in that order.
    void changesReadBackAtOnce()
    {
        Settings::set("scale", 1.2);
        Settings::set("edge", "left");
        Settings::remove("edge");
        Settings::set("scale", 0.8);
        QCOMPARE(Settings::number("scale", 0), 0.8);
        QVERIFY(!Settings::contains("edge"));
        QCOMPARE(Settings::text("edge", "right"), QStringLiteral("right"));
        Settings::flush();
        QCOMPARE(inFile("scale").toDouble(), 0.8);
        QVERIFY(!inFile("edge").isValid());
        Settings::set("edge", "top");
        Settings::flush();
        QCOMPARE(inFile("edge").toString(), QStringLiteral("top"));
        QCOMPARE(Settings::text("edge", {}), QStringLiteral("top"));
    }

    // A process that ends right after a change, without waiting for it, still leaves it in the file.
    void changesOutliveTheProcess()
    {
        Settings::remove("skin");
        Settings::remove("finish");
        Settings::flush();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--set-and-end")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(inFile("skin").toString(), QStringLiteral("cassette"));
        QCOMPARE(inFile("finish").toInt(), 2);
    }
};

int main(int argc, char** argv)
{
    // The child keeps its parent's settings folder.
    if (argc > 1 && qstrcmp(argv[1], "--set-and-end") == 0) {
        Settings::set("skin", "cassette");
        Settings::set("finish", 2);
        return 0;
    }
    TestEnv::prepare();
    QApplication app(argc, argv);
    return TestEnv::runOne<SettingsTest>(argc, argv);
}

#include "test_settings.moc"
