#pragma once

#include "drawer/geometry/edge.h"
#include "player/skin.h"
#include "player/sourcekind.h"
#include "player/track.h"

#include <QImage>

class QMenu;

// What the status menu shows.
struct StatusMenuState {
    Track track;
    SourceKind source = SourceKind::youtube;
    bool drawerOpen = false;
    Skin skin = Skin::digital;
    int finishIndex = 0;
    Edge edge = Edge::right;
    double scale = 1.0;
    bool sounds = true;
    bool autoHide = true;
    bool webSource = true;
    bool launchAtLogin = false;

    bool operator==(const StatusMenuState&) const = default;
};

namespace StatusMenu {

// Action names; an item's represented object travels in its data().
inline constexpr auto togglePlay = "togglePlay";
inline constexpr auto nextTrack = "nextTrack";
inline constexpr auto toggleDrawer = "toggleDrawer";
inline constexpr auto toggleList = "toggleList";
inline constexpr auto openLibrary = "openLibrary";
inline constexpr auto reloadPage = "reloadPage";
inline constexpr auto pickSource = "pickSource:";
inline constexpr auto pickSkin = "pickSkin:";
inline constexpr auto pickEdge = "pickEdge:";
inline constexpr auto pickSize = "pickSize:";
inline constexpr auto toggleAutoHide = "toggleAutoHide";
inline constexpr auto toggleSounds = "toggleSounds";
inline constexpr auto toggleLogin = "toggleLogin";
inline constexpr auto terminate = "terminate:";

// Replaces every item of `menu` (and its submenus) from `state`. Each action
// item names its action in objectName(); choosing it triggers the menu.
void rebuild(QMenu& menu, const StatusMenuState& state);

// The status item's 22 × 22 point note: a light glyph with a dark edge, so it reads on light and
// dark panels alike, as the menu bar's template image would.
QImage statusImage(qreal devicePixelRatio = 2);

// A 14 × 14 point oval filled from hi to lo, at the given device pixel ratio.
QImage finishSwatch(const Finish& finish, qreal devicePixelRatio = 2);

} // namespace StatusMenu
