/*
 * Two paths meet in m_frameDue: step marks a frame as due and requests a repaint, and frameTime
 * uses the mark up when it reads the clock.
 */
#include "skins/turning.h"

#include "platform/framedriver.h"

#include <QGraphicsObject>

namespace {
// The driver ticks finer than a 60 Hz frame; a tick this close to the next frame counts as it.
constexpr double slack = 0.002;
} // namespace

Turning::Turning(QGraphicsObject* item)
    : m_item(item)
{
}

void Turning::setTurning(bool turning)
{
    m_turning = turning;
    m_frameDue = turning;
    // A stop and restart between two ticks finds the old subscription still live, so no second one
    // is added.
    if (turning && !m_subscribed) {
        m_subscribed = true;
        m_lastFrame = 0;
        FrameDriver::shared().run(m_item, [this](double now) { return step(now); }, interval);
    }
    m_item->update();
}

bool Turning::step(double now)
{
    if (!m_turning) {
        m_subscribed = false;
        return false;
    }
    if (now - m_lastFrame >= interval - slack) {
        m_lastFrame = now;
        m_frameDue = true;
        m_item->update();
    }
    return true;
}

std::optional<double> Turning::frameTime(const std::function<double()>& clock)
{
    if (!m_turning)
        return std::nullopt;
    const double now = clock();
    // A reading about 14.7 ms old (1/60 s less slack) is renewed, as is one from ahead of the
    // clock.
    const bool frameLater = !m_lastRead || now < *m_lastRead || now - *m_lastRead >= interval - slack;
    if (!m_frameDue && !frameLater)
        return std::nullopt;
    m_frameDue = false;
    m_lastRead = now;
    return now;
}
