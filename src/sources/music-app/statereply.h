#pragma once

#include "player/track.h"

#include <QStringList>
#include <optional>

// The state query's nine fields as a track; fewer than nine give nothing.
// Fields after the ninth are ignored; `loggedIn` and `liked` are the poll's to set.
std::optional<Track> stateTrack(const QStringList& fields);
