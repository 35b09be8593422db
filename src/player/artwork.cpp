#include "player/artwork.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Artwork {
namespace {

constexpr double blurRadius = 14;
constexpr double saturation = 1.35;
constexpr double brightness = -0.04;

// The filters work in linear light, as an image-processing context does.
const std::array<float, 256>& toLinear()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t {};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

int toByte(double linear)
{
    const double c = std::clamp(linear, 0.0, 1.0);
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::clamp(int(std::lround(s * 255)), 0, 255);
}

struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> rgba; // premultiplied, linear
    float* at(int x, int y) { return &rgba[size_t(y * width + x) * 4]; }
};

Plane linearPlane(const QImage& image)
{
    const QImage src = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    Plane plane {src.width(), src.height(), std::vector<float>(size_t(src.width()) * src.height() * 4)};
    const auto& lin = toLinear();
    for (int y = 0; y < src.height(); ++y) {
        const uchar* line = src.constScanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            float* p = plane.at(x, y);
            const float a = line[x * 4 + 3] / 255.0f;
            for (int c = 0; c < 3; ++c) {
                // Un-premultiply to linearise, then premultiply again.
                const int straight = a > 0 ? std::min(255, int(std::lround(line[x * 4 + c] / a))) : 0;
                p[c] = lin[straight] * a;
            }
            p[3] = a;
        }
    }
    return plane;
}

std::vector<float> gaussianKernel(double sigma)
{
    const int reach = int(std::ceil(sigma * 3));
    std::vector<float> kernel(size_t(reach * 2 + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[size_t(i + reach)] = float(w);
        sum += w;
    }
    for (float& w : kernel)
        w = float(w / sum);
    return kernel;
}

// Separable blur with the edge pixels extended without end.
void blurClamped(Plane& plane, double sigma)
{
    const std::vector<float> kernel = gaussianKernel(sigma);
    const int reach = int(kernel.size() / 2);
    Plane tmp = plane;
    for (int pass = 0; pass < 2; ++pass) {
        Plane& from = pass == 0 ? plane : tmp;
        Plane& to = pass == 0 ? tmp : plane;
        for (int y = 0; y < plane.height; ++y) {
            for (int x = 0; x < plane.width; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (int k = -reach; k <= reach; ++k) {
                    const int sx = pass == 0 ? std::clamp(x + k, 0, plane.width - 1) : x;
                    const int sy = pass == 0 ? y : std::clamp(y + k, 0, plane.height - 1);
                    const float* p = from.at(sx, sy);
                    const float w = kernel[size_t(k + reach)];
                    for (int c = 0; c < 4; ++c)
                        acc[c] += p[c] * w;
                }
                std::copy(acc, acc + 4, to.at(x, y));
            }
        }
    }
}

QImage backdropFrom(const QImage& cover)
{
    const QImage scaled = cover.scaled(backdropSide, backdropSide, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    if (scaled.isNull())
        return {};
    Plane plane = linearPlane(scaled);
    blurClamped(plane, blurRadius);

    QImage out(backdropSide, backdropSide, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < backdropSide; ++y) {
        uchar* line = out.scanLine(y);
        for (int x = 0; x < backdropSide; ++x) {
            const float* p = plane.at(x, y);
            const double a = p[3];
            double rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = a > 0 ? p[c] / a : 0;
            const double luma = 0.2125 * rgb[0] + 0.7154 * rgb[1] + 0.0721 * rgb[2];
            for (int c = 0; c < 3; ++c) {
                const double v = luma + saturation * (rgb[c] - luma) + brightness;
                line[x * 4 + c] = uchar(std::lround(toByte(v) * a));
            }
            line[x * 4 + 3] = uchar(std::lround(std::clamp(a, 0.0, 1.0) * 255));
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QColor averageColour(const QImage& cover)
{
    const Plane plane = linearPlane(cover);
    double sum[4] = {0, 0, 0, 0};
    const size_t pixels = size_t(plane.width) * plane.height;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 4; ++c)
            sum[c] += plane.rgba[i * 4 + c];
    // The averaged alpha is ignored: the premultiplied bytes are read as the colour.
    return QColor(toByte(sum[0] / pixels), toByte(sum[1] / pixels), toByte(sum[2] / pixels));
}

} // namespace

Look look(const QImage& cover)
{
    if (cover.isNull() || cover.width() <= 0 || cover.height() <= 0)
        return {};
    return {backdropFrom(cover), vivid(averageColour(cover))};
}

QColor vivid(const QColor& color)
{
    const QColor hsv = color.toHsv();
    const double hue = hsv.hsvHueF();
    double s = hsv.hsvSaturationF();
    if (s >= 0.08)
        s = std::max(0.38, 1.4 * s);
    s = std::min(s, 1.0);
    const double b = std::clamp(double(hsv.valueF()), 0.42, 0.72);
    return QColor::fromHsvF(float(hue < 0 ? 0 : hue), float(s), float(b), 1.0f).toRgb();
}

} // namespace Artwork
