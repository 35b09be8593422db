#pragma once

class QWidget;

// A floating panel that belongs to the desktop rather than to one workspace: it shows on every
// workspace and stays out of the taskbar, the pager and window cycling. On X11 it asks the window
// manager through the EWMH properties, set again before each mapping (a window manager drops them
// when a window is withdrawn). Elsewhere it does nothing.
namespace PanelWindow {
// An edge panel (the drawer) is announced as a dock, as desktop panels are: window managers keep
// docks above other windows and let them lie partly off the screen, where a normal window would
// be pushed back on. A floating panel that takes the keyboard keeps its own window type.
enum class Role { floating, edgeDock };
void keepOnEveryWorkspace(QWidget& window, Role role = Role::floating);
}
