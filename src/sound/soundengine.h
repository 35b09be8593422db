#pragma once

#include <atomic>
#include <memory>
#include <vector>

class Drive;
class MixDevice;
class QThread;

// One running mono 44100 Hz float output fed from a mix device on a thread of
// its own, so a busy main thread can neither delay nor starve it. Made fresh
// for every start, so each start also gets fresh live-voice state.
class SoundEngine {
public:
    // Nothing when there is no output device, the format is refused or the
    // output fails to open; the caller simply tries again at the next sound.
    static std::unique_ptr<SoundEngine> start(Drive& drive, double rate);
    ~SoundEngine();

    bool running() const;
    // Hands the buffer over without a lock; the output thread mixes it in at once.
    void play(const std::vector<float>& oneShot);

    class Output;

private:
    SoundEngine(std::unique_ptr<MixDevice> mix, std::unique_ptr<QThread> thread, Output* output);

    std::unique_ptr<MixDevice> m_mix;
    std::unique_ptr<QThread> m_thread;
    Output* m_output; // lives on m_thread, deleted there
};
