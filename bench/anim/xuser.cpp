/*
 * Turns pointer moves, buttons, wheel notches and Escape into XTest events with no delay, flushing
 * after each action because Xlib would otherwise hold the requests in its own buffer.
 */
#include "xuser.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <cmath>

XUser::XUser(double scale)
    : m_display(XOpenDisplay(nullptr))
    , m_scale(scale)
{
}

XUser::~XUser()
{
    // A failed open leaves null here, so callers check ok() before any other method.
    if (m_display)
        XCloseDisplay(m_display);
}

void XUser::flush()
{
    XFlush(m_display);
}

void XUser::move(QPointF at)
{
    // Screen -1 is the one the pointer is on; at scale 2, x 10.3 becomes pixel 21.
    XTestFakeMotionEvent(m_display, -1, int(std::lround(at.x() * m_scale)), int(std::lround(at.y() * m_scale)), 0);
    flush();
}

void XUser::press(int button)
{
    XTestFakeButtonEvent(m_display, unsigned(button), True, 0);
    flush();
}

void XUser::release(int button)
{
    XTestFakeButtonEvent(m_display, unsigned(button), False, 0);
    flush();
}

void XUser::click(QPointF at, int button)
{
    move(at);
    press(button);
    release(button);
}

void XUser::escape()
{
    const unsigned code = XKeysymToKeycode(m_display, XK_Escape);
    XTestFakeKeyEvent(m_display, code, True, 0);
    XTestFakeKeyEvent(m_display, code, False, 0);
    flush();
}

void XUser::wheel(bool down)
{
    const int button = down ? 5 : 4;
    press(button);
    release(button);
}
