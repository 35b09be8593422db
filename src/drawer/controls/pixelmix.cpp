#include "drawer/controls/pixelmix.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// One row, a channel at a time: to·weight + from·(255 − weight) over 255, rounded as Qt's raster
// engine rounds a blend. In 16 bits, so that the compiler runs it over many channels at a time.
void mixRow(uchar* __restrict out, const uchar* __restrict from, const uchar* __restrict to, qsizetype bytes,
            quint16 weight)
{
    const quint16 rest = 255 - weight;
    for (qsizetype i = 0; i < bytes; ++i) {
        const quint16 sum = quint16(to[i] * weight + from[i] * rest);
        out[i] = uchar((sum + (sum >> 8) + 128) >> 8);
    }
}
} // namespace

void mixPixels(QImage& target, const QImage& from, const QImage& to, double amount, const QRegion& area)
{
    const QRect common = target.rect() & from.rect() & to.rect();
    // The weight a painter's opacity comes to in Qt's raster engine.
    const auto weight = quint16((std::lround(std::clamp(amount, 0.0, 1.0) * 256) * 255) >> 8);
    for (const QRect& part : area & common) {
        const qsizetype left = qsizetype(part.left()) * 4;
        const qsizetype bytes = qsizetype(part.width()) * 4;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            uchar* out = target.scanLine(y) + left;
            const uchar* a = from.constScanLine(y) + left;
            const uchar* b = to.constScanLine(y) + left;
            if (weight == 0)
                std::memcpy(out, a, size_t(bytes));
            else
                mixRow(out, a, b, bytes, weight);
        }
    }
}
