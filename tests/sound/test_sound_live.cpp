/*
 * Plays the app's sound effects into a private server and judges them by what its monitor recorder
 * captures. Each test notes the recorder's frame count as a mark, triggers a sound through the
 * shared SFX object, waits until enough further frames are recorded and measures that stretch for
 * peak, energy and the first and last loud sample. Server, recorder and SFX live across the tests,
 * so the order of the slots matters: the disabled case comes first because it expects that no
 * stream exists yet. Time is counted in recorded frames wherever possible, which keeps the checks
 * independent of scheduling delays.
 */
#include "testmain.h"

#include "pulseserver.h"

#include "sound/mixdevice.h"
#include "sound/oneshots.h"
#include "sound/sfx.h"

#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <memory>

namespace {
// Turns durations into frame counts: rate / 2 is 22050 frames or half a second, rate / 5 is 8820
// frames or 200 ms.
constexpr std::size_t rate = 44100;
// Upper limit for each polled wait. A wait ends as soon as its condition holds, so a large value
// costs time only when a test fails.
constexpr int waitMs = 30000;

struct Energy {
    double peak = 0;
    double rms = 0;
    std::size_t firstLoud = 0; // first and last sample above the loudness floor
    std::size_t lastLoud = 0;
};

// Scans the half-open range from `from` to `to`, with `to` clamped to what has been recorded. The
// loud positions are indices into the whole recording, not offsets from `from`; if nothing exceeds
// the floor both stay 0, so check the peak before relying on them.
Energy measure(const std::vector<float>& samples, std::size_t from, std::size_t to, double floor = 0.01)
{
    Energy e;
    double sum = 0;
    bool loud = false;
    to = std::min(to, samples.size());
    for (std::size_t i = from; i < to; ++i) {
        const double a = std::abs(samples[i]);
        e.peak = std::max(e.peak, a);
        sum += a * a;
        if (a > floor) {
            e.lastLoud = i;
            if (!loud)
                e.firstLoud = i;
            loud = true;
        }
    }
    // The guard covers an empty or reversed range, where the unsigned difference would be zero or
    // wrap around.
    e.rms = to > from ? std::sqrt(sum / double(to - from)) : 0;
    return e;
}
} // namespace

// Real sound through a private PulseAudio server with a null sink, recorded
// from its monitor.
class TestSoundLive : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PulseServer>();
        const QString serverProblem = m_server->start();
        QVERIFY2(serverProblem.isEmpty(), qPrintable(serverProblem));
        // Before the first sound, so the output finds this server and no other.
        qputenv("PULSE_SERVER", m_server->address().toLocal8Bit());
        m_recorder = std::make_unique<MonitorRecorder>();
        const QString recorderProblem = m_recorder->start(m_server->address());
        QVERIFY2(recorderProblem.isEmpty(), qPrintable(recorderProblem));
    }

    void cleanupTestCase()
    {
        // The drive is stopped while the server still exists, and the recorder goes before the
        // server it is connected to.
        SFX::shared().stopDrive();
        m_recorder.reset();
        m_server.reset();
    }

    void disabledStartsNothing()
    {
        SFX& sfx = SFX::shared();
        sfx.setEnabled(false);
        const std::size_t mark = m_recorder->frames();
        sfx.tick();
        sfx.clunk();
        sfx.drive(Voice::scratch, 1);
        QVERIFY(!sfx.running());
        QCOMPARE(m_server->streamCount(), 0);
        // Half a second more is recorded so that a sound that started late would still be caught.
        recordUntil(mark + rate / 2);
        // Measured from frame 0, not from the mark: the null sink must have been silent ever since
        // recording began.
        QCOMPARE(measure(m_recorder->samples(), 0, m_recorder->frames()).peak, 0.0);
        sfx.setEnabled(true);
    }

    void tickComesOut()
    {
        SFX& sfx = SFX::shared();
        const std::size_t mark = m_recorder->frames();
        sfx.tick();
        QVERIFY(sfx.running());
        QCOMPARE(m_server->streamCount(), 1);
        recordUntil(mark + rate);
        const Energy e = measure(m_recorder->samples(), mark, mark + rate);
        QVERIFY2(e.peak > 0.1, qPrintable(QString::number(e.peak)));
        // A 60 ms tick, not a smear of sound.
        QVERIFY2(e.lastLoud - e.firstLoud < rate / 5, qPrintable(QString::number(e.lastLoud - e.firstLoud)));
    }

    void scratchFollowsTheGesture()
    {
        SFX& sfx = SFX::shared();
        const std::size_t mark = m_recorder->frames();
        QElapsedTimer gesture;
        gesture.start();
        // A drag of about a second, steered the way a drag would steer it.
        while (gesture.elapsed() < 1000) {
            sfx.drive(Voice::scratch, 0.8);
            QTest::qWait(15);
        }
        // Read before stopDrive, so the stretch up to here contains only the driven voice.
        const std::size_t released = m_recorder->frames();
        sfx.stopDrive();
        recordUntil(released + rate);
        const auto& samples = m_recorder->samples();
        // The first 200 ms are left out to give the output time to start and the voice time to
        // build up.
        const Energy during = measure(samples, mark + rate / 5, released);
        QVERIFY2(during.rms > 0.03, qPrintable(QString::number(during.rms)));
        // The voice dies away once the drag ends, while the output keeps running.
        const Energy after = measure(samples, released + rate / 2, released + rate);
        QVERIFY2(after.peak < 0.001, qPrintable(QString::number(after.peak)));
        QVERIFY(sfx.running());
    }

    void idleStopAndRestart()
    {
        SFX& sfx = SFX::shared();
        sfx.clunk();
        QElapsedTimer quiet;
        quiet.start();
        QTest::qWait(2000);
        QVERIFY2(sfx.running(), "the output stopped before 4 s of quiet");
        QVERIFY(QTest::qWaitFor([&] { return !sfx.running(); }, waitMs));
        // The clock starts just after the clunk is triggered, so the limit sits 100 ms below the 4
        // s of quiet.
        QVERIFY(quiet.elapsed() >= 3900);
        // The server may drop the stream a little after the output reports that it has stopped,
        // hence a second wait.
        QVERIFY(QTest::qWaitFor([&] { return m_server->streamCount() == 0; }, waitMs));
        const std::size_t stopped = m_recorder->frames();
        recordUntil(stopped + rate / 2);
        QCOMPARE(measure(m_recorder->samples(), stopped, stopped + rate / 2).peak, 0.0);

        // A restarted output plays the whole one-shot, however long the start takes.
        const std::size_t mark = m_recorder->frames();
        sfx.tick(true);
        QVERIFY(sfx.running());
        QCOMPARE(m_server->streamCount(), 1);
        verifyWholeOneShot(mark, OneShots::render().soft);
    }

    void mainThreadStallDropsNothing()
    {
        SFX& sfx = SFX::shared();
        const std::size_t mark = m_recorder->frames();
        sfx.clunk();
        // A long repaint or a slow page reply holds the main thread; the output must not care.
        QThread::msleep(200);
        verifyWholeOneShot(mark, OneShots::render().clunk);
    }

