#pragma once

#include "sound/livevoice.h"

#include <cstddef>

class Drive;

// The live voice as the audio callback plays it: each render call reads the
// shared command once, synthesises its frames, then lets the speed decay.
class LiveSource {
public:
    explicit LiveSource(Drive& drive, double rate);
    void render(float* out, std::size_t frames);

private:
    Drive& m_drive;
    LiveVoice m_voice;
};
