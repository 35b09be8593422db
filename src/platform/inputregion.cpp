/*
 * Converts a region to device pixels and makes it the window's X input shape. It needs a native
 * window: before one exists the call does nothing and is not remembered.
 */
#include "platform/inputregion.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace InputRegion {

void set(QWidget& window, const QRegion& region)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.windowHandle())
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const qreal ratio = window.devicePixelRatioF();
    std::vector<xcb_rectangle_t> rects;
    for (const QRect& r : region) {
        // X counts in device pixels: at a ratio of 1.5, x 10 and width 20 become 15 and 30.
        const QRect device(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                           QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
        rects.push_back({int16_t(device.x()), int16_t(device.y()), uint16_t(device.width()),
                         uint16_t(device.height())});
    }
    // The new shape replaces the previous one. An empty region sends no rectangles, which leaves
    // the window taking no mouse input at all.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window.winId()), 0, 0, uint32_t(rects.size()), rects.data());
    xcb_flush(connection);
}

} // namespace InputRegion
