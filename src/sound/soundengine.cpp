#include "sound/soundengine.h"

#include "sound/mixdevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace {
// Short enough that a key press is heard at once.
constexpr double bufferSeconds = 0.05;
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

    auto mix = std::make_unique<MixDevice>(drive, rate);
    auto sink = std::make_unique<QAudioSink>(device, format);
    sink->setBufferSize(format.bytesForDuration(static_cast<qint64>(bufferSeconds * 1e6)));
    sink->start(mix.get());
    if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState)
        return nullptr;
    return std::unique_ptr<SoundEngine>(new SoundEngine(std::move(mix), std::move(sink)));
}

SoundEngine::SoundEngine(std::unique_ptr<MixDevice> mix, std::unique_ptr<QAudioSink> sink)
    : m_mix(std::move(mix)), m_sink(std::move(sink))
{
}

SoundEngine::~SoundEngine()
{
    m_sink->stop();
}

bool SoundEngine::running() const
{
    return m_sink->error() == QAudio::NoError && m_sink->state() != QAudio::StoppedState;
}

void SoundEngine::play(const std::vector<float>& oneShot)
{
    m_mix->play(oneShot);
}
