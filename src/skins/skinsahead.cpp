#include "skins/skinsahead.h"

#include "drawer/card/carditem.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/rescaling.h"
#include "drawer/controls/subtreepicture.h"
#include "player/playermodel.h"

namespace {
// The card has settled on screen (a resize let go, the drawer open) when it held still this long.
constexpr int quietMs = 1000;
} // namespace

// A stand-in and its picture, handed to the drawing thread and back; let go on the main thread.
struct SkinsAhead::Job {
    std::shared_ptr<PlayerModel> model;
    std::unique_ptr<CardItem> view;
    std::unique_ptr<SubtreePicture> picture;
};

SkinsAhead::SkinsAhead(const PlayerModel& shown, MakeView makeView)
    : m_shown(shown)
    , m_makeView(std::move(makeView))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &SkinsAhead::begin);
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
    connect(&Rescaling::shared(), &Rescaling::settled, this, &SkinsAhead::resume);
}

SkinsAhead::~SkinsAhead() = default;

void SkinsAhead::shownAt(const QTransform& device, QPainter::RenderHints hints)
{
    const QTransform cleaned = DevicePixels::cleaned(device);
    if (cleaned == m_device && hints == m_hints && (m_done || m_job || m_waiting || m_quiet.isActive()))
        return;
    m_device = cleaned;
    m_hints = hints;
    m_done = false;
    m_waiting = false;
    m_job.reset(); // a skin being drawn finishes on its thread and is let go
    m_quiet.start();
}

void SkinsAhead::setHeld(bool held)
{
    m_held = held;
    resume();
}

void SkinsAhead::resume()
{
    if (!m_held && m_waiting) {
        m_waiting = false;
        next();
    }
}

void SkinsAhead::drawShown(const QTransform& device, QPainter::RenderHints hints, std::function<void()> done)
{
    std::shared_ptr<PlayerModel> model = standInModel();
    model->setSkinValue(m_shown.skin());
    model->setFinishIndex(m_shown.finishIndex());
    m_shownDone = std::move(done);
    m_shownJob = start(model, m_shown.skin(), DevicePixels::cleaned(device), hints, [this](const std::shared_ptr<Job>& job) {
        if (job != m_shownJob)
            return;
        m_shownJob.reset();
        std::exchange(m_shownDone, nullptr)();
    });
}

void SkinsAhead::begin()
{
    m_left.clear();
    for (Skin skin : Skin::allCases())
        if (skin != m_shown.skin())
            m_left.append(skin);
    m_model = standInModel();
    next();
}

// The stand-ins show what the card shows: the same cover, tint and texts make the same layers.
// A model of its own each round: one still read on the thread is not changed.
std::shared_ptr<PlayerModel> SkinsAhead::standInModel() const
{
    auto model = std::make_shared<PlayerModel>();
    model->setTrack(m_shown.track());
    model->setArt(m_shown.art());
    model->setBackdrop(m_shown.backdrop());
    model->setTint(m_shown.tint());
    model->setPageReady(m_shown.pageReady());
    model->setNotice(m_shown.notice());
    model->setSource(m_shown.source());
    model->artKey = m_shown.artKey;
    model->staticRender = true;
    return model;
}

void SkinsAhead::next()
{
    if (m_left.isEmpty()) {
        m_model.reset();
        m_done = true;
        return;
    }
    // A motion that rescales pictures (a resize drag, a press) runs on the main thread: the next
    // skin's drawing, faulting in its memory, would take from its frames. It waits for the settle.
    if (m_held || Rescaling::shared().active()) {
        m_waiting = true;
        return;
    }
    const Skin skin = m_left.takeFirst();
    m_model->setSkinValue(skin);
    m_model->setFinishIndex(0);
    m_job = start(m_model, skin, m_device, m_hints, [this](const std::shared_ptr<Job>& job) { finished(job); });
}

std::shared_ptr<SkinsAhead::Job> SkinsAhead::start(const std::shared_ptr<PlayerModel>& model, Skin skin,
                                                   const QTransform& device, QPainter::RenderHints hints,
                                                   std::function<void(const std::shared_ptr<Job>&)> finished)
{
    auto job = std::make_shared<Job>();
    job->model = model;
    job->view.reset(m_makeView(*model, skin));
    job->picture = std::make_unique<SubtreePicture>(*job->view, SubtreePicture::Drawn::sharp);
    m_thread.start([this, job, device, hints, finished = std::move(finished)]() mutable {
        job->picture->drawWhole(device, hints);
        // Handed back whole: the stand-in's objects go on the main thread, where they were made.
        QMetaObject::invokeMethod(
            this, [job = std::move(job), finished = std::move(finished)] { finished(job); }, Qt::QueuedConnection);
    });
    return job;
}

void SkinsAhead::finished(const std::shared_ptr<Job>& job)
{
    if (job != m_job)
        return; // the card moved meanwhile: drawn again from the start
    m_job.reset();
    next();
}
