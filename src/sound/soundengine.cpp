#include "sound/soundengine.h"

#include "sound/mixdevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

namespace {
// Short enough that a key press is heard at once, long enough to ride out
// a busy moment of the main thread.
constexpr double bufferSeconds = 0.05;
constexpr int feedIntervalMs = 10;
}

std::unique_ptr<SoundEngine> SoundEngine::start(Drive& drive, double rate)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(rate));
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        return nullptr;

    auto sink = std::make_unique<QAudioSink>(device, format);
    sink->setBufferSize(format.bytesForDuration(static_cast<qint64>(bufferSeconds * 1e6)));
    // The output is fed by a timer of our own rather than pulled: Qt 6.4's
    // PulseAudio pull mode takes one period per coarse timer tick, falls
    // behind and drops out every second or two.
    QIODevice* output = sink->start();
    if (output == nullptr || sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState)
        return nullptr;
    auto engine = std::unique_ptr<SoundEngine>(
        new SoundEngine(std::make_unique<MixDevice>(drive, rate), std::move(sink), output));
    engine->feed();
    return engine;
}

SoundEngine::SoundEngine(std::unique_ptr<MixDevice> mix, std::unique_ptr<QAudioSink> sink, QIODevice* output)
    : m_mix(std::move(mix)), m_sink(std::move(sink)), m_output(output), m_feeder(std::make_unique<QTimer>())
{
    m_chunk.resize(m_sink->bufferSize());
    m_feeder->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_feeder.get(), &QTimer::timeout, [this] { feed(); });
    m_feeder->start(feedIntervalMs);
}

SoundEngine::~SoundEngine()
{
    m_feeder->stop();
    m_sink->stop();
}

bool SoundEngine::running() const
{
    // An underrun leaves the output idle but open; only a stop or a real
    // error ends it.
    const QAudio::Error error = m_sink->error();
    return m_sink->state() != QAudio::StoppedState
        && (error == QAudio::NoError || error == QAudio::UnderrunError);
}

void SoundEngine::play(const std::vector<float>& oneShot)
{
    m_mix->play(oneShot);
}

void SoundEngine::feed()
{
    // Whole samples only, never more than the chunk made at the start.
    qint64 bytes = std::min<qint64>(m_sink->bytesFree(), m_chunk.size());
    bytes -= bytes % qint64(sizeof(float));
    if (bytes <= 0)
        return;
    m_mix->read(m_chunk.data(), bytes);
    m_output->write(m_chunk.constData(), bytes);
}
