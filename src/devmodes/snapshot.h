#pragma once

#include <QImage>
#include <QString>

// The snapshot gallery for reviewing the interface, the sample cover and the icon mode.
namespace Snapshot {
// Writes the 30 shots into the directory, one status line each; false when any was not written.
bool render(const QString& directory);
// The procedurally drawn 600 × 600 sample cover; the same pixels every time.
QImage sampleArt();
// Writes the application icon, 1024 × 1024 pixels, to the file; false when it was not written.
bool icon(const QString& path);
} // namespace Snapshot
