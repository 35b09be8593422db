#include "sound/livevoice.h"
#include "sound/sfx.h"

#include <algorithm>
#include <cmath>

std::vector<float> SFX::offline(Voice voice, const std::vector<double>& speeds, double fps, double rate)
{
    // Frame and sample rates must be real positive numbers for the timeline to exist.
    if (!(fps > 0 && std::isfinite(fps) && rate > 0 && std::isfinite(rate)))
        return {};
    const double count = static_cast<double>(speeds.size());
    const double total = std::trunc(count / fps * rate) + std::trunc(0.25 * rate);
    // No more than a WAV file can hold.
    if (!(total < 2147483648.0))
        return {};

    std::vector<float> out(static_cast<std::size_t>(total));
    LiveVoice live(rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double frame = std::trunc(static_cast<double>(i) / rate * fps);
        double magnitude = 0;
        double direction = 1;
        // The tail after the curve lets the gain fade out; undefined speeds count as still.
        if (frame < count) {
            const double speed = speeds[static_cast<std::size_t>(frame)];
            if (!std::isnan(speed)) {
                magnitude = std::min(std::abs(speed), 1.0);
                direction = speed >= 0 ? 1.0 : -1.0;
            }
        }
        out[i] = live.next(voice, magnitude, direction);
    }
    return out;
}
