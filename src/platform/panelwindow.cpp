/*
 * Offers two ways to free a window from a single workspace. keepOnEveryWorkspace leaves it managed
 * and attaches an Announcer, which writes the window manager properties at each show the program
 * makes. standOutsideManagement bypasses the window manager and, on X11, leaves the stacking to a
 * KeepAbove. Both helpers are children of the window and are deleted with it.
 */
#include "platform/panelwindow.h"

#include "platform/keepabove.h"
#include "platform/qtxcb.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {
constexpr uint32_t allDesktops = 0xFFFFFFFF;

using QtXcb::atom;

// Adds the states to those already on the unmapped window, which Qt merges its own into.
void addStates(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t property = atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states;
    const QtXcb::Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
                               nullptr),
        &std::free);
    // A property that is not set comes back with format 0, and the list then starts empty.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* existing = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an atom takes four: 12 bytes hold three atoms.
        states.assign(existing, existing + xcb_get_property_value_length(reply.get()) / 4);
    }
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY"}) {
        const xcb_atom_t state = atom(connection, name);
        // Showing the window again must not list a state twice.
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.data());
}

void announce(QWidget& widget)
{
    xcb_connection_t* connection = QtXcb::connection();
    if (!connection)
        return;
    // winId() creates the native window if there is none yet, so the properties have something to
    // be set on.
    const auto window = xcb_window_t(widget.winId());
    addStates(connection, window);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);
}

// The show event comes before Qt maps the window: the last moment the properties count as the
// window's initial state.
class Announcer final : public QObject {
public:
    explicit Announcer(QWidget& window)
        : QObject(&window)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A spontaneous show comes from the window system, not from a call that is about to map
        // the window.
        if (event->type() == QEvent::Show && !event->spontaneous())
            announce(*static_cast<QWidget*>(watched));
        return false;
    }
};
} // namespace

namespace PanelWindow {

void keepOnEveryWorkspace(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window.installEventFilter(new Announcer(window));
}

void standOutsideManagement(QWidget& window)
{
    // Changing a window flag hides a visible window, so the caller shows it after this.
    window.setWindowFlag(Qt::X11BypassWindowManagerHint);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        new KeepAbove(window);
}

} // namespace PanelWindow
