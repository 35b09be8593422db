#pragma once

class QGraphicsItem;
class QPainterPath;

// Where an item shows: its outline, in its own coordinates, less what the ancestors it stacks
// behind hide of it with their solid parts (their opaqueArea). The scene hit-tests by shape, so
// an item whose shape is this takes presses only where it is drawn; a press on the body in front
// of it goes to the body, and through the body to the card's owners.
QPainterPath shownPart(const QGraphicsItem& item, const QPainterPath& outline);
