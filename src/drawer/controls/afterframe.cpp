#include "drawer/controls/afterframe.h"

#include <QTimer>
#include <utility>

namespace {
// Long enough for the event loop to wait once, sending the frame to the screen first.
constexpr int afterMs = 1;
// One piece of work between two frames, however many were asked for: two pictures drawn in one
// gap would run into the next frame. The others are asked for again by their next paints.
bool gapTaken = false;
// The work that has asked for the next gap before any other's.
const AfterFrame* claimant = nullptr;
// Per thread: a picture drawn ahead on another thread says nothing of the frame painted here.
thread_local int picturesDrawing = 0;
} // namespace

AfterFrame::AfterFrame(Work work, Gap gap)
    : m_timer(std::make_unique<QTimer>())
    , m_gap(gap)
    , m_work(std::move(work))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(afterMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { run(); });
}

AfterFrame::~AfterFrame()
{
    if (claimant == this)
        claimant = nullptr;
}

void AfterFrame::ask(const QPainter& painter, const QTransform& device)
{
    if (picturesDrawing > 0)
        return;
    gapTaken = false; // a frame is being painted: the gap after it is free
    if (m_gap == Gap::first)
        claimant = this;
    m_device = device;
    m_hints = painter.renderHints();
    m_timer->start();
}

void AfterFrame::run()
{
    if (claimant && claimant != this)
        return;
    claimant = nullptr;
    if (std::exchange(gapTaken, true))
        return;
    m_work(m_device, m_hints);
}

AfterFrame::InPicture::InPicture()
{
    ++picturesDrawing;
}

AfterFrame::InPicture::~InPicture()
{
    --picturesDrawing;
}
