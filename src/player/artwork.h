#pragma once

#include <QColor>
#include <QImage>
#include <optional>

// What the player draws around a cover: a soft square backdrop and one vivid tint.
namespace Artwork {

struct Look {
    QImage backdrop; // 160 × 160, null when it could not be made
    std::optional<QColor> tint;
};

inline constexpr int backdropSide = 160;

Look look(const QImage& cover);
// The tint rule on its own: a grey stays grey, colours get livelier, never too dark or too light.
QColor vivid(const QColor& color);

} // namespace Artwork
