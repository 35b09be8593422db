#include "player/command.h"

bool Command::operator==(const Command& other) const
{
    if (kind != other.kind)
        return false;
    return !hasValue() || value == other.value;
}
