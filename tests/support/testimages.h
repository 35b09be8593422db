#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Small images for cover and thumbnail tests.
namespace TestImages {
QImage solid(QSize size, const QColor& colour);
QByteArray png(const QImage& image);
inline QByteArray png(QSize size, const QColor& colour) { return png(solid(size, colour)); }
}
