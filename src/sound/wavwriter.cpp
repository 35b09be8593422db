#include "sound/sfx.h"

#include "shared/lang.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
template <class T>
void put(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

std::int16_t pcm16(float sample)
{
    // Full scale is 32000, not 32767; an undefined sample is silence.
    const double clamped = std::isnan(sample) ? 0.0 : std::clamp(double(sample), -1.0, 1.0);
    return static_cast<std::int16_t>(clamped * 32000);
}
} // namespace

Written SFX::writeWAV(const std::vector<float>& samples, const QString& path, int rate)
{
    // Every header field must fit its 32-bit width.
    constexpr std::size_t maxSamples = (std::size_t(1) << 31) - 18;
    if (samples.size() >= maxSamples || rate < 0)
        return {L(QStringLiteral("отсчёты или частота не помещаются в заголовок WAV"),
                  QStringLiteral("the samples or the rate do not fit a WAV header"))};
    const auto dataBytes = static_cast<std::uint32_t>(2 * samples.size());

    QByteArray file;
    file.reserve(qsizetype(44 + dataBytes));
    file.append("RIFF");
    put<std::uint32_t>(file, 36 + dataBytes);
    file.append("WAVEfmt ");
    put<std::uint32_t>(file, 16);
    put<std::uint16_t>(file, 1); // integer PCM
    put<std::uint16_t>(file, 1); // mono
    put<std::uint32_t>(file, std::uint32_t(rate));
    put<std::uint32_t>(file, std::uint32_t(rate) * 2);
    put<std::uint16_t>(file, 2);
    put<std::uint16_t>(file, 16);
    file.append("data");
    put<std::uint32_t>(file, dataBytes);
    for (const float sample : samples)
        put<std::int16_t>(file, pcm16(sample));

    // Written whole or not at all, so a failed write never leaves half a file.
    return writeWhole(path, file);
}
