#include "sound/oneshots.h"

#include "sound/sfx.h"

#include <algorithm>

namespace {
std::vector<float> render(std::size_t frames, double gain, double (*recipe)(double))
{
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(std::clamp(recipe(double(i) / SFX::rate) * gain, -1.0, 1.0));
    return samples;
}
} // namespace

OneShots OneShots::render()
{
    return {::render(2646, 1.0, &SFX::revolverTick), ::render(1323, 0.35, &SFX::revolverTick),
            ::render(6174, 1.0, &SFX::keyClunk)};
}
