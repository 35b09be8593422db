/*
 * Renders the one-shots at 44100 Hz, where 2646 frames last 0.06 s.
 */
#include "sound/oneshots.h"

#include "sound/sfx.h"

OneShots OneShots::render()
{
    return {SFX::tickSamples(2646, 1.0), SFX::tickSamples(1323, 0.35), SFX::clunkSamples(6174, 1.0)};
}
