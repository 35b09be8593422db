#include "sound/sfx.h"
#include "sound/soundengine.h"

Voice voiceFromRaw(int raw)
{
    switch (raw) {
    case 1: return Voice::scratch;
    case 2: return Voice::tape;
    default: return Voice::none;
    }
}

SFX::SFX() = default;
SFX::~SFX() = default;

SFX& SFX::shared()
{
    static SFX* instance = new SFX;
    return *instance;
}

bool SFX::enabled() const { return true; }
void SFX::setEnabled(bool) {}
void SFX::tick(bool) {}
void SFX::clunk() {}
void SFX::drive(Voice, double) {}
void SFX::stopDrive() {}
bool SFX::running() const { return false; }
double SFX::revolverTick(double) { return 0; }
double SFX::keyClunk(double) { return 0; }
std::vector<float> SFX::offline(Voice, const std::vector<double>&, double, double) { return {}; }
bool SFX::writeWAV(const std::vector<float>&, const QString&, int) { return false; }
bool SFX::start() { return false; }
void SFX::play(const std::vector<float>&) {}
void SFX::keepAlive() {}
void SFX::stopEngine() {}
