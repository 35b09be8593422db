#pragma once

#include "animrow.h"

class AnimStage;
class XUser;

// Every animation of the drawer, in an order that walks through the skins and ends where it
// began, so the list can run again warm.
QList<AnimRow> animRows(AnimStage& stage, XUser& pointer);
