/*
 * Follows the owner of the compositing manager's X selection and turns the gain or loss of an
 * owner into activeChanged. The constructor resolves the selection's atom, asks the server for
 * owner events, reads the present owner once and hooks into the application's native events; from
 * then on nativeEventFilter keeps m_active current. Without an X connection, XFixes, a screen or
 * the atom it stops early, m_active keeps its default of true and no signal comes.
 */
#include "platform/compositorwatch.h"

#include "platform/qtxcb.h"

#include <QCoreApplication>

#include <xcb/xfixes.h>

using QtXcb::Reply;

CompositorWatch::CompositorWatch(QObject* parent)
    : QObject(parent)
{
    xcb_connection_t* connection = QtXcb::connection();
    if (!connection)
        return;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!xfixes || !xfixes->present || !screen)
        return;
    // Version negotiation is per connection and Qt has done it on its own; repeating it is harmless.
    Reply<xcb_xfixes_query_version_reply_t>(
        xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr), &std::free);

    const int screenNumber = 0; // Qt opens the default screen of the display
    // Screen 0 gives _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    m_selection = QtXcb::atom(connection, name.constData());
    if (m_selection == XCB_ATOM_NONE)
        return;
    // The server assigns extension event codes at run time, so the code is counted from XFixes'
    // first event.
    m_notifyEvent = uint8_t(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    // Asked for before the owner is read below, so a change between the two still arrives as an
    // event.
    xcb_xfixes_select_selection_input(connection, screen->root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    m_watching = true;
    m_active = ownerPresent();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CompositorWatch::~CompositorWatch()
{
    if (m_watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CompositorWatch::ownerPresent() const
{
    xcb_connection_t* connection = QtXcb::connection();
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selection), nullptr),
        &std::free);
    // A failed reply counts as no owner.
    return owner && owner->owner != XCB_NONE;
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by a client; the lower seven hold the event code.
    if ((event->response_type & 0x7f) != m_notifyEvent)
        return false;
    const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    if (notify->selection != m_selection)
        return false;
    // A destroyed owner window or a closed client leaves the selection without an owner, so one
    // test serves all three kinds of event.
    const bool active = notify->owner != XCB_NONE;
    if (active != m_active) {
        m_active = active;
        emit activeChanged(active);
    }
    return false; // Qt follows the same selection for itself
}
