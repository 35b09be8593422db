#include "platform/framedriver.h"

#include "platform/mediaclock.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// Of a frame: rounding in the clock and the timer's milliseconds never counts as a missed frame.
constexpr double slack = 0.05;
} // namespace

FrameDriver& FrameDriver::shared()
{
    static FrameDriver* driver = new FrameDriver; // lives as long as the process
    return *driver;
}

FrameDriver::FrameDriver()
    : m_timer(new QTimer(this))
    , m_origin(mediaClock())
{
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &FrameDriver::tick);
}

// The frame at or before time.
long long FrameDriver::frameAt(double time) const
{
    return static_cast<long long>(std::floor((time - m_origin) * framesPerSecond + slack));
}

double FrameDriver::timeOf(long long frame) const
{
    return m_origin + double(frame) / framesPerSecond;
}

void FrameDriver::run(QObject* owner, std::function<bool(double)> step, double minInterval)
{
    const auto every = std::max(1LL, static_cast<long long>(std::ceil(minInterval * framesPerSecond - 1e-6)));
    m_clients.append({owner, std::move(step), every, frameAt(mediaClock()) + 1});
    schedule();
}

// Steps see the frame's own time, as on a display's clock: frames a client asked to be apart are
// exactly that far apart, however late the timer woke.
void FrameDriver::tick()
{
    const long long frame = frameAt(mediaClock());
    const double now = timeOf(frame);
    // Steps may start new animations; those join on a later frame.
    QList<Client> current;
    current.swap(m_clients);
    for (Client& client : current) {
        if (!client.owner)
            continue;
        if (client.due <= frame) {
            if (!client.step(now))
                continue;
            client.due = frame + client.every;
        }
        m_clients.append(std::move(client));
    }
    schedule();
}

// Wakes for the earliest frame some client is due on.
void FrameDriver::schedule()
{
    if (m_clients.isEmpty()) {
        m_timer->stop();
        return;
    }
    long long next = m_clients.first().due;
    for (const Client& client : std::as_const(m_clients))
        next = std::min(next, client.due);
    const double wait = timeOf(next) - mediaClock();
    m_timer->start(std::max(0, static_cast<int>(std::ceil(wait * 1000))));
}
