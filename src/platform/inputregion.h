#pragma once

class QRegion;
class QWidget;

// Where a translucent top-level window takes mouse input: clicks on the rest of
// it go to whatever lies beneath, as on a desktop that hit-tests by transparency.
// Only X11 offers it; elsewhere the whole window keeps taking input.
namespace InputRegion {
// `region` is in the window's own coordinates.
void set(QWidget& window, const QRegion& region);
}
