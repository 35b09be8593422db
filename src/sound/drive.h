#pragma once

#include "sound/voice.h"

#include <mutex>

// The live voice's command, the only state the main thread shares with the
// audio callback. The lock is held only to copy or scale two values.
class Drive {
public:
    struct Command {
        Voice voice = Voice::none;
        double speed = 0; // -1 … 1; the sign is the direction of motion
    };

    // An undefined speed counts as standing still, so it cannot poison the voice.
    void steer(Voice voice, double speed);
    void release();
    Command read() const;
    // Without fresh steering the speed dies away by itself, once per render call.
    void decay();

private:
    mutable std::mutex m_lock;
    Command m_command;
};
