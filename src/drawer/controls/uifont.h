#pragma once

#include <QFont>

// The interface font at a size in points (one point is one logical pixel here, on screen and in
// rendered images alike).
QFont uiFont(int size, QFont::Weight weight = QFont::Normal);
