/*
 * Matches raw integers case by case, so 3 becomes Voice::none.
 */
#include "sound/voice.h"

Voice voiceFromRaw(int raw)
{
    switch (raw) {
    case int(Voice::scratch): return Voice::scratch;
    case int(Voice::tape): return Voice::tape;
    default: return Voice::none;
    }
}
