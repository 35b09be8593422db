#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <functional>

class QGraphicsItem;
class QPainter;

// Pictures for the skin tests: a painting or a scene item rendered at a scale, and saved as PNG
// into $WRENFOLD_TEST_PNG when a run asks for them.
namespace SkinPictures {
QImage paint(const QSizeF& size, double scale, const QColor& ground, const std::function<void(QPainter&)>& draw);
// The item's scene, from the item's top left over size points.
QImage render(QGraphicsItem& item, const QSizeF& size, double scale, const QColor& ground = QColor(40, 44, 52));
void save(const QImage& image, const QString& name);
// Sum of channel differences.
int distance(QColor a, QColor b);
}
