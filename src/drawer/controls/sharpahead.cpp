#include "drawer/controls/sharpahead.h"

namespace {
// Long enough for the event loop to wait once between two steps: input and frames go first.
constexpr int stepMs = 1;
} // namespace

SharpAhead::SharpAhead(QGraphicsItem& item, std::function<QTransform()> parentDevice, QPainter::RenderHints hints,
                       std::function<void()> done)
    : m_picture(item, SubtreePicture::Drawn::sharp)
    , m_parentDevice(std::move(parentDevice))
    , m_hints(hints)
    , m_done(std::move(done))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(stepMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
    m_timer.start();
}

void SharpAhead::step()
{
    m_picture.drawAhead(m_parentDevice(), m_hints);
    if (m_picture.drawn())
        m_done(); // may destroy this
    else
        m_timer.start();
}
