/*
 * Reads the steady clock, which changes to the system time do not move.
 */
#include "platform/mediaclock.h"

#include <chrono>

double mediaClock()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
