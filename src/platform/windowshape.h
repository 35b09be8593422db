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

// Where a picture is opaque, in its device-independent pixels, give or take its antialiased
// edges: without a compositor every pixel inside is shown as it is, unblended, so a soft shadow
// or glow would show as solid black and a faint edge as a dark rim.
QRegion opaqueRegion(const QImage& picture);
} // namespace WindowShape
