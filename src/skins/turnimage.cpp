#include "skins/turnimage.h"

#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr int one = 1 << 16; // 16.16 fixed point

// a·(256 − w) + b·w on all four channels, two at a time.
inline quint32 mix(quint32 a, quint32 b, quint32 w)
{
    const quint32 v = 256 - w;
    const quint32 rb = (((a & 0xff00ff) * v + (b & 0xff00ff) * w) >> 8) & 0xff00ff;
    const quint32 ag = (((a >> 8) & 0xff00ff) * v + ((b >> 8) & 0xff00ff) * w) & 0xff00ff00;
    return rb | ag;
}

#if defined(__SSE2__)
// The bilinear blend of the pixel pairs at top and bottom (left, right each), on 16-bit lanes:
// a·256 + (b − a)·w wraps in 16 bits but ends within 0…65280, so it comes out exact.
inline quint32 bilinear(const quint32* top, const quint32* bottom, quint32 wx, quint32 wy)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    __m128i v = _mm_add_epi16(_mm_slli_epi16(t, 8), _mm_mullo_epi16(_mm_sub_epi16(b, t), _mm_set1_epi16(short(wy))));
    v = _mm_srli_epi16(v, 8);
    const __m128i right = _mm_srli_si128(v, 8);
    __m128i h = _mm_add_epi16(_mm_slli_epi16(v, 8), _mm_mullo_epi16(_mm_sub_epi16(right, v), _mm_set1_epi16(short(wx))));
    h = _mm_srli_epi16(h, 8);
    return quint32(_mm_cvtsi128_si32(_mm_packus_epi16(h, h)));
}

// Two pixels at once: the pairs at topA and topB (their bottoms a row below), each with its weights.
inline void bilinear2(const quint32* topA, const quint32* topB, qsizetype stride, quint32 wxA, quint32 wyA,
                      quint32 wxB, quint32 wyB, quint32* out)
{
    const __m128i zero = _mm_setzero_si128();
    const auto pair = [](const quint32* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    const __m128i t = _mm_unpacklo_epi64(pair(topA), pair(topB));
    const __m128i b = _mm_unpacklo_epi64(pair(topA + stride), pair(topB + stride));
    const auto down = [&](__m128i top, __m128i bottom, quint32 wy) {
        const __m128i v = _mm_add_epi16(_mm_slli_epi16(top, 8), _mm_mullo_epi16(_mm_sub_epi16(bottom, top), _mm_set1_epi16(short(wy))));
        return _mm_srli_epi16(v, 8);
    };
    const __m128i a = down(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero), wyA);
    const __m128i c = down(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero), wyB);
    const __m128i left = _mm_unpacklo_epi64(a, c);
    const __m128i right = _mm_unpackhi_epi64(a, c);
    const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(short(wxA)), _mm_set1_epi16(short(wxB)));
    __m128i h = _mm_add_epi16(_mm_slli_epi16(left, 8), _mm_mullo_epi16(_mm_sub_epi16(right, left), wx));
    h = _mm_srli_epi16(h, 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(h, h));
}
#else
inline quint32 bilinear(const quint32* top, const quint32* bottom, quint32 wx, quint32 wy)
{
    return mix(mix(top[0], top[1], wx), mix(bottom[0], bottom[1], wx), wy);
}
#endif

// The columns [from, to) of a row whose sample points (p + x·d, in src pixels) lie within
// radius of centre.
void within(double px, double py, double dx, double dy, double cx, double cy, double radius, int width,
            int* from, int* to)
{
    const double ox = px - cx;
    const double oy = py - cy;
    const double a = dx * dx + dy * dy;
    const double b = 2 * (dx * ox + dy * oy);
    const double c = ox * ox + oy * oy - radius * radius;
    const double disc = b * b - 4 * a * c;
    if (a <= 0 || disc < 0) {
        *from = *to = 0;
        return;
    }
    const double root = std::sqrt(disc);
    const double lo = (-b - root) / (2 * a);
    const double hi = (-b + root) / (2 * a);
    *from = int(std::clamp(std::ceil(lo), 0.0, double(width)));
    *to = int(std::clamp(std::floor(hi) + 1, 0.0, double(width)));
    if (*to < *from)
        *to = *from;
}

// d becomes s laid over it in screen mode, for bytes bytes (premultiplied).
void screenRow(uchar* d, const uchar* s, int bytes)
{
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time on 16-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const auto screened = [&](__m128i a, __m128i b) {
        __m128i p = _mm_mullo_epi16(a, b);
        p = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), half), 8);
        return _mm_sub_epi16(_mm_add_epi16(a, b), p);
    };
    for (; i + 16 <= bytes; i += 16) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i lo = screened(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero));
        const __m128i hi = screened(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // s + d − s·d/255 on every channel, alpha included.
    for (; i < bytes; ++i) {
        const unsigned p = unsigned(s[i]) * d[i];
        d[i] = uchar(s[i] + d[i] - ((p + (p >> 8) + 0x80) >> 8));
    }
}
} // namespace

