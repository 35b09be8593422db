#pragma once

#include "expectedscripts.h"
#include "fakemusicapp.h"
#include "player/playermodel.h"
#include "sources/music-app/appscriptsource.h"

// A source over a fake Music app that plays one song.
struct SourceFixture {
    static FakeMusicApp::Song song(const QString& id = QStringLiteral("00AA11BB22CC33DD"))
    {
        return {QStringLiteral("Кукушка"), QStringLiteral("Кино"), QStringLiteral("Чёрный альбом"), id, 395.5};
    }

    SourceFixture() { app.current = song(); }

    // Puts a track on the player as a poll would.
    void publish(const QString& title, const QString& videoId, bool playing)
    {
        Track t;
        t.title = title;
        t.videoId = videoId;
        t.playing = playing;
        model.setTrack(t);
    }

    int stateQueries() const { return app.countExecuted(Expected::stateQuery); }

    FakeMusicApp app; // first in, last out: it stays installed while the source lives
    PlayerModel model;
    AppScriptSource source{SourceKind::apple, model};
};
