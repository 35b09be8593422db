#pragma once

#include "library/model/libitem.h"

#include <QList>
#include <QString>
#include <optional>

class LibraryModel;
class PlayerModel;
struct Track;

// A hint: a large symbol, a short text and at most one button.
struct HintSpec {
    enum class Action { none, openSite, signIn };

    QString icon;
    QString text;
    std::optional<QString> button;
    Action action = Action::none;

    bool operator==(const HintSpec&) const = default;
};

// What the panel's content area shows, by the first rule that matches.
struct LibraryContent {
    enum class Kind { hint, playlist, list };

    Kind kind = Kind::hint;
    HintSpec hint; // for Kind::hint
    QList<LibItem> rows; // for Kind::list

    static LibraryContent choose(const LibraryModel& lib, const PlayerModel& player);
    // The footer button's caption.
    static QString footerText(const PlayerModel& player);
};

// What an open playlist shows below its header.
struct PlaylistContent {
    std::optional<HintSpec> hint; // loading, failed or empty
    QList<LibItem> tracks; // otherwise: the tracks, the playing one marked

    static PlaylistContent choose(const LibraryModel& lib, const Track& track);
};
