#pragma once

#include <QString>

// Track time as "m:ss", or "h:mm:ss" from one hour; anything unusable shows "0:00".
QString formatTime(double seconds);
