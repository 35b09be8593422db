#pragma once

#include "sound/voice.h"

// Every sound of the skins goes through here: the synthesiser by default, a stand-in that a test
// sets to hear what was played and in which order.
class SkinSounds {
public:
    virtual ~SkinSounds() = default;
    virtual void tick(bool soft) = 0;
    virtual void clunk() = 0;
    virtual void drive(Voice voice, double speed) = 0;
    virtual void stopDrive() = 0;

    static SkinSounds& current();
    // nullptr goes back to the synthesiser; the stand-in must outlive its use.
    static void setCurrent(SkinSounds* standIn);
};
