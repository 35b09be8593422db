#pragma once

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// Qt's own X connection, for the few window hints Qt has no call for.
namespace QtXcb {
// A reply xcb allocated, freed with it.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Null unless the application runs on X11.
xcb_connection_t* connection();
// XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atom(xcb_connection_t* connection, const char* name);
}
