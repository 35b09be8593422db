#include "skins/skinsahead.h"

#include "drawer/card/carditem.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/subtreepicture.h"
#include "player/playermodel.h"

namespace {
// The card has settled on screen (a resize let go, the drawer open) when it held still this long.
constexpr int quietMs = 1000;
// Between two budgeted parts: the frames in between keep their pace.
constexpr int partMs = 20;
} // namespace

SkinsAhead::SkinsAhead(const PlayerModel& shown, MakeView makeView)
    : m_shown(shown)
    , m_makeView(std::move(makeView))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &SkinsAhead::begin);
    m_parts.setInterval(partMs);
    connect(&m_parts, &QTimer::timeout, this, &SkinsAhead::drawPart);
}

SkinsAhead::~SkinsAhead() = default;

void SkinsAhead::shownAt(const QTransform& device, QPainter::RenderHints hints)
{
    const QTransform cleaned = DevicePixels::cleaned(device);
    if (cleaned == m_device && hints == m_hints && (m_done || m_parts.isActive() || m_quiet.isActive()))
        return;
    m_device = cleaned;
    m_hints = hints;
    m_done = false;
    m_parts.stop();
    m_picture.reset();
    m_view.reset();
    m_quiet.start();
}

void SkinsAhead::begin()
{
    m_left.clear();
    for (Skin skin : Skin::allCases())
        if (skin != m_shown.skin())
            m_left.append(skin);
    // The stand-ins show what the card shows: the same cover, tint and texts make the same layers.
    m_model = std::make_unique<PlayerModel>();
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
    m_picture.reset();
    m_view.reset();
    if (m_left.isEmpty()) {
        m_model.reset();
        m_parts.stop();
        m_done = true;
        return;
    }
    const Skin skin = m_left.takeFirst();
    m_model->setSkinValue(skin);
    m_model->setFinishIndex(0);
    m_view.reset(m_makeView(*m_model, skin));
    m_picture = std::make_unique<SubtreePicture>(*m_view, SubtreePicture::Drawn::sharp);
    m_parts.start();
}

void SkinsAhead::drawPart()
{
    if (m_held)
        return;
    m_picture->drawAhead(m_device, m_hints);
    if (m_picture->drawn())
        next();
}
