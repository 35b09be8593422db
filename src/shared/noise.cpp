/*
 * Keeps the fraction of a scaled sine; floor() turns -0.25 into 0.75.
 */
#include "shared/noise.h"

#include <cmath>

double hash01(long long i)
{
    const double x = std::sin(static_cast<double>(i) * 12.9898 + 78.233) * 43758.5453;
    return x - std::floor(x);
}
