/*
 * Gives the other X11 code Qt's own connection and looks up atoms on it, waiting for the server's
 * answer at each lookup.
 */
#include "platform/qtxcb.h"

#include <QGuiApplication>

#include <cstring>

namespace QtXcb {

xcb_connection_t* connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 0 has the server create a missing atom, so a name nobody has used yet still resolves.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace QtXcb
