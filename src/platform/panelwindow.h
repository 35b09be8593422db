#pragma once

class QWidget;

// A floating panel that belongs to the desktop rather than to one workspace: it shows on every
// workspace and stays out of the taskbar, the pager and window cycling. On X11 it asks the window
// manager through the EWMH properties, set again before each mapping (a window manager drops them
// when a window is withdrawn). Elsewhere it does nothing.
namespace PanelWindow {
// A floating panel that takes the keyboard stays managed and keeps its own window type.
void keepOnEveryWorkspace(QWidget& window);
// An edge panel (the drawer) stands outside the window manager's care: it lies partly past the
// screen's edge and moves every frame. A managed dock would be turned into a bar by a tiling
// manager and reserve space on others; an unmanaged window is on every workspace, in no taskbar,
// pager or window cycling, and stays where it is put, above the managed windows.
void standOutsideManagement(QWidget& window);
}
