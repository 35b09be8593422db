#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

class QGraphicsItem;

// The snapshot gallery for reviewing the interface, the sample cover and the icon mode.
namespace Snapshot {
// Writes the 30 shots into the directory, one status line each.
void render(const QString& directory);
// The procedurally drawn 600 × 600 sample cover; the same pixels every time.
QImage sampleArt();
// Writes the application icon, 1024 × 1024 pixels, to the file.
void icon(const QString& path);

// One shot at 2 pixels per point; "готово:" or "не получилось:" and the name. Takes the picture.
void shot(const QString& directory, const QString& name, const QSizeF& size, QGraphicsItem* picture);
} // namespace Snapshot
