#pragma once

class QImage;
class QTransform;

// A round picture turned by a loop of our own. QPainter's transformed drawImage hands one large
// blend to Qt's GUI thread pool in bands; at 60 frames a second the hand-offs between threads cost
// more than the pixels, so the turning disc samples its picture here, then copies it 1:1.
namespace TurnImage {
// Fills dst with the round picture inscribed in src, mapped by transform (src pixels → dst
// pixels, any affine map) and sampled bilinearly, as QPainter's smooth drawImage does; everything
// outside the picture's circle becomes transparent. With light, dst pixel for pixel, the result is
// laid under it in screen mode, row by row as it is turned. All images are ARGB32 premultiplied.
void round(QImage& dst, const QImage& src, const QTransform& transform, const QImage* light = nullptr);
}
