/*
 * Checks the sound synthesis from the bottom up: single recipes, live voices, the mixed output
 * stream, voices rendered ahead of time, WAV files, and last the shared SFX object with no server
 * to play to. Expected values are either pinned numbers or formulas evaluated again in the test.
 * Speed reaches the live code through a Drive, which LiveSource and MixDevice read and decay as
 * they render. Because of that decay the number of render calls matters as well as the number of
 * frames, and renderCalls() keeps it explicit for the tests that share it.
 */
#include "testmain.h"

#include "sound/drive.h"
#include "sound/livevoice.h"
#include "sound/livesource.h"
#include "sound/mixdevice.h"
#include "shared/noise.h"
#include "sound/oneshots.h"
#include "sound/sfx.h"

#include "platform/settings.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {
// Samples are 32-bit floats; the reference values were computed in double
// precision by an independent implementation of the recipes.
void compareSample(double actual, double expected)
{
    // The tolerance is absolute plus relative: an expected 0.2 allows an error of 2.2e-6, and an
    // expected 0 still allows 2e-6. QFAIL returns from this helper alone, so the calling test goes
    // on to its next sample.
    if (std::abs(actual - expected) > 2e-6 + 1e-6 * std::abs(expected))
        QFAIL(qPrintable(QStringLiteral("sample %1, expected %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

// Steers once and then renders whole blocks, so the speed decays between blocks as it would in
// playback. The caller owns the Drive and can read the remaining speed afterwards. The LiveSource
// is new on each call, so filters, phases and gain start afresh.
std::vector<float> renderCalls(Voice voice, double speed, int calls, Drive& drive)
{
    drive.steer(voice, speed);
    LiveSource source(drive, 44100);
    std::vector<float> out(std::size_t(calls) * MixDevice::blockFrames);
    for (int c = 0; c < calls; ++c)
        source.render(out.data() + std::size_t(c) * MixDevice::blockFrames, MixDevice::blockFrames);
    return out;
}

// The largest absolute sample, or 0 for an empty buffer; a result of exactly 0.0 therefore means
// silence.
double peak(const std::vector<float>& samples)
{
    double top = 0;
    for (float s : samples)
        top = std::max(top, double(std::abs(s)));
    return top;
}
} // namespace

// Lets the QTest data tables store a Voice in a column and QFETCH read it back.
Q_DECLARE_METATYPE(Voice)

// The one-shot recipes and their buffers.
class TestRecipes : public QObject {
    Q_OBJECT
private slots:
    void values_data()
    {
        QTest::addColumn<bool>("clunk");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        // The expected value is built from hash01(0) instead of a pinned number, so this row
        // follows the shared noise function.
        QTest::newRow("tick at 0: only the noise burst") << false << 0.0 << 0.8 * (2 * hash01(0) - 1) * 0.9;
        QTest::newRow("tick in the burst") << false << 0.0005 << -0.7355845859178021;
        QTest::newRow("tick late in the burst") << false << 0.001 << 0.17725716187552418;
        // Together with the 6.1 ms row this pins a strict comparison: the echo starts after 6 ms,
        // not at it. The clunk rows at 18 and 18.1 ms do the same for the knock.
        QTest::newRow("tick, no echo at exactly 6 ms") << false << 0.006 << -0.19011056799469506;
        QTest::newRow("tick with echo") << false << 0.0061 << 0.41680994169154423;
        QTest::newRow("tick ringing") << false << 0.01 << -0.0654429665638664;
        QTest::newRow("tick dying") << false << 0.03 << -0.00036102034093521185;
        QTest::newRow("clunk at 0") << true << 0.0 << 0.0;
        QTest::newRow("clunk tone") << true << 0.005 << -0.6282486713774562;
        QTest::newRow("clunk, no knock at exactly 18 ms") << true << 0.018 << 0.4199043765015886;
        QTest::newRow("clunk with knock") << true << 0.0181 << 0.6428759449336808;
        QTest::newRow("clunk tail") << true << 0.05 << 0.12573608681752987;
        QTest::newRow("clunk late") << true << 0.1 << -0.019471278218719683;
    }
    void values()
    {
        QFETCH(bool, clunk);
        QFETCH(double, t);
        QFETCH(double, expected);
        const double actual = clunk ? SFX::keyClunk(t) : SFX::revolverTick(t);
        // The recipes return doubles, so this limit can be far tighter than the one compareSample
        // uses for float buffers.
        QVERIFY2(std::abs(actual - expected) < 1e-12, qPrintable(QString::number(actual, 'g', 17)));
    }

    void oneShotBuffers()
    {
        const OneShots sounds = OneShots::render();
        // Lengths are seconds times 44100: 0.06 s gives 2646 samples, 0.03 s gives 1323 and 0.14 s
        // gives 6174.
        QCOMPARE(sounds.tick.size(), std::size_t(2646));
        QCOMPARE(sounds.soft.size(), std::size_t(1323));
        QCOMPARE(sounds.clunk.size(), std::size_t(6174));
        for (const auto* buffer : {&sounds.tick, &sounds.soft, &sounds.clunk}) {
            QVERIFY(peak(*buffer) <= 1.0);
            QVERIFY(peak(*buffer) > 0.1);
        }
        // The soft sound is the start of the tick at 0.35 of its level. A stride of 97 spreads 14
        // probes over the buffer, from sample 0 to 1261.
        for (std::size_t i = 0; i < sounds.soft.size(); i += 97)
            compareSample(sounds.soft[i], SFX::revolverTick(double(i) / 44100) * 0.35);
        compareSample(sounds.clunk[800], SFX::keyClunk(800 / 44100.0));
    }

    // The buffers come from oscillators turned sample by sample; every sample stays within
    // 1e-6 of the recipe evaluated at its own time.
    void buffersFollowTheRecipesClosely()
    {
        const OneShots sounds = OneShots::render();
        // Each buffer is paired with its recipe and gain. Tick and soft share a recipe and differ
        // in gain and length.
        const struct {
            const std::vector<float>* samples;
            double gain;
            double (*recipe)(double);
        } cases[] = {{&sounds.tick, 1.0, &SFX::revolverTick},
                     {&sounds.soft, 0.35, &SFX::revolverTick},
                     {&sounds.clunk, 1.0, &SFX::keyClunk}};
        for (const auto& c : cases) {
            double worst = 0;
            for (std::size_t i = 0; i < c.samples->size(); ++i) {
                // The recipe itself may exceed 1, so the reference is clamped the way the buffer
                // is expected to be.
                const double expected = std::clamp(c.recipe(double(i) / 44100) * c.gain, -1.0, 1.0);
                // Keeping just the largest error gives one check per buffer, and a failure prints
                // how far off it was.
                worst = std::max(worst, std::abs((*c.samples)[i] - expected));
            }
            QVERIFY2(worst <= 1e-6, qPrintable(QString::number(worst)));
        }
    }

    // The count is the duration times the rate, cut down to a whole number: 0.00001 s at 44100 Hz
    // is 0.441 and gives no samples. A negative or NaN duration must also give an empty result,
    // since neither can be turned into a size.
    void sampledCounts_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("count");
        QTest::newRow("50 ms") << 0.05 << 44100.0 << 2205;
        QTest::newRow("a second at 8 kHz") << 1.0 << 8000.0 << 8000;
        QTest::newRow("less than a sample") << 0.00001 << 44100.0 << 0;
        QTest::newRow("zero") << 0.0 << 44100.0 << 0;
        QTest::newRow("negative duration") << -1.0 << 44100.0 << 0;
        QTest::newRow("undefined duration") << std::nan("") << 44100.0 << 0;
    }
    void sampledCounts()
    {
        QFETCH(double, seconds);
        QFETCH(double, rate);
        QFETCH(int, count);
        // This recipe returns its own time, so each sample shows the moment it was evaluated at.
        const auto samples = SFX::sampled(seconds, rate, [](double t) { return t; });
        QCOMPARE(int(samples.size()), count);
        // Sample 1 belongs to time 1 / rate, which proves that sampling starts at 0 and steps by
        // one period. Shorter results have no sample 1 to look at.
        if (count > 1)
            QCOMPARE(samples[1], float(1 / rate));
    }

    void sampledIsNotClamped()
    {
        // With no rate given, 0.001 s yields 44 samples, which is 44.1 cut down at 44100 Hz. The
        // value 2.5 passes unchanged, so limiting the range is left to whoever uses the samples.
        const auto samples = SFX::sampled(0.001, [](double) { return 2.5; });
        QCOMPARE(samples.size(), std::size_t(44));
        QCOMPARE(samples.front(), 2.5f);
    }
};

// The live voices as the audio callback renders them, call by call.
class TestLiveVoice : public QObject {
    Q_OBJECT
private slots:
    void pinnedSamples_data()
    {
        QTest::addColumn<Voice>("voice");
        QTest::addColumn<double>("speed");
        QTest::addColumn<std::vector<double>>("expected");
        // Frames 0, 1, 2, 100, 511 | 512, 1000 | 1535 over three render calls.
        QTest::newRow("scratch forwards") << Voice::scratch << 0.8
            << std::vector<double>{-0.0004024958875124486, -0.000827289418871612, -0.001182668730723475,
                                   0.010692595745743676, -0.23916251816818876, -0.20970106390338303,
                                   0.03980829820947202, 0.09290070597153977};
        QTest::newRow("scratch backwards") << Voice::scratch << -0.5
            << std::vector<double>{0.00029027339253318946, 0.0005584463454689886, 0.0008709755576637157,
                                   0.02678133283591532, -0.061215256692117234, -0.07404236408544962,
                                   0.005673538858204984, -0.06284968514198667};
        QTest::newRow("tape") << Voice::tape << 0.5
            << std::vector<double>{5.3271939651439605e-06, 0.0001792091260069377, 0.0008237824460828933,
                                   0.04238357162358362, -0.1069945695559728, -0.09181463052737007,
                                   0.11187924975600844, -0.09425623052734952};
        // Both rows below share these numbers. Clamping has to come before the decay: a stored
        // speed of 3 would fall to 2.46 after one block and still count as 1, while a true 1 falls
        // to 0.82, and the later frames would differ.
        const std::vector<double> fullSpeed{-0.00040254835868624143, -0.0008276399984086293,
                                            -0.0011815483537654633, 0.00923711350488298, -0.2829158929972261,
                                            -0.21985542331716634, -0.015884150141680795, 0.02485498674602876};
        QTest::newRow("scratch at full speed") << Voice::scratch << 1.0 << fullSpeed;
        QTest::newRow("speed 3 is clamped to 1") << Voice::scratch << 3.0 << fullSpeed;
    }
    void pinnedSamples()
    {
        QFETCH(Voice, voice);
        QFETCH(double, speed);
        QFETCH(std::vector<double>, expected);
        Drive drive;
        const auto out = renderCalls(voice, speed, 3, drive);
        // These positions pair up with the expected list by index. Frames 511 and 512 sit on
        // either side of the first block boundary, where a wrong decay or a lost oscillator state
        // would show.
        const std::size_t frames[] = {0, 1, 2, 100, 511, 512, 1000, 1535};
        for (std::size_t i = 0; i < expected.size(); ++i)
            compareSample(out[frames[i]], expected[i]);
    }

    // Long runs with changing speeds and voices, against the formulas evaluated directly
    // (sin of each running phase): the cheap oscillators must not drift away.
    void longRunsFollowTheFormulas_data()
    {
        // At 8 kHz each phase step is about 5.5 times as large as at 44.1 kHz. The scratch
        // filter's angle reaches 2.25 radians per sample there, against 0.41.
        QTest::addColumn<double>("rate");
        QTest::newRow("44.1 kHz") << 44100.0;
        QTest::newRow("8 kHz, steps too large for the series") << 8000.0;
    }
    void longRunsFollowTheFormulas()
    {
        QFETCH(double, rate);
        // The formulas written out plainly, one sample per next() call. s, g and n advance
        // whatever the voice is; the filter history, p, q and m move only in the branches that use
        // them. Both voices share p, so a swap carries on from the phase the other one left.
        struct Reference {
            double rate, s = 0, g = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, p = 0, q = 0, m = 0;
            std::int32_t n = 22222;
            double next(Voice voice, double magnitude, double direction)
            {
                const double twoPi = 2 * std::numbers::pi;
                // The gain opens only above 0.02: a magnitude of 0.5 aims at 0.75, 0.9 is capped
                // at 1, and 0.02 itself aims at 0.
                const double target = magnitude > 0.02 ? std::min(magnitude + 0.25, 1.0) : 0.0;
                // Speed and gain close 0.4 % and 0.3 % of their gap on each sample, so sudden
                // changes become short glides. The factors are per sample, so a glide lasts longer
                // in seconds at 8 kHz. Both move before this sample uses them.
                s += (magnitude - s) * 0.004;
                g += (target - g) * 0.003;
                // The product is taken unsigned because it must wrap at 32 bits; overflow in
                // signed arithmetic would be undefined.
                n = std::int32_t(std::uint32_t(n) * 1664525u + 1013904223u);
                const double w = n / 2147483647.0;
                double o = 0;
                if (voice == Voice::scratch) {
                    // A band-pass filter on the noise whose centre follows the smoothed speed,
                    // from 260 Hz at rest to 2860 Hz at full speed.
                    const double omega = twoPi * (260 + 2600 * s) / rate;
                    const double alpha = std::sin(omega) / 6.4;
                    const double y = (alpha * w - alpha * x2 + 2 * std::cos(omega) * y1 - (1 - alpha) * y2) / (1 + alpha);
                    // The older value has to be saved first; setting x1 before x2 would lose one
                    // step of the history.
                    x2 = x1;
                    x1 = w;
                    y2 = y1;
                    y1 = y;
                    // Phase is counted in turns and runs backwards for a negative direction.
                    // Subtracting the floor keeps the sawtooth in range even then: p = -0.25
                    // becomes 0.75 and gives 0.5.
                    p += direction * (70 + 520 * s) / rate;
                    o = 0.22 * (2 * (p - std::floor(p)) - 1) + 2.4 * y;
                } else if (voice == Voice::tape) {
                    // The direction is not used here, so tape sounds the same both ways.
                    p += (380 + 2200 * s) / rate;
                    q += 118 / rate;
                    // m trails the noise, so w - m keeps its fast part. The update comes first,
                    // which leaves 0.4 of the previous difference.
                    m += (w - m) * 0.6;
                    o = 0.35 * std::sin(twoPi * p) + 0.12 * std::sin(2 * twoPi * p) + 0.25 * (w - m)
                        + 0.12 * std::sin(twoPi * q);
                }
                return std::clamp(o * g * 0.6, -1.0, 1.0);
            }
        } reference {rate};
        // The voice and the reference each live through the whole run, so a small error per step
        // would add up and show.
        LiveVoice voice(rate);
        double worst = 0;
        // Twenty seconds are 882000 frames at 44.1 kHz and 160000 at 8 kHz.
        const int frames = int(rate * 20);
        for (int i = 0; i < frames; ++i) {
            // A gesture that speeds up, stops, reverses, and swaps the voice every few seconds.
            const double speed = std::sin(i / (rate / 2)) * ((i / int(rate * 1.5)) % 3 == 2 ? 0 : 1);
            // The voice swaps every 2.3 s, beginning with tape, while every third stretch of 1.5 s
            // stands still, first from 3 to 4.5 s. The two periods are out of step, so swaps fall
            // both in motion and in pauses.
            const Voice which = (i / int(rate * 2.3)) % 2 ? Voice::scratch : Voice::tape;
            const double magnitude = std::abs(speed);
            // During a pause the speed is zero and counts as forwards.
            const double direction = speed >= 0 ? 1.0 : -1.0;
            const double expected = reference.next(which, magnitude, direction);
            worst = std::max(worst, std::abs(voice.next(which, magnitude, direction) - expected));
        }
        QVERIFY2(worst <= 1e-6, qPrintable(QString::number(worst)));
    }

    void tapeIgnoresDirection()
    {
        Drive forwards, backwards;
        // The buffers must match exactly, with no tolerance, because the sign of the speed may not
        // enter the tape sound at all. Each direction has its own Drive, so neither run sees the
        // other's decay.
        QCOMPARE(renderCalls(Voice::tape, 0.5, 4, forwards), renderCalls(Voice::tape, -0.5, 4, backwards));
    }

    void silence_data()
    {
        QTest::addColumn<Voice>("voice");
        QTest::addColumn<double>("speed");
        // The threshold itself is silent; a speed has to exceed 0.02 to be heard. The next row
        // checks that a negative speed is judged by its size.
        QTest::newRow("scratch at the threshold") << Voice::scratch << 0.02;
        QTest::newRow("tape below the threshold") << Voice::tape << -0.015;
        QTest::newRow("standing still") << Voice::scratch << 0.0;
        QTest::newRow("no voice") << Voice::none << 1.0;
        QTest::newRow("undefined speed") << Voice::tape << std::nan("");
    }
    void silence()
    {
        QFETCH(Voice, voice);
        QFETCH(double, speed);
        Drive drive;
        // Exactly 0.0 is a fair demand: the gain starts at zero and, with no target to rise to,
        // never leaves it.
        QCOMPARE(peak(renderCalls(voice, speed, 4, drive)), 0.0);
    }

    void speedDecaysOncePerRenderCall()
    {
        Drive drive;
        renderCalls(Voice::scratch, -0.9, 3, drive);
        QCOMPARE(drive.read().voice, Voice::scratch);
        // One factor of 0.82 for each of the three calls takes -0.9 to about -0.496; the sign
        // survives, so the scratch keeps its direction while slowing.
        QCOMPARE(drive.read().speed, -0.9 * 0.82 * 0.82 * 0.82);
    }

    void releaseKeepsTheVoiceAndFadesOut()
    {
        Drive drive;
        drive.steer(Voice::tape, 1);
        LiveSource source(drive, 44100);
        std::vector<float> loud(MixDevice::blockFrames * 8);
        for (std::size_t c = 0; c < 8; ++c)
            source.render(loud.data() + c * MixDevice::blockFrames, MixDevice::blockFrames);
        // Release zeroes the speed but leaves the voice set. Dropping the voice too would end the
        // sound at once instead of letting the gain fade it.
        drive.release();
        QCOMPARE(drive.read().voice, Voice::tape);
        QCOMPARE(drive.read().speed, 0.0);
        std::vector<float> fading(44100);
        // A single call may ask for far more than one block. The gain loses 0.3 % per sample, so
        // it is below 1e-4 after some 3100 samples, long before the last tenth of a second
        // examined below.
        source.render(fading.data(), fading.size());
        QVERIFY(peak(loud) > 0.1);
        const std::vector<float> tail(fading.end() - 4410, fading.end());
        QVERIFY(peak(tail) < 1e-4);
    }

    // Only 1 and 2 name a sound; numbers outside the known range, on either side, fall back to no
    // voice instead of becoming an invalid enum value.
    void voiceFromRawValues()
    {
        QCOMPARE(voiceFromRaw(0), Voice::none);
        QCOMPARE(voiceFromRaw(1), Voice::scratch);
        QCOMPARE(voiceFromRaw(2), Voice::tape);
        QCOMPARE(voiceFromRaw(3), Voice::none);
        QCOMPARE(voiceFromRaw(-1), Voice::none);
    }
};

// The stream the output pulls: live voice plus one-shot at the master gain.
class TestMixDevice : public QObject {
    Q_OBJECT
private slots:
    void oneShotAtMasterGain()
    {
        Drive drive;
        MixDevice mix(drive, 44100);
        const std::vector<float> shot{1.0f, -0.5f, 0.25f};
        mix.play(shot);
        // An odd size also checks that reads need no float alignment.
        QByteArray bytes(int(5 * sizeof(float)) + 1, '\0');
        // The shot has three frames and the read asks for five. The device still delivers the full
        // byte count and fills the rest with zeros, so the output gets no short read when a sound
        // ends. The Drive was never steered, so the live voice adds nothing.
        QCOMPARE(mix.read(bytes.data() + 1, 5 * sizeof(float)), qint64(5 * sizeof(float)));
        float out[5];
        std::memcpy(out, bytes.constData() + 1, sizeof(out));
        QCOMPARE(out[0], float(1.0 * MixDevice::masterGain));
        QCOMPARE(out[1], float(-0.5 * MixDevice::masterGain));
        QCOMPARE(out[2], float(0.25 * MixDevice::masterGain));
        QCOMPARE(out[3], 0.0f);
        QCOMPARE(out[4], 0.0f);
    }

    void newOneShotCutsTheOldOneOff()
    {
        Drive drive;
        MixDevice mix(drive, 44100);
        const std::vector<float> first(1000, 0.5f);
        const std::vector<float> second{-1.0f, -1.0f};
        mix.play(first);
        float out[4];
        mix.read(reinterpret_cast<char*>(out), sizeof(out));
        QCOMPARE(out[3], float(0.5 * MixDevice::masterGain));
        // The first shot still has 996 frames left here. Frames 0 and 1 must hold the second shot
        // alone, not a sum, and frame 2 must be silent, which shows the first one does not resume.
        mix.play(second);
        mix.read(reinterpret_cast<char*>(out), sizeof(out));
        QCOMPARE(out[0], float(-MixDevice::masterGain));
        QCOMPARE(out[1], float(-MixDevice::masterGain));
        QCOMPARE(out[2], 0.0f);
    }

    void liveVoiceMixedAndDecayedPerBlock()
    {
        Drive reference;
        // The reference is rendered through its own Drive, so its three decays do not touch the
        // one the mix reads.
        const auto live = renderCalls(Voice::scratch, 0.7, 3, reference);
        Drive drive;
        drive.steer(Voice::scratch, 0.7);
        MixDevice mix(drive, 44100);
        // One large read is served as render calls of one block each.
        std::vector<float> out(live.size());
        mix.read(reinterpret_cast<char*>(out.data()), qint64(out.size() * sizeof(float)));
        for (std::size_t i = 0; i < out.size(); i += 61)
            QCOMPARE(out[i], float(double(live[i]) * MixDevice::masterGain));
        // Equal speeds prove that the single large read decayed three times, from 0.7 to about
        // 0.386, and not once.
        QCOMPARE(drive.read().speed, reference.read().speed);
    }
};

// A live voice rendered ahead of time from a recorded speed curve.
class TestOffline : public QObject {
    Q_OBJECT
private slots:
    void lengths_data()
    {
        QTest::addColumn<Voice>("voice");
        QTest::addColumn<int>("speeds");
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("count");
        // 30 speeds at 30 per second make 44100 frames, and the fixed tail of a quarter second
        // adds 11025.
        QTest::newRow("a second plus the tail") << Voice::scratch << 30 << 30.0 << 44100.0 << 55125;
        QTest::newRow("the tail alone") << Voice::tape << 0 << 30.0 << 44100.0 << 11025;
        // The speeds give 1001 / 7 = 143 frames, and the tail of 250.25 is cut to 250.
        QTest::newRow("parts truncated separately") << Voice::tape << 1 << 7.0 << 1001.0 << 143 + 250;
        // A zero or negative rate leaves no meaningful length, so the result is empty, without
        // even the tail.
        QTest::newRow("no rate") << Voice::tape << 10 << 30.0 << 0.0 << 0;
        QTest::newRow("no frame rate") << Voice::tape << 10 << 0.0 << 44100.0 << 0;
        QTest::newRow("negative rate") << Voice::tape << 10 << 30.0 << -44100.0 << 0;
    }
    void lengths()
    {
        QFETCH(Voice, voice);
        QFETCH(int, speeds);
        QFETCH(double, fps);
        QFETCH(double, rate);
        QFETCH(int, count);
        QCOMPARE(int(SFX::offline(voice, std::vector<double>(std::size_t(speeds), 0.5), fps, rate).size()), count);
    }

    void silentCases()
    {
        // With no speeds there is still a tail of samples, and they must all be zero. The last
        // case repeats the live voices' rule that 0.02 is not yet audible.
        QCOMPARE(peak(SFX::offline(Voice::tape, {})), 0.0);
        QCOMPARE(peak(SFX::offline(Voice::none, std::vector<double>(30, 1.0))), 0.0);
        QCOMPARE(peak(SFX::offline(Voice::scratch, std::vector<double>(30, 0.02))), 0.0);
    }

    void pinnedSamples_data()
    {
        QTest::addColumn<Voice>("voice");
        QTest::addColumn<std::vector<double>>("speeds");
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("rate");
        QTest::addColumn<std::vector<int>>("frames");
        QTest::addColumn<std::vector<double>>("expected");
        // One speed lasts 44100 / 30 = 1470 frames, so 1469 and 1470 straddle the first change,
        // and 4409 and 4410 the step into the tail. The tail's 11025 frames make 15434 the last
        // index.
        QTest::newRow("scratch changing direction")
            << Voice::scratch << std::vector<double>{0.2, -0.9, 0.6} << 30.0 << 44100.0
            << std::vector<int>{0, 1469, 1470, 2000, 3000, 4409, 4410, 8000, 15434}
            << std::vector<double>{-0.00018105229658004314, -0.1158889039942744, -0.11740059476066715,
                                   0.1011006081976268, -0.02164768117004576, 0.1582937148300718,
                                   0.20694498634925093, -1.0983314765585759e-07, -3.4555435174659264e-16};
        // Here a speed lasts 367.5 frames, so the change falls between 367 and 368. The tail
        // begins at 735 and its 5512 frames end at 6246.
        QTest::newRow("tape clamped, other rates")
            << Voice::tape << std::vector<double>{1.5, 0.3} << 60.0 << 22050.0
            << std::vector<int>{0, 100, 367, 368, 500, 735, 736, 2000, 6246}
            << std::vector<double>{6.975914743553086e-05, -0.007097338941645257, -0.12429803520448522,
                                   -0.012064486741491584, -0.05521969157320764, 0.05889272761606383,
                                   0.07504422353733224, 0.001965372462935556, 6.42987675166746e-09};
    }
    void pinnedSamples()
    {
        QFETCH(Voice, voice);
        QFETCH(std::vector<double>, speeds);
        QFETCH(double, fps);
        QFETCH(double, rate);
        QFETCH(std::vector<int>, frames);
        QFETCH(std::vector<double>, expected);
        const auto out = SFX::offline(voice, speeds, fps, rate);
        // The last listed frame doubles as the length check, so each row must end with the final
        // index of its buffer.
        QCOMPARE(int(out.size()), frames.back() + 1);
        for (std::size_t i = 0; i < frames.size(); ++i)
            compareSample(out[std::size_t(frames[i])], expected[i]);
    }

    void undefinedSpeedIsStill()
    {
        const auto still = SFX::offline(Voice::scratch, {0.0, 0.0});
        // A NaN speed has to act as 0. If it got into the smoothed speed or the filter it would
        // stay there and spoil every later sample, even though the next speed is valid.
        QCOMPARE(SFX::offline(Voice::scratch, {std::nan(""), 0.0}), still);
    }
};

// The WAV writer, byte for byte, and checked with a real reader.
class TestWav : public QObject {
    Q_OBJECT
private slots:
    void emptyFileIsJustTheHeader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("empty.wav");
        QVERIFY(SFX::writeWAV({}, path, 44100));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Sizes and rates are stored low byte first. The size after RIFF leaves out its own 8
        // leading bytes, so an empty file says 44 - 8 = 36, which is 24 in hex.
        const QByteArray expected = QByteArray("RIFF") + QByteArray::fromHex("24000000") + "WAVEfmt "
            + QByteArray::fromHex("10000000" "0100" "0100" "44ac0000" "88580100" "0200" "1000") + "data"
            + QByteArray::fromHex("00000000");
        QCOMPARE(file.readAll(), expected);
    }

    void samplesAsPcm16()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("samples.wav");
        // One sample for each case: too high, too low, two in range, one too small to register,
        // and NaN. Values are clamped to 1 before being scaled by 32000, so 1.5 becomes 32000 and
        // not 48000.
        QVERIFY(SFX::writeWAV({1.5f, -2.0f, 0.5f, -0.25f, 0.00003f, std::nanf("")}, path, 8000));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Six samples of two bytes follow the 44-byte header. The size fields must agree: 12 for
        // the data and 36 + 12 = 48 for the whole.
        QCOMPARE(bytes.size(), 44 + 12);
        QCOMPARE(bytes.mid(4, 4), QByteArray::fromHex("30000000"));
        QCOMPARE(bytes.mid(24, 8), QByteArray::fromHex("401f0000" "803e0000"));
        QCOMPARE(bytes.mid(40, 4), QByteArray::fromHex("0c000000"));
        // 32000, -32000, 16000, -8000, 0 (0.96 truncated), 0 (undefined).
        QCOMPARE(bytes.mid(44), QByteArray::fromHex("007d" "0083" "803e" "c0e0" "0000" "0000"));
    }

    void readableByPython()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tick.wav");
        QVERIFY(SFX::writeWAV(SFX::sampled(0.06, &SFX::revolverTick), path));
        QProcess python;
        python.start("python3", {"-c",
                                 "import sys, wave\n"
                                 "w = wave.open(sys.argv[1])\n"
                                 "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(), w.getcomptype())",
                                 path});
        // The wait also fails if python3 cannot be started, which is why the message names it.
        QVERIFY2(python.waitForFinished(60000), "python3 is needed to check the WAV files");
        QCOMPARE(python.exitCode(), 0);
        // The fields are mono, 2 bytes per sample, the default rate, 0.06 s worth of frames, and
        // no compression.
        QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("1 2 44100 2646 NONE"));
    }

    void replacesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("again.wav");
        QVERIFY(SFX::writeWAV(std::vector<float>(100, 0.1f), path));
        QVERIFY(SFX::writeWAV(std::vector<float>(3, 0.1f), path));
        // The first file was 244 bytes long. A size of 50 shows that the old contents were cut
        // off, not just overwritten at the front.
        QCOMPARE(QFileInfo(path).size(), qint64(44 + 6));
    }

    void refusedWithoutWriting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        QTest::newRow("negative rate") << "rate.wav" << -1;
        QTest::newRow("missing folder") << "missing/x.wav" << 44100;
    }
    // Failure has to be reported through the return value and leave nothing behind, so a bad rate
    // must be caught before the file is created.
    void refusedWithoutWriting()
    {
        QFETCH(QString, name);
        QFETCH(int, rate);
        QTemporaryDir dir;
        QVERIFY(!SFX::writeWAV({0.5f}, dir.filePath(name), rate));
        QVERIFY(!QFile::exists(dir.filePath(name)));
    }
};

