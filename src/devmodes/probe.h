#pragma once

#include "devmodes/proberun.h"
#include "library/model/libitem.h"
#include "player/playermodel.h"
#include "sources/web/musicpage.h"

#include <optional>

// The scripted, windowless self-test of the YouTube Music web player: loads
// one video, prints its state once a second and at fixed seconds plays,
// pauses, seeks, skips, finds a playlist, plays its fifth track and reads the
// queue. Ends the application with status 0 after 39 seconds.
class Probe final {
public:
    // Any public 11-character video identifier of the service serves.
    static const QString builtInVideo;
    static constexpr int lastTick = 39;

    explicit Probe(const QString& video);

    // The video the probe opens: the given value when it has exactly 11
    // characters, the built-in one otherwise.
    static QString chooseVideo(const QString& value);

    void start();

private:
    void step();
    void statusLine();
    void checkVideo();
    void searchPlaylist();
    void reportPlaylist();
    void checkPlayback();
    void reportQueue();
    QString address() const;

    PlayerModel m_model;
    MusicPage m_page;
    const QString m_video;
    int m_tick = 0;
    std::optional<LibItem> m_playlist;
    std::optional<LibItem> m_chosen;
    QString m_titleBefore;
    // Last, so that it ends before the page goes.
    ProbeRun m_run;
};
