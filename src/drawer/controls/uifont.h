#pragma once

#include <QFont>

// The interface font at a size in points (one point is one logical pixel here, on screen and in
// rendered images alike). Fractional sizes such as 11.5 are kept, not rounded.
QFont uiFont(double size, QFont::Weight weight = QFont::Normal);
