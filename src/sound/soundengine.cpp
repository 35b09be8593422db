#include "sound/soundengine.h"

#include "sound/mixdevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {
// What is queued ahead of the speaker is how late a key sound starts: keep it
// short. The output thread does nothing else, so a short queue does not run dry.
constexpr double bufferSeconds = 0.03;
// Pushed by a precise timer of our own rather than pulled: Qt 6.4's PulseAudio
// pull mode takes one period per coarse timer tick, falls behind and drops out.
constexpr int feedIntervalMs = 4;
} // namespace

// The sink, its timer and every write live on the output thread.
class SoundEngine::Output : public QObject {
public:
    explicit Output(MixDevice& mix) : m_mix(mix) {}

    bool open(double rate)
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat format;
        format.setSampleRate(static_cast<int>(rate));
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Float);
        if (!device.isFormatSupported(format))
            return false;

        m_sink = new QAudioSink(device, format, this);
        m_sink->setBufferSize(format.bytesForDuration(static_cast<qint64>(bufferSeconds * 1e6)));
        m_device = m_sink->start();
        if (m_device == nullptr || m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState)
            return false;
        m_chunk.resize(m_sink->bufferSize());
        QObject::connect(m_sink, &QAudioSink::stateChanged, this, [this] { m_failed = !healthy(); });
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, this, [this] { feed(); });
        m_timer->start(feedIntervalMs);
        feed();
        return true;
    }

    void feed()
    {
        // Whole samples only, never more than the chunk made at the start.
        qint64 bytes = std::min<qint64>(m_sink->bytesFree(), m_chunk.size());
        bytes -= bytes % qint64(sizeof(float));
        if (bytes <= 0)
            return;
        m_mix.read(m_chunk.data(), bytes);
        m_device->write(m_chunk.constData(), bytes);
    }

    void close()
    {
        if (m_timer != nullptr)
            m_timer->stop();
        if (m_sink != nullptr)
            m_sink->stop();
    }

    bool failed() const { return m_failed.load(std::memory_order_relaxed); }

private:
    bool healthy() const
    {
        // An underrun leaves the output idle but open; only a stop or a real error ends it.
        const QAudio::Error error = m_sink->error();
        return m_sink->state() != QAudio::StoppedState
            && (error == QAudio::NoError || error == QAudio::UnderrunError);
    }

    MixDevice& m_mix;
    QAudioSink* m_sink = nullptr;
    QIODevice* m_device = nullptr; // owned by the sink
    QTimer* m_timer = nullptr;
    QByteArray m_chunk;
    std::atomic<bool> m_failed{false};
};

std::unique_ptr<SoundEngine> SoundEngine::start(Drive& drive, double rate)
{
    auto mix = std::make_unique<MixDevice>(drive, rate);
    auto thread = std::make_unique<QThread>();
    thread->setObjectName(QStringLiteral("sound output"));
    thread->start(QThread::TimeCriticalPriority);
    auto* output = new Output(*mix);
    output->moveToThread(thread.get());
    bool opened = false;
    QMetaObject::invokeMethod(
        output, [output, rate, &opened] { opened = output->open(rate); }, Qt::BlockingQueuedConnection);
    auto engine = std::unique_ptr<SoundEngine>(new SoundEngine(std::move(mix), std::move(thread), output));
    if (!opened)
        return nullptr;
    return engine;
}

SoundEngine::SoundEngine(std::unique_ptr<MixDevice> mix, std::unique_ptr<QThread> thread, Output* output)
    : m_mix(std::move(mix)), m_thread(std::move(thread)), m_output(output)
{
}

SoundEngine::~SoundEngine()
{
    // The sink and its timer belong to the output thread: stop and free them there.
    Output* output = m_output;
    QMetaObject::invokeMethod(
        output, [output] {
            output->close();
            delete output;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool SoundEngine::running() const
{
    return !m_output->failed();
}

void SoundEngine::play(const std::vector<float>& oneShot)
{
    m_mix->play(oneShot);
    // Mixed in now rather than at the next tick of the feed timer.
    Output* output = m_output;
    QMetaObject::invokeMethod(output, [output] { output->feed(); }, Qt::QueuedConnection);
}
