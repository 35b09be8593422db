#include "player/artwork.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

int srgbByte(double linear)
{
    const double c = std::clamp(linear, 0.0, 1.0);
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::clamp(int(std::lround(s * 255)), 0, 255);
}

// srgbByte() through a table: the linear values where each byte starts, found once by bisection
// on the formula itself, so the answers are the formula's own.
class ToByte {
public:
    ToByte()
    {
        for (int b = 1; b < 256; ++b) {
            double lo = 0, hi = 1;
            for (int i = 0; i < 64; ++i) {
                const double mid = (lo + hi) / 2;
                (srgbByte(mid) >= b ? hi : lo) = mid;
            }
            m_start[size_t(b)] = hi;
        }
        for (int i = 0; i < guessSteps; ++i)
            m_guess[size_t(i)] = uchar(srgbByte(double(i) / guessSteps));
    }
    int operator()(double linear) const
    {
        if (!(linear > 0))
            return 0;
        if (linear >= 1)
            return 255;
        int b = m_guess[size_t(linear * guessSteps)];
        while (b < 255 && linear >= m_start[size_t(b + 1)])
            ++b;
        while (b > 0 && linear < m_start[size_t(b)])
            --b;
        return b;
    }

private:
    static constexpr int guessSteps = 4096;
    std::array<double, 256> m_start {};
    std::array<uchar, guessSteps> m_guess {};
};

const ToByte& byteTable()
{
    static const ToByte table;
    return table;
}

// Rounds a non-negative value to the nearest whole number.
int rounded(double v)
{
    return int(v + 0.5);
}

struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> rgba; // premultiplied, linear
    float* at(int x, int y) { return &rgba[size_t(y * width + x) * 4]; }
    const float* at(int x, int y) const { return &rgba[size_t(y * width + x) * 4]; }
};

// Visits every pixel of an image as premultiplied bytes (r, g, b, a).
template <class Visit>
void eachPixel(const QImage& image, Visit visit)
{
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage src = direct ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = src.width();
    const int height = src.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < width; ++x)
            visit(x, y, line[x]);
    }
}

// A premultiplied byte pixel in linear light, premultiplied again.
void linearise(QRgb pixel, float* p)
{
    const auto& lin = toLinear();
    const int alpha = qAlpha(pixel);
    const int channel[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    if (alpha == 255) {
        for (int c = 0; c < 3; ++c)
            p[c] = lin[size_t(channel[c])];
        p[3] = 1;
        return;
    }
    const float a = alpha / 255.0f;
    for (int c = 0; c < 3; ++c) {
        // Un-premultiply to linearise, then premultiply again.
        const int straight = a > 0 ? std::min(255, int(std::lround(channel[c] / a))) : 0;
        p[c] = lin[size_t(straight)] * a;
    }
    p[3] = a;
}

Plane linearPlane(const QImage& image)
{
    Plane plane {image.width(), image.height(), std::vector<float>(size_t(image.width()) * image.height() * 4)};
    eachPixel(image, [&](int x, int y, QRgb pixel) { linearise(pixel, plane.at(x, y)); });
    return plane;
}

// Every second pixel each way, as the mean of its 2 × 2 block (even sides only).
Plane halved(const Plane& plane)
{
    Plane out {plane.width / 2, plane.height / 2, {}};
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const float* a = plane.at(2 * x, 2 * y);
            const float* b = plane.at(2 * x, 2 * y + 1);
            float* o = out.at(x, y);
            for (int c = 0; c < 4; ++c)
                o[c] = (a[c] + a[c + 4] + b[c] + b[c + 4]) * 0.25f;
        }
    return out;
}

