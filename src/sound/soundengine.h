#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

class Drive;
class MixDevice;
class QAudioSink;
class QIODevice;
class QTimer;

// One running mono 44100 Hz float output fed from a mix device. Made fresh
// for every start, so each start also gets fresh live-voice state.
class SoundEngine {
public:
    // Nothing when there is no output device, the format is refused or the
    // output fails to open; the caller simply tries again at the next sound.
    static std::unique_ptr<SoundEngine> start(Drive& drive, double rate);
    ~SoundEngine();

    bool running() const;
    void play(const std::vector<float>& oneShot);

private:
    SoundEngine(std::unique_ptr<MixDevice> mix, std::unique_ptr<QAudioSink> sink, QIODevice* output);
    void feed();

    std::unique_ptr<MixDevice> m_mix;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_output; // owned by the sink
    std::unique_ptr<QTimer> m_feeder;
    QByteArray m_chunk;
};
