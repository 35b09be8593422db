#include "platform/framedriver.h"

#include "platform/mediaclock.h"

#include <QTimer>

FrameDriver& FrameDriver::shared()
{
    static FrameDriver* driver = new FrameDriver; // lives as long as the process
    return *driver;
}

FrameDriver::FrameDriver()
    : m_timer(new QTimer(this))
{
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, &FrameDriver::tick);
}

void FrameDriver::run(QObject* owner, std::function<bool(double)> step)
{
    m_clients.append({owner, std::move(step)});
    if (!m_timer->isActive())
        m_timer->start();
}

void FrameDriver::tick()
{
    const double now = mediaClock();
    // Steps may start new animations; those join on the next frame.
    QList<Client> current;
    current.swap(m_clients);
    for (Client& client : current) {
        if (client.owner && client.step(now))
            m_clients.append(std::move(client));
    }
    if (m_clients.isEmpty())
        m_timer->stop();
}