// The synthesiser itself where there is no audio device.
class TestSfxWithoutDevice : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots of the class, so the variable is set before
    // they first touch SFX::shared().
    void initTestCase()
    {
        // No sound server at all, even on a desktop where one runs.
        qputenv("PULSE_SERVER", "unix:/nonexistent/wrenfold-no-server");
    }

    void enabledSetting()
    {
        // A missing setting and one that is not a valid flag both count as enabled, so sounds are
        // on unless they were clearly turned off.
        Settings::remove("sounds");
        QVERIFY(SFX::shared().enabled());
        Settings::set("sounds", "loud");
        QVERIFY(SFX::shared().enabled());
        SFX::shared().setEnabled(false);
        QVERIFY(!SFX::shared().enabled());
        // The fallback passed here is true, so a false result can only come from the stored value;
        // setEnabled() therefore saves its choice.
        QCOMPARE(Settings::flag("sounds", true), false);
        SFX::shared().setEnabled(true);
        QVERIFY(SFX::shared().enabled());
    }

    void soundsStaySilent()
    {
        SFX& sfx = SFX::shared();
        // The shared object keeps its state between slots. Without enabling it here, the silence
        // below could come from the setting instead of the missing server.
        sfx.setEnabled(true);
        // Opens are counted from this point, since the shared object may have tried before. The
        // loop then asks for sound twelve times, and at most one of those requests may try to open
        // the output.
        const int opens = sfx.opens();
        for (int i = 0; i < 3; ++i) {
            sfx.tick();
            sfx.tick(true);
            sfx.clunk();
            sfx.drive(Voice::scratch, 0.5);
            sfx.stopDrive();
            QVERIFY(!sfx.running());
        }
        // A drag's every move does not start and stop an output thread again.
        QVERIFY2(sfx.opens() - opens <= 1, qPrintable(QString::number(sfx.opens() - opens)));
    }
};

WRENFOLD_TEST_MAIN(TestRecipes, TestLiveVoice, TestMixDevice, TestOffline, TestWav, TestSfxWithoutDevice)

#include "test_sound.moc"
