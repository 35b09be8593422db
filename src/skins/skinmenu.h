#pragma once

class PlayerModel;
class QMenu;

// The card's context menu: the music source, then every skin with its finishes. Built from the
// model each time it opens, so its marks follow changes made elsewhere.
namespace SkinMenu {
inline constexpr double pickResponse = 0.45;
inline constexpr double pickDamping = 0.75;

// Replaces the items of menu. Source items are named after the kind's raw value, skin items
// after the skin's raw value and finish items after their index.
void fill(QMenu& menu, PlayerModel& m);
}
