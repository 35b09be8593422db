/*
 * Ticks a probe once a second; ending stops ticks and replies before it asks the event loop to
 * exit.
 */
#include "devmodes/proberun.h"

#include <QCoreApplication>

ProbeRun::ProbeRun(std::function<void()> step)
    : m_going(std::make_unique<QObject>())
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(step));
}

void ProbeRun::start() { m_timer.start(1000); }

void ProbeRun::end()
{
    m_timer.stop();
    m_going.reset();
    QCoreApplication::exit(0);
}
