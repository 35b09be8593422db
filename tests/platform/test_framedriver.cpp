// The shared frame driver: clients step no more often than they ask, share the driver's frames,
// and the driver sleeps once the last one stops.
#include "platform/framedriver.h"
#include "testmain.h"

#include <map>
#include <memory>
#include <set>

class FrameDriverTest : public QObject {
    Q_OBJECT
private slots:
    void stepsNoOftenerThanAsked();
};

void FrameDriverTest::stepsNoOftenerThanAsked()
{
    FrameDriver& driver = FrameDriver::shared();
    QVERIFY(driver.idle());
    // Every frame, a marquee's 1/60 s and the equaliser's 1/24 s, a dozen steps each.
    const std::map<double, int> asks{{0.0, 1}, {1.0 / 60, 2}, {1.0 / 24, 5}};
    QObject owner;
    std::map<double, QList<double>> steps;
    // A plain event loop: the test's own waits sleep between turns and would make frames late.
    QEventLoop loop;
    int finished = 0;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    for (const auto& [interval, frames] : asks) {
        QList<double>& times = steps[interval];
        driver.run(
            &owner,
            [&times, &finished, &loop, &asks](double now) {
                times << now;
                if (times.size() < 12)
                    return true;
                if (++finished == int(asks.size()))
                    QTimer::singleShot(0, &loop, &QEventLoop::quit);
                return false;
            },
            interval);
    }
    loop.exec();
    QVERIFY(driver.idle());

    // Steps see their frames' times: apart by the interval asked for, or more.
    const double frame = 1.0 / FrameDriver::framesPerSecond;
    std::set<double> shared;
    for (const auto& [interval, frames] : asks) {
        const QList<double>& times = steps[interval];
        QCOMPARE(times.size(), 12);
        for (qsizetype i = 1; i < times.size(); ++i)
            QVERIFY2(times[i] - times[i - 1] >= (frames - 1e-6) * frame,
                     qPrintable(QStringLiteral("%1 s apart, asked %2").arg(times[i] - times[i - 1]).arg(interval)));
    }
    // Slower clients step on frames the every-frame client steps on too: one paint serves both.
    const QList<double>& every = steps[0.0];
    for (double t : steps[1.0 / 60])
        if (t <= every.last())
            QVERIFY(every.contains(t));

    // An owner that goes away takes its step with it.
    auto gone = std::make_unique<QObject>();
    int after = 0;
    driver.run(gone.get(), [&after](double) { return ++after > 0; });
    gone.reset();
    QVERIFY(QTest::qWaitFor([&] { return driver.idle(); }, 1000));
    QCOMPARE(after, 0);
}

WRENFOLD_TEST_MAIN(FrameDriverTest)
#include "test_framedriver.moc"
