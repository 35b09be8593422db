/*
 * Fills each read of the audio output with the live voice plus at most one one-shot. play() only
 * leaves a pointer in m_pending; mixBlock() collects it at the next block, so m_current and
 * m_position are touched by the reading side alone.
 */
#include "sound/mixdevice.h"

#include <algorithm>
#include <cstring>

MixDevice::MixDevice(Drive& drive, double rate, QObject* parent)
    : QIODevice(parent), m_live(drive, rate)
{
    // Unbuffered: a buffered read would render ahead and delay every sound.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void MixDevice::play(const std::vector<float>& buffer)
{
    m_pending.store(&buffer, std::memory_order_release);
}

qint64 MixDevice::bytesAvailable() const
{
    // An endless stream: there is always a block to read.
    return qint64(blockFrames * sizeof(float)) + QIODevice::bytesAvailable();
}

qint64 MixDevice::readData(char* data, qint64 maxSize)
{
    // A negative size counts as zero, and bytes short of a whole float are left out: 4098 bytes
    // give 1024 frames, two blocks, and a return of 4096.
    const auto frames = static_cast<std::size_t>(std::max<qint64>(maxSize, 0)) / sizeof(float);
    float block[blockFrames];
    for (std::size_t done = 0; done < frames;) {
        const std::size_t count = std::min(blockFrames, frames - done);
        mixBlock(block, count);
        // The output's buffer need not be aligned for floats.
        std::memcpy(data + done * sizeof(float), block, count * sizeof(float));
        done += count;
    }
    return qint64(frames * sizeof(float));
}

qint64 MixDevice::writeData(const char*, qint64)
{
    return -1;
}

void MixDevice::mixBlock(float* block, std::size_t frames)
{
    // Swapping in null takes each request once, so the sound does not restart at every block. Of
    // two requests between blocks, the later wins.
    if (const auto* next = m_pending.exchange(nullptr, std::memory_order_acquire)) {
        m_current = next;
        m_position = 0;
    }
    m_live.render(block, frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double sample = block[i];
        if (m_current != nullptr && m_position < m_current->size())
            sample += (*m_current)[m_position++];
        block[i] = static_cast<float>(std::clamp(sample * masterGain, -1.0, 1.0));
    }
}
