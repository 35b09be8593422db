#include "platform/globalclickmonitor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace {
// Raw button presses selected on the root window through a connection of our own, so Qt's
// connection and its event handling stay untouched.
class X11ClickMonitor final : public GlobalClickMonitor {
public:
    X11ClickMonitor(Display* display, int opcode)
        : m_display(display)
        , m_opcode(opcode)
        , m_notifier(ConnectionNumber(display), QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { drain(); });
    }

    ~X11ClickMonitor() override { XCloseDisplay(m_display); }

private:
    void drain()
    {
        bool press = false;
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != m_opcode || !XGetEventData(m_display, &cookie))
                continue;
            if (cookie.evtype == XI_RawButtonPress) {
                const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
                press = press || raw->detail == 1 || raw->detail == 3; // left or right
            }
            XFreeEventData(m_display, &cookie);
        }
        if (!press)
            return;
        // Raw presses come from every window, ours too: a press in our own menu or sign-in
        // window is not a click in another application.
        const QPoint pos = QCursor::pos();
        if (QGuiApplication::topLevelAt(pos) == nullptr)
            emit pressed(pos);
    }

    Display* m_display;
    int m_opcode;
    QSocketNotifier m_notifier;
};
} // namespace

std::unique_ptr<GlobalClickMonitor> makeX11ClickMonitor()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int opcode = 0, event = 0, error = 0;
    int major = 2, minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)
        || XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawButtonPress);
    XIEventMask events{XIAllMasterDevices, sizeof(mask), mask};
    XISelectEvents(display, DefaultRootWindow(display), &events, 1);
    XFlush(display);
    return std::make_unique<X11ClickMonitor>(display, opcode);
}
