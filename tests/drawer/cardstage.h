#pragma once

#include <QImage>
#include <QString>

class PlayerModel;

// Puts the player model into the card's named states and renders the drawer content.
namespace CardStage {
// States: "empty", "loading", "signin", "playing", "paused", "ad", "long", "notice".
void stage(PlayerModel& model, const QString& state);
// A square cover with a colour gradient.
QImage sampleCover(const QColor& a, const QColor& b);
// Writes name.png into the directory WRENFOLD_TEST_PNG names, if set, for looking at.
void saveIfAsked(const QImage& image, const QString& name);
}
