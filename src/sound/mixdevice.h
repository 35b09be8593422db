#pragma once

#include "sound/livesource.h"

#include <QIODevice>

#include <atomic>
#include <vector>

// The stream the audio output pulls: the live voice plus the current one-shot
// sound, at the master gain. Reading allocates nothing and takes no lock
// beyond the live voice's two short ones.
class MixDevice : public QIODevice {
    Q_OBJECT
public:
    // Frames per render call, about the period of a desktop audio callback.
    static constexpr std::size_t blockFrames = 512;
    static constexpr double masterGain = 0.55;

    // Opened for reading from the start.
    MixDevice(Drive& drive, double rate, QObject* parent = nullptr);

    // Starts a one-shot at the next read, cutting off the one that sounds.
    // The buffer must outlive the device and stay unchanged.
    void play(const std::vector<float>& buffer);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    void mixBlock(float* block, std::size_t frames);

    LiveSource m_live;
    std::atomic<const std::vector<float>*> m_pending{nullptr};
    const std::vector<float>* m_current = nullptr;
    std::size_t m_position = 0;
};
