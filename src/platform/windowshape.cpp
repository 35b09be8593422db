/*
 * Hands Qt regions to the X server as a window's input or bounding shape, and derives such a
 * region from a picture's alpha. Both setters go through one helper that scales to device pixels,
 * sends the request and flushes it. A window without a native handle is left alone, so a shape set
 * before the handle exists has no effect.
 */
#include "platform/windowshape.h"

#include "platform/qtxcb.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <vector>
#include <xcb/shape.h>

namespace {
// A drop shadow is at most about 0.6 opaque where it is darkest; a body's own pixels are opaque.
constexpr int nearlyOpaque = 230;

xcb_connection_t* connectionFor(const QWidget& window)
{
    // Checked first because winId() would create the native window as a side effect.
    return window.windowHandle() ? QtXcb::connection() : nullptr;
}

void setShape(QWidget& window, xcb_shape_kind_t kind, const QRegion& region)
{
    xcb_connection_t* connection = connectionFor(window);
    if (!connection)
        return;
    const qreal ratio = window.devicePixelRatioF();
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(size_t(region.rectCount()));
    for (const QRect& r : region) {
        // X counts in device pixels: at ratio 1.5, x 10 and width 21 become 15 and 32.
        const QRect device(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                           QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
        rects.push_back({int16_t(device.x()), int16_t(device.y()), uint16_t(device.width()),
                         uint16_t(device.height())});
    }
    // SO_SET replaces the previous shape, so an empty region leaves an empty shape, not the
    // default one.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window.winId()), 0, 0, uint32_t(rects.size()), rects.data());
    xcb_flush(connection);
}
} // namespace

namespace WindowShape {

void setInput(QWidget& window, const QRegion& region)
{
    setShape(window, XCB_SHAPE_SK_INPUT, region);
}

void setVisible(QWidget& window, const QRegion& region)
{
    setShape(window, XCB_SHAPE_SK_BOUNDING, region);
}

void clearVisible(QWidget& window)
{
    xcb_connection_t* connection = connectionFor(window);
    if (!connection)
        return;
    // A mask of None removes the shape, which zero rectangles would not do.
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, xcb_window_t(window.winId()), 0, 0,
                   XCB_PIXMAP_NONE);
    xcb_flush(connection);
}

QRegion opaqueRegion(const QImage& picture)
{
    // One logical pixel is opaque where its device pixels are on average.
    const QSize logical = (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
    const QImage image = (logical == picture.size() ? picture : picture.scaled(logical, Qt::IgnoreAspectRatio,
                                                                                  Qt::SmoothTransformation))
                             .convertToFormat(QImage::Format_ARGB32);
    // Rows with the same runs share one band, so a rounded card gives a few dozen rectangles.
    std::vector<QRect> rects;
    std::vector<QRect> band;
    auto closeBand = [&] { rects.insert(rects.end(), band.begin(), band.end()); };
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::vector<QRect> row;
        // The inner loops advance x: alphas 0, 255, 255, 100 give one run at 1, width 2.
        for (int x = 0; x < image.width();) {
            while (x < image.width() && qAlpha(line[x]) < nearlyOpaque)
                ++x;
            const int start = x;
            while (x < image.width() && qAlpha(line[x]) >= nearlyOpaque)
                ++x;
            if (x > start)
                row.emplace_back(start, y, x - start, 1);
        }
        // A blank row never matches, so it ends the band above it.
        const bool same = !band.empty() && row.size() == band.size()
            && std::equal(row.begin(), row.end(), band.begin(), [](const QRect& a, const QRect& b) {
                   return a.left() == b.left() && a.right() == b.right();
               });
        if (same) {
            // QRect's bottom is inclusive: equal rows 5 to 7 become one rectangle of height 3.
            for (QRect& r : band)
                r.setBottom(y);
            continue;
        }
        closeBand();
        band = std::move(row);
    }
    // The last band is still open here.
    closeBand();
    QRegion region;
    // setRects() needs rectangles sorted by y, then x, without overlaps; the scan order provides
    // that.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

} // namespace WindowShape
