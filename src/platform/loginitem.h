#pragma once

#include <QString>

// Launch at login through an XDG autostart entry.
namespace LoginItem {

// $XDG_CONFIG_HOME/autostart/wrenfold.desktop
QString entryPath();
bool enabled();
// Writes or removes the entry; false when the change could not be made.
bool setEnabled(bool on, const QString& executable);

} // namespace LoginItem
