#pragma once

class PlayerModel;
class QGraphicsObject;

// The card host for the model's skin, laid out at the skin's base size; none while that skin has
// no view of its own yet.
QGraphicsObject* deviceCard(PlayerModel& model, bool running);
