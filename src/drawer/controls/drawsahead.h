#pragma once

class QTransform;

// An item whose first paint would draw, in one go, pictures it can also draw one at a time
// beforehand: a picture of the item drawn a part a frame (SubtreePicture) draws those first, each
// as a part of its own, so that no frame draws them all.
class DrawsAhead {
public:
    // Draws the next such picture for a paint under device (the item's device transform); false
    // once none is left, or when the paint would not draw them (its layer is drawn already).
    virtual bool drawNextAhead(const QTransform& device) = 0;

protected:
    ~DrawsAhead() = default;
};
