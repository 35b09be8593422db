/*
 * Every method holds m_lock while touching m_command, so voice and speed are read as a pair.
 */
#include "sound/drive.h"

#include <algorithm>
#include <cmath>

void Drive::steer(Voice voice, double speed)
{
    // std::clamp would let NaN through, so it is caught first.
    const double clamped = std::isnan(speed) ? 0.0 : std::clamp(speed, -1.0, 1.0);
    std::lock_guard guard(m_lock);
    m_command = {voice, clamped};
}

void Drive::release()
{
    std::lock_guard guard(m_lock);
    m_command.speed = 0;
}

Drive::Command Drive::read() const
{
    std::lock_guard guard(m_lock);
    return m_command;
}

void Drive::decay()
{
    std::lock_guard guard(m_lock);
    // From 1, three calls leave about 0.55.
    m_command.speed *= 0.82;
}
