#pragma once

#include "benchimages.h"
#include "player/playermodel.h"
#include "player/track.h"

// A signed-in track playing a minute into four, with a title long enough to scroll.
inline Track playingTrack()
{
    Track track;
    track.title = QStringLiteral("A long title that scrolls in the marquee of the card");
    track.artist = QStringLiteral("Artist");
    track.artURL = QStringLiteral("https://covers.example/a");
    track.playing = true;
    track.time = 60;
    track.duration = 240;
    track.loggedIn = true;
    return track;
}

// The player as a poll and the cover download leave it while that track plays.
inline void stagePlaying(PlayerModel& player)
{
    const Track track = playingTrack();
    player.setPageReady(true);
    player.setTrack(track);
    player.showArt(benchCover(), track.artURL);
}
