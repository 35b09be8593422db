/*
 * Runs pulseaudio and its tools as child processes, so tests can play into a null sink and record
 * the result. PulseServer::start() must succeed first; its address() then goes to
 * MonitorRecorder::start(), which records that sink's monitor. Both starts return an empty string
 * on success. Recorded bytes are decoded only when frames() or samples() is called.
 */
#include "pulseserver.h"

#include <QFileInfo>
#include <QTest>

#include <cstring>

namespace {
constexpr int startTimeoutMs = 30000;
}

PulseServer::~PulseServer()
{
    // This body runs before the members are destroyed, so the daemon is stopped before m_dir
    // deletes the folder holding its socket.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QString PulseServer::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary directory for the sound server");
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("HOME", m_dir.path());
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    m_daemon.setProcessEnvironment(env);
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    const QString socket = m_dir.filePath("native");
    // -n skips the default startup script, so just the two modules named here are loaded.
    m_daemon.start("pulseaudio",
                   {"--daemonize=no", "--exit-idle-time=20", "-n", "--realtime=no", "--high-priority=no",
                    "--log-target=stderr", "--load=module-null-sink sink_name=null",
                    "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket});
    if (!m_daemon.waitForStarted(startTimeoutMs))
        return "pulseaudio could not be run (is scripts/setup.sh done?): " + m_daemon.errorString();
    // A count of 0 or more proves the server answers on its socket; an early exit ends the wait at
    // once.
    const bool ready = QTest::qWaitFor(
        [&] { return m_daemon.state() == QProcess::NotRunning || streamCount() >= 0; }, startTimeoutMs);
    if (!ready || m_daemon.state() == QProcess::NotRunning)
        return "pulseaudio did not start: " + QString::fromLocal8Bit(m_daemon.readAll());
    return {};
}

QString PulseServer::address() const
{
    return "unix:" + m_dir.filePath("native");
}

int PulseServer::streamCount() const
{
    if (!QFileInfo::exists(m_dir.filePath("native")))
        return -1;
    QProcess pactl;
    pactl.start("pactl", {"-s", address(), "list", "short", "sink-inputs"});
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
        return -1;
    // pactl prints one line per stream in short form, so counting newlines gives the number, 0 for
    // none.
    return int(pactl.readAllStandardOutput().count('\n'));
}

MonitorRecorder::~MonitorRecorder()
{
    if (m_parec.state() != QProcess::NotRunning) {
        m_parec.terminate();
        if (!m_parec.waitForFinished(5000))
            m_parec.kill();
        m_parec.waitForFinished(5000);
    }
}

QString MonitorRecorder::start(const QString& server, int latencyMs)
{
    m_parec.start("parec", {"-s", server, "-d", "null.monitor", "--format=float32le", "--rate=44100",
                            "--channels=1", "--latency-msec=" + QString::number(latencyMs)});
    if (!m_parec.waitForStarted(startTimeoutMs))
        return "parec could not be run: " + m_parec.errorString();
    // 4410 frames are 0.1 s at 44100 Hz.
    if (!QTest::qWaitFor([&] { return frames() > 4410 || m_parec.state() == QProcess::NotRunning; },
                         startTimeoutMs)
        || m_parec.state() == QProcess::NotRunning)
        return "parec records nothing: " + QString::fromLocal8Bit(m_parec.readAllStandardError());
    return {};
}

std::size_t MonitorRecorder::frames()
{
    collect();
    return m_samples.size();
}

// The reference stays tied to m_samples, which a later frames() or samples() call may reallocate.
const std::vector<float>& MonitorRecorder::samples()
{
    collect();
    return m_samples;
}

// A read may end inside a float: 10 pending bytes give 2 samples and leave 2 bytes for the next
// call.
void MonitorRecorder::collect()
{
    m_pending += m_parec.readAllStandardOutput();
    const auto whole = std::size_t(m_pending.size()) / sizeof(float);
    if (whole == 0)
        return; // memcpy from an empty buffer's null data is undefined
    const std::size_t first = m_samples.size();
    m_samples.resize(first + whole);
    std::memcpy(m_samples.data() + first, m_pending.constData(), whole * sizeof(float));
    m_pending.remove(0, qsizetype(whole * sizeof(float)));
}
