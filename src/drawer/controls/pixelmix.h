#pragma once

class QImage;
class QRegion;

// Writes into target, in area, the picture from mixed with to by amount (0: from as it is, 1: to):
// what copying from and then drawing to over it at that opacity, replacing, leaves, in one pass.
// The three pictures are premultiplied ARGB32 and line up pixel for pixel; area is cut to them.
void mixPixels(QImage& target, const QImage& from, const QImage& to, double amount, const QRegion& area);
