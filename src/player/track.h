#pragma once

#include <QString>
#include <optional>

// What is playing. Nothing is loaded while the title is empty.
struct Track {
    QString title;
    QString artist;
    QString album;
    QString artURL;
    bool playing = false;
    double time = 0;
    double duration = 0; // 0 when the service reports none
    std::optional<bool> loggedIn; // absent when the service does not say
    bool liked = false;
    double volume = 100;
    bool ad = false;
    QString videoId;

    bool isEmpty() const { return title.isEmpty(); }
    // A page's state reply (JSON text) to a track; none unless it is an object.
    static std::optional<Track> parse(const QString& json);
    // A cover address to the one the player loads: HTTPS only, large size.
    static QString bigArtwork(const QString& url);
    // Doubles compare as doubles: a not-a-number never equals anything.
    bool operator==(const Track&) const = default;
};

// A source problem the player shows in place of the track.
struct Notice {
    QString title;
    QString subtitle;
    bool operator==(const Notice&) const = default;
};