namespace TurnImage {
void round(QImage& dst, const QImage& src, const QTransform& transform, const QImage* light)
{
    const int w = src.width();
    const int h = src.height();
    bool invertible = false;
    const QTransform back = transform.inverted(&invertible); // dst pixels → src pixels
    if (w < 2 || h < 2 || !invertible) {
        // Nothing to turn: the light alone shows.
        dst.fill(Qt::transparent);
        for (int y = 0; light && y < std::min(dst.height(), light->height()); ++y)
            std::memcpy(dst.scanLine(y), light->constScanLine(y), size_t(std::min(dst.width(), light->width())) * 4);
        return;
    }
    const qsizetype stride = src.bytesPerLine() / 4;
    const auto* pixels = reinterpret_cast<const quint32*>(src.constBits());
    // The sample grid: pixel centres, in src coordinates less the half pixel.
    const double cx = w / 2.0 - 0.5;
    const double cy = h / 2.0 - 0.5;
    // One pixel past the circle, so that its smoothed edge is sampled in full.
    const double radius = std::min(w, h) / 2.0 + 1;
    const double dx = back.m11();
    const double dy = back.m12();
    const int stepX = int(std::lround(dx * one));
    const int stepY = int(std::lround(dy * one));
    for (int y = 0; y < dst.height(); ++y) {
        auto* out = reinterpret_cast<quint32*>(dst.scanLine(y));
        const QPointF start = back.map(QPointF(0.5, y + 0.5)) - QPointF(0.5, 0.5);
        int from = 0;
        int to = 0;
        within(start.x(), start.y(), dx, dy, cx, cy, radius, dst.width(), &from, &to);
        // Outside the circle the picture is clear: what shows there is the light alone.
        const auto* over = light && y < light->height() ? reinterpret_cast<const quint32*>(light->constScanLine(y)) : nullptr;
        const int lightWidth = over ? std::min(dst.width(), light->width()) : 0;
        const auto clear = [&](int a, int b) {
            const int lit = std::clamp(lightWidth, a, b);
            if (lit > a)
                std::memcpy(out + a, over + a, size_t(lit - a) * 4);
            std::memset(out + lit, 0, size_t(b - lit) * 4);
        };
        clear(0, from);
        clear(to, dst.width());
        int fx = int(std::lround((start.x() + from * dx) * one));
        int fy = int(std::lround((start.y() + from * dy) * one));
        // One pixel; past the edge the picture is clear.
        const auto single = [&](int x, int fx, int fy) {
            const int x0 = fx >> 16;
            const int y0 = fy >> 16;
            const quint32 wx = quint32(fx & 0xffff) >> 8;
            const quint32 wy = quint32(fy & 0xffff) >> 8;
            if (unsigned(x0) < unsigned(w - 1) && unsigned(y0) < unsigned(h - 1)) {
                const quint32* top = pixels + y0 * stride + x0;
                out[x] = bilinear(top, top + stride, wx, wy);
                return;
            }
            const auto at = [&](int px, int py) -> quint32 {
                return unsigned(px) < unsigned(w) && unsigned(py) < unsigned(h) ? pixels[py * stride + px] : 0;
            };
            out[x] = mix(mix(at(x0, y0), at(x0 + 1, y0), wx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), wx), wy);
        };
        int x = from;
#if defined(__SSE2__)
        for (; x + 1 < to; x += 2, fx += 2 * stepX, fy += 2 * stepY) {
            const int xa = fx >> 16;
            const int ya = fy >> 16;
            const int xb = (fx + stepX) >> 16;
            const int yb = (fy + stepY) >> 16;
            if (unsigned(xa) < unsigned(w - 1) && unsigned(ya) < unsigned(h - 1) && unsigned(xb) < unsigned(w - 1)
                && unsigned(yb) < unsigned(h - 1)) {
                bilinear2(pixels + ya * stride + xa, pixels + yb * stride + xb, stride, quint32(fx & 0xffff) >> 8,
                          quint32(fy & 0xffff) >> 8, quint32((fx + stepX) & 0xffff) >> 8,
                          quint32((fy + stepY) & 0xffff) >> 8, out + x);
            } else {
                single(x, fx, fy);
                single(x + 1, fx + stepX, fy + stepY);
            }
        }
#endif
        for (; x < to; ++x, fx += stepX, fy += stepY)
            single(x, fx, fy);
        // Screened while the row is still in the cache.
        if (over && from < lightWidth)
            screenRow(reinterpret_cast<uchar*>(out + from), reinterpret_cast<const uchar*>(over + from),
                      (std::min(to, lightWidth) - from) * 4);
    }
}

} // namespace TurnImage
