#pragma once

#include "player/command.h"

#include <QStringList>

class PlayerModel;

// The commands a skin sends, recorded as short texts ("toggle", "seek 85.5", "volume 100").
class CommandLog {
public:
    explicit CommandLog(PlayerModel& model);
    QStringList entries;
};

// A clock the test moves by hand.
struct TestClock {
    double now = 100;
    double operator()() const { return now; }
};
