#pragma once

#include "devmodes/proberun.h"
#include "player/playermodel.h"
#include "player/sourcekind.h"
#include "sources/web/musicpage.h"

// The scripted check of a web player other than YouTube Music: loads the
// service's home page hidden, prints a status line every third second, checks
// the page's DRM support, hook and sign-in controls, runs one library search
// and ends the application with status 0. With WRENFOLD_NET present it records
// the page's requests and ends after printing their summary instead.
class SiteProbe final {
public:
    // Yandex Music: a band and one of its songs; Spotify: an artist and one of
    // its songs; the network mode's history search: that artist alone.
    static const QString yandexSearch;
    static const QString spotifySearch;
    static const QString netArtist;

    explicit SiteProbe(SourceKind kind);

    void start();

private:
    void step();
    void statusLine();
    void check();
    void resultsLine(const QString& label);

    PlayerModel m_model;
    MusicPage m_page;
    const SourceKind m_kind;
    const bool m_recordNetwork;
    int m_tick = 0;
    // Last, so that it ends before the page goes.
    ProbeRun m_run;
};
