/*
 * Picks the click monitor once, at creation; a null result from the X11 factory falls back to the
 * plain one.
 */
#include "platform/globalclickmonitor.h"

#include <QGuiApplication>

std::unique_ptr<GlobalClickMonitor> makeX11ClickMonitor();

std::unique_ptr<GlobalClickMonitor> GlobalClickMonitor::create()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto monitor = makeX11ClickMonitor())
            return monitor;
    }
    return std::make_unique<GlobalClickMonitor>();
}
