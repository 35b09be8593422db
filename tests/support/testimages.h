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
// A black PNG of any size in a few bytes (one bit per pixel, compressed),
// written directly: a picture whose decoded size dwarfs its file.
QByteArray blankPng(QSize size);
}
