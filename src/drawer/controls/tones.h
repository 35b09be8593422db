#pragma once

#include <QColor>

// A colour at a given opacity, as the views' colour words use it.
inline QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}
