/*
 * Fills a block of samples from one reading of the Drive, then decays it, so new steering is heard
 * from the next block on.
 */
#include "sound/livesource.h"

#include "sound/drive.h"

#include <cmath>

LiveSource::LiveSource(Drive& drive, double rate) : m_drive(drive), m_voice(rate) {}

void LiveSource::render(float* out, std::size_t frames)
{
    // Without a buffer the speed does not decay either.
    if (out == nullptr)
        return;
    const Drive::Command command = m_drive.read();
    const double magnitude = std::abs(command.speed);
    const double direction = command.speed >= 0 ? 1.0 : -1.0;
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = m_voice.next(command.voice, magnitude, direction);
    m_drive.decay();
}
