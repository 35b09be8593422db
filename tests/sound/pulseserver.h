#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private PulseAudio server with a null sink, for tests that need a real
// audio device. It exits by itself shortly after its last client if the
// test dies without stopping it.
class PulseServer {
public:
    ~PulseServer();
    // Empty on success, else why the server could not start.
    QString start();
    QString address() const;
    // The number of playback streams the server has open right now, or -1.
    int streamCount() const;

private:
    QTemporaryDir m_dir{QStringLiteral("/tmp/wf-pulse-XXXXXX")};
    QProcess m_daemon;
};

// Records what really comes out of the null sink, as mono float samples.
class MonitorRecorder {
public:
    ~MonitorRecorder();
    // A shorter delivery latency gives finer arrival times, at more wake-ups.
    QString start(const QString& server, int latencyMs = 20);
    // Samples received so far; reading them also collects what has arrived.
    std::size_t frames();
    const std::vector<float>& samples();

private:
    void collect();

    QProcess m_parec;
    QByteArray m_pending;
    std::vector<float> m_samples;
};
