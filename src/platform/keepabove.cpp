/*
 * Listens for windows mapped, moved or restacked under the root window and raises its own window
 * when a viewable managed one lies over it. The constructor widens the root's event mask and
 * installs the filter; nativeEventFilter merely starts m_check, and raiseIfCovered queries the
 * stack once that timer fires. The object is a child of the window it refers to, so it does not
 * outlive it.
 */
#include "platform/keepabove.h"

#include "platform/qtxcb.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

using QtXcb::Reply;

KeepAbove::KeepAbove(QWidget& window)
    : QObject(&window)
    , m_window(window)
    , m_check(new QTimer(this))
{
    m_check->setSingleShot(true);
    // Zero means once the pending events are handled; starting a running timer restarts it, so
    // several events lead to one check.
    m_check->setInterval(0);
    connect(m_check, &QTimer::timeout, this, &KeepAbove::raiseIfCovered);
    xcb_connection_t* connection = QtXcb::connection();
    if (!connection)
        return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Added to what Qt's connection already asks of the root window, which the call replaces.
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, m_root), nullptr), &std::free);
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeepAbove::~KeepAbove()
{
    // Qt ignores the removal of a filter that was not installed, so a root found but not listened
    // to needs no case of its own.
    if (m_root && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool KeepAbove::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !m_window.isVisible())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto own = xcb_window_t(m_window.winId());
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        // Raising the window causes a configure event of its own; skipping it keeps the check from
        // setting itself off again.
        if (configure->event == m_root && configure->window != own)
            m_check->start();
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
        if (map->event == m_root && map->window != own)
            m_check->start();
        break;
    }
    default:
        break;
    }
    return false;
}

void KeepAbove::raiseIfCovered()
{
    xcb_connection_t* connection = QtXcb::connection();
    if (!connection || !m_window.isVisible())
        return;
    const auto own = xcb_window_t(m_window.winId());
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, m_root), nullptr),
                                             &std::free);
    if (!tree)
        return;
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    const xcb_window_t* last = first + xcb_query_tree_children_length(tree.get());
    // With children 10, 20, 30, 40 and own 20, the windows examined below are 30 and 40.
    const xcb_window_t* at = std::find(first, last, own);
    // Not a direct child of the root, so it has no place in this stack to compare.
    if (at == last)
        return;
    // Children run from the bottom of the stack to its top.
    const bool covered = std::any_of(at + 1, last, [connection](xcb_window_t above) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, above), nullptr),
            &std::free);
        // A window destroyed since the tree was read gives no attributes and does not count as
        // covering.
        return attributes && !attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    });
    if (!covered)
        return;
    const uint32_t stackMode = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, own, XCB_CONFIG_WINDOW_STACK_MODE, &stackMode);
    xcb_flush(connection);
}
