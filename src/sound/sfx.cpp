#include "sound/sfx.h"

#include "platform/settings.h"
#include "sound/drive.h"
#include "sound/oneshots.h"
#include "sound/soundengine.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
const QString soundsKey = QStringLiteral("sounds");
constexpr int idleStopMs = 4000;
} // namespace

SFX::SFX() : m_drive(std::make_unique<Drive>()), m_idle(new QTimer(this))
{
    m_idle->setSingleShot(true);
    // A coarse timer may fire up to 5 % early.
    m_idle->setTimerType(Qt::PreciseTimer);
    connect(m_idle, &QTimer::timeout, this, &SFX::stopEngine);
    // Close the output while the event loop still runs, not at process teardown.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SFX::stopEngine);
}

SFX::~SFX() = default;

SFX& SFX::shared()
{
    // Lives for the whole process: keys may sound until the very end.
    static SFX* const instance = new SFX;
    return *instance;
}

bool SFX::enabled() const
{
    return Settings::flag(soundsKey, true);
}

void SFX::setEnabled(bool on)
{
    Settings::set(soundsKey, on);
}

void SFX::tick(bool soft)
{
    play(soft ? &OneShots::soft : &OneShots::tick);
}

void SFX::clunk()
{
    play(&OneShots::clunk);
}

void SFX::drive(Voice voice, double speed)
{
    if (!enabled())
        return;
    start();
    m_drive->steer(voice, speed);
    keepAlive();
}

void SFX::stopDrive()
{
    m_drive->release();
}

bool SFX::running() const
{
    return m_engine && m_engine->running();
}

bool SFX::start()
{
    if (running())
        return true;
    // An output that would not open is tried again after a quiet spell, not on every move of a
    // drag: each try starts and stops a thread.
    if (m_failed.isValid() && m_failed.elapsed() < idleStopMs)
        return false;
    m_engine.reset();
    if (!m_oneShots)
        m_oneShots = std::make_unique<OneShots>(OneShots::render());
    m_engine = SoundEngine::start(*m_drive, rate);
    ++m_opens;
    if (m_engine)
        m_failed.invalidate();
    else
        m_failed.start();
    return m_engine != nullptr;
}

void SFX::play(std::vector<float> OneShots::*sound)
{
    if (!enabled() || !start())
        return;
    m_engine->play(*m_oneShots.*sound);
    keepAlive();
}

void SFX::keepAlive()
{
    m_idle->start(idleStopMs);
}

void SFX::stopEngine()
{
    m_idle->stop();
    m_engine.reset();
}
