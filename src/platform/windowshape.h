#pragma once

class QImage;
class QRegion;
class QWidget;

// The parts of a top-level window the desktop shows and where it takes mouse input, through
// the X11 shape extension. Regions are in the window's own coordinates. Elsewhere the calls do
// nothing: the whole window keeps showing and taking input.
namespace WindowShape {
// Clicks outside `region` go to whatever lies beneath, as on a desktop that hit-tests by
// transparency.
void setInput(QWidget& window, const QRegion& region);
// Only `region` of the window is drawn; the desktop shows through the rest. For a desktop
// without a compositor, where a translucent window's clear pixels would show black.
void setVisible(QWidget& window, const QRegion& region);
// The whole window is drawn again.
void clearVisible(QWidget& window);

// Where a picture is at least half opaque, in its device-independent pixels: a soft shadow or
// glow stays out, as it would draw as a solid black halo without a compositor.
QRegion opaqueRegion(const QImage& picture);
} // namespace WindowShape