private:
    // Waits for the sound to come out, then checks that all of it did, in one piece: a gap
    // stretches it, a loss takes away energy.
    void verifyWholeOneShot(std::size_t mark, const std::vector<float>& sound)
    {
        const auto heard = [&] { return measure(m_recorder->samples(), mark, m_recorder->frames()).peak > 0.01; };
        QVERIFY2(QTest::qWaitFor(heard, waitMs), "the one-shot never came out");
        // Counted from the start of the recording, so the start-up delay between mark and onset
        // does not use up the time allowed for the sound.
        const std::size_t onset = measure(m_recorder->samples(), mark, m_recorder->frames()).firstLoud;
        // The extra half second leaves room for a sound stretched by gaps, which would otherwise
        // be cut off and pass the span check.
        recordUntil(onset + sound.size() + rate / 2);
        const Energy out = measure(m_recorder->samples(), mark, onset + sound.size() + rate / 2);

        std::vector<float> expected(sound.size());
        // The output applies the master gain, so the reference has to be scaled likewise before
        // levels are compared.
        for (std::size_t i = 0; i < sound.size(); ++i)
            expected[i] = float(sound[i] * MixDevice::masterGain);
        const Energy in = measure(expected, 0, expected.size());
        const auto ratio = [](double a, double b) { return QString::number(a / b); };
        QVERIFY2(std::abs(out.peak / in.peak - 1) < 0.05, qPrintable("peak ratio " + ratio(out.peak, in.peak)));
        // Squared rms times the number of frames gives back the sum of squares. Unlike rms, that
        // sum does not shrink when the window holds more silence, so windows of different lengths
        // can be compared.
        const double outEnergy = out.rms * out.rms * double(onset + sound.size() + rate / 2 - mark);
        const double inEnergy = in.rms * in.rms * double(expected.size());
        QVERIFY2(std::abs(outEnergy / inEnergy - 1) < 0.05, qPrintable("energy ratio " + ratio(outEnergy, inEnergy)));
        // Allows 441 frames, or 10 ms, beyond the reference span; a longer gap inside the sound
        // fails here even if no energy was lost.
        QVERIFY2(out.lastLoud - out.firstLoud <= in.lastLoud - in.firstLoud + rate / 100,
                 qPrintable(QString("span %1 of %2").arg(out.lastLoud - out.firstLoud).arg(in.lastLoud - in.firstLoud)));
    }

    void recordUntil(std::size_t frames)
    {
        QVERIFY2(QTest::qWaitFor([&] { return m_recorder->frames() >= frames; }, waitMs),
                 "the monitor recording stalled");
    }

    std::unique_ptr<PulseServer> m_server;
    std::unique_ptr<MonitorRecorder> m_recorder;
};

WRENFOLD_TEST_MAIN(TestSoundLive)

#include "test_sound_live.moc"
