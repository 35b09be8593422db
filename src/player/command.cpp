/*
 * Equality and finiteness look at the payload only for kinds that carry one.
 */
#include "player/command.h"

#include <cmath>

bool Command::operator==(const Command& other) const
{
    if (kind != other.kind)
        return false;
    return !hasValue() || value == other.value;
}

bool Command::isFinite() const
{
    return !hasValue() || std::isfinite(value);
}
