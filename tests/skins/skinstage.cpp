/*
 * Turns a player model's commands into short texts, kept in the order they arrive.
 */
#include "skinstage.h"

#include "player/playermodel.h"

namespace {
QString text(const Command& c)
{
    switch (c.kind) {
    case Command::Kind::seek: return QStringLiteral("seek %1").arg(c.value);
    case Command::Kind::volume: return QStringLiteral("volume %1").arg(c.value);
    case Command::Kind::toggle: return QStringLiteral("toggle");
    case Command::Kind::next: return QStringLiteral("next");
    case Command::Kind::previous: return QStringLiteral("previous");
    case Command::Kind::like: return QStringLiteral("like");
    }
    return {};
}
} // namespace

CommandLog::CommandLog(PlayerModel& model)
{
    // Takes the model's onCommand slot and captures this, so the log must stay alive and in place
    // while commands can come.
    model.onCommand = [this](const Command& c) { entries.append(text(c)); };
}
