#include "testmain.h"

#include "platform/globalclickmonitor.h"

#include <QProcess>
#include <QWidget>

// Runs on a real X server (Xvfb): presses are made with xdotool, as a user's would be.
class ClickMonitorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
    }

    void pressesOnOurOwnWindowsAreNotOutside()
    {
        // A second top-level window of the app, as the tray menu or the sign-in window is.
        QWidget own;
        own.setGeometry(100, 100, 200, 150);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        auto monitor = GlobalClickMonitor::create();
        QSignalSpy presses(monitor.get(), &GlobalClickMonitor::pressed);

        click(200, 170);
        // Time for the press on our window to be read before the next one.
        QTest::qWait(500);
        click(600, 450);
        QVERIFY(QTest::qWaitFor([&] { return !presses.isEmpty(); }, 10000));
        QTest::qWait(300);
        QCOMPARE(presses.size(), 1);
        QCOMPARE(presses.first().first().toPoint(), QPoint(600, 450));
    }

private:
    static void click(int x, int y)
    {
        QCOMPARE(QProcess::execute("xdotool", {"mousemove", QString::number(x), QString::number(y), "click", "1"}), 0);
    }
};

WRENFOLD_TEST_MAIN(ClickMonitorTest)

#include "test_clickmonitor.moc"
