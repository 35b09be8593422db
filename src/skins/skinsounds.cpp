/*
 * Sends the skins' sounds to the shared SFX object unless a replacement is set, which current
 * looks up anew on each call.
 */
#include "skins/skinsounds.h"

#include "sound/sfx.h"

namespace {
class Synthesiser final : public SkinSounds {
public:
    void tick(bool soft) override { SFX::shared().tick(soft); }
    void clunk() override { SFX::shared().clunk(); }
    void drive(Voice voice, double speed) override { SFX::shared().drive(voice, speed); }
    void stopDrive() override { SFX::shared().stopDrive(); }
};

// Borrowed, not owned: nothing here deletes it.
SkinSounds* standIn = nullptr;
} // namespace

SkinSounds& SkinSounds::current()
{
    static Synthesiser synthesiser;
    return standIn ? *standIn : synthesiser;
}

void SkinSounds::setCurrent(SkinSounds* s)
{
    standIn = s;
}