// Back to twice the size, bilinear, the edge pixels extended.
Plane doubled(const Plane& plane)
{
    Plane out {plane.width * 2, plane.height * 2, {}};
    out.rgba.resize(size_t(out.width) * out.height * 4);
    // Output pixel i sits at i / 2 - 1 / 4 in the source: weights 1/4 and 3/4.
    auto taps = [](int i, int n, int& lo, int& hi, float& f) {
        const int half = i / 2;
        if (i % 2 == 0) {
            lo = std::max(half - 1, 0);
            hi = half;
            f = 0.75f;
        } else {
            lo = half;
            hi = std::min(half + 1, n - 1);
            f = 0.25f;
        }
    };
    for (int y = 0; y < out.height; ++y) {
        int y0, y1;
        float fy;
        taps(y, plane.height, y0, y1, fy);
        for (int x = 0; x < out.width; ++x) {
            int x0, x1;
            float fx;
            taps(x, plane.width, x0, x1, fx);
            const float *a = plane.at(x0, y0), *b = plane.at(x1, y0), *c = plane.at(x0, y1), *d = plane.at(x1, y1);
            float* o = out.at(x, y);
            for (int k = 0; k < 4; ++k)
                o[k] = (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy;
        }
    }
    return out;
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

// Four channels of one pixel as one value: the compiler keeps it in one vector register.
using Float4 = float __attribute__((vector_size(16)));

Float4 load4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store4(float* p, Float4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// Separable blur with the edge pixels extended without end. The clamping happens once per
// line (a padded copy), so the inner loops run over plain arrays, four channels at a time.
// Each sum adds its taps in the same order as a plain per-channel loop would.
void blurClamped(Plane& plane, double sigma)
{
    const std::vector<float> kernel = gaussianKernel(sigma);
    const int reach = int(kernel.size() / 2);
    const int taps = int(kernel.size());
    const int w = plane.width;
    const int h = plane.height;

    // Along rows.
    std::vector<float> padded(size_t(w + 2 * reach) * 4);
    for (int y = 0; y < h; ++y) {
        float* line = plane.at(0, y);
        for (int x = -reach; x < w + reach; ++x)
            std::copy_n(line + size_t(std::clamp(x, 0, w - 1)) * 4, 4, &padded[size_t(x + reach) * 4]);
        for (int x = 0; x < w; ++x) {
            const float* from = &padded[size_t(x) * 4];
            Float4 acc {0, 0, 0, 0};
            for (int k = 0; k < taps; ++k)
                acc += load4(from + size_t(k) * 4) * kernel[size_t(k)];
            store4(line + size_t(x) * 4, acc);
        }
    }

    // Along columns.
    std::vector<const float*> rows(size_t(h + 2 * reach));
    for (int y = -reach; y < h + reach; ++y)
        rows[size_t(y + reach)] = plane.at(0, std::clamp(y, 0, h - 1));
    std::vector<float> out(plane.rgba.size());
    for (int y = 0; y < h; ++y) {
        float* to = &out[size_t(y) * size_t(w) * 4];
        const float* const* from = &rows[size_t(y)];
        for (int x = 0; x < w; ++x) {
            Float4 acc {0, 0, 0, 0};
            for (int k = 0; k < taps; ++k)
                acc += load4(from[k] + size_t(x) * 4) * kernel[size_t(k)];
            store4(to + size_t(x) * 4, acc);
        }
    }
    plane.rgba.swap(out);
}

QImage backdropFrom(const QImage& cover)
{
    const QImage scaled = cover.scaled(backdropSide, backdropSide, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    if (scaled.isNull())
        return {};
    // So heavy a blur loses nothing at half the size: blur there with half the deviation.
    Plane small = halved(linearPlane(scaled));
    blurClamped(small, blurRadius / 2);
    const Plane plane = doubled(small);

    const ToByte& toByte = byteTable();
    QImage out(backdropSide, backdropSide, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < backdropSide; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < backdropSide; ++x) {
            const float* p = plane.at(x, y);
            const double a = p[3];
            double rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = a > 0 ? p[c] / a : 0;
            const double luma = 0.2125 * rgb[0] + 0.7154 * rgb[1] + 0.0721 * rgb[2];
            int byte[3];
            for (int c = 0; c < 3; ++c) {
                const double v = luma + saturation * (rgb[c] - luma) + brightness;
                byte[c] = rounded(toByte(v) * std::max(a, 0.0));
            }
            line[x] = qRgba(byte[0], byte[1], byte[2], rounded(std::clamp(a, 0.0, 1.0) * 255));
        }
    }
    return out;
}

// The mean colour in linear light. Opaque pixels are counted per byte value and converted
// once per value; the rest go one by one.
QColor averageColour(const QImage& cover)
{
    std::array<std::array<quint64, 256>, 3> counts {};
    double sum[3] = {0, 0, 0};
    eachPixel(cover, [&](int, int, QRgb pixel) {
        if (qAlpha(pixel) == 255) {
            ++counts[0][size_t(qRed(pixel))];
            ++counts[1][size_t(qGreen(pixel))];
            ++counts[2][size_t(qBlue(pixel))];
            return;
        }
        float p[4];
        linearise(pixel, p);
        for (int c = 0; c < 3; ++c)
            sum[c] += p[c];
    });
    const auto& lin = toLinear();
    for (int c = 0; c < 3; ++c)
        for (size_t v = 0; v < 256; ++v)
            sum[c] += double(counts[size_t(c)][v]) * lin[v];
    const double pixels = double(cover.width()) * cover.height();
    const ToByte& toByte = byteTable();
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
