/*
 * Turns the split state reply into a Track by field position. A number that can't be read falls
 * back to a default, so one odd field doesn't cost the whole reply.
 */
#include "sources/music-app/statereply.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The whole field in period-decimal notation, without surrounding blanks; a
// not-a-number or an infinity counts as no number.
std::optional<double> number(const QString& field)
{
    if (field.isEmpty() || field.front().isSpace() || field.back().isSpace())
        return std::nullopt;
    QLocale c = QLocale::c();
    // Without this option "1,234" would be read as 1234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(field, &ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

std::optional<Track> stateTrack(const QStringList& fields)
{
    if (fields.size() < 9)
        return std::nullopt;
    Track t;
    t.title = fields[0];
    t.artist = fields[1];
    t.album = fields[2];
    if (fields[3].startsWith(QLatin1String("https://")))
        t.artURL = fields[3];
    // Milliseconds become seconds: "215500" gives 215.5, and an unreadable field gives 0.
    t.duration = number(fields[4]).value_or(0) / 1000;
    t.time = number(fields[5]).value_or(0) / 1000;
    t.playing = fields[6] == QLatin1String("playing");
    t.volume = std::clamp(number(fields[7]).value_or(100), 0.0, 100.0);
    t.videoId = fields[8];
    return t;
}
