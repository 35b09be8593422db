#include "skins/skinsahead.h"

#include "drawer/card/carditem.h"
#include "drawer/controls/layercache.h"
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
    if (!held && m_waiting) {
        m_waiting = false;
        next();
    }
}

void SkinsAhead::begin()
{
    m_left.clear();
    for (Skin skin : Skin::allCases())
        if (skin != m_shown.skin())
            m_left.append(skin);
    // The stand-ins show what the card shows: the same cover, tint and texts make the same layers.
    // A model of its own each round: one still read on the thread is not changed.
    m_model = std::make_shared<PlayerModel>();
    m_model->setTrack(m_shown.track());
    m_model->setArt(m_shown.art());
    m_model->setBackdrop(m_shown.backdrop());
    m_model->setTint(m_shown.tint());
    m_model->setPageReady(m_shown.pageReady());
    m_model->setNotice(m_shown.notice());
    m_model->setSource(m_shown.source());
    m_model->artKey = m_shown.artKey;
    m_model->staticRender = true;
    next();
}

void SkinsAhead::next()
{
    if (m_left.isEmpty()) {
        m_model.reset();
        m_done = true;
        return;
    }
    if (m_held) {
        m_waiting = true;
        return;
    }
    const Skin skin = m_left.takeFirst();
    m_model->setSkinValue(skin);
    m_model->setFinishIndex(0);
    auto job = std::make_shared<Job>();
    job->model = m_model;
    job->view.reset(m_makeView(*m_model, skin));
    job->picture = std::make_unique<SubtreePicture>(*job->view, SubtreePicture::Drawn::sharp);
    m_job = job;
    m_thread.start([this, job, device = m_device, hints = m_hints]() mutable {
        job->picture->drawWhole(device, hints);
        // Handed back whole: the stand-in's objects go on the main thread, where they were made.
        QMetaObject::invokeMethod(this, [this, job = std::move(job)] { finished(job); }, Qt::QueuedConnection);
    });
}

void SkinsAhead::finished(const std::shared_ptr<Job>& job)
{
    if (job != m_job)
        return; // the card moved meanwhile: drawn again from the start
    m_job.reset();
    next();
}
