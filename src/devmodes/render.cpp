/*
 * Draws graphics items and painter callbacks into off-screen images and encodes them as PNG data.
 * Box and Outline are scene items of fixed size, so their bounds never change after construction.
 * draw puts an item tree into a temporary scene, while canvas hands a flipped painter to a
 * callback, and downward builds gradients for those flipped coordinates.
 */
#include "devmodes/render.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Render {

Box::Box(const QSizeF& size, const QBrush& fill, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_size(size)
    , m_fill(fill)
{
}

void Box::centre(QGraphicsItem* view, const QSizeF& layoutSize)
{
    view->setParentItem(this);
    // A 60-point layout in a 100-point box starts at 20; a larger layout overhangs both sides
    // equally.
    view->setPos((m_size.width() - layoutSize.width()) / 2, (m_size.height() - layoutSize.height()) / 2);
}

void Box::setClipsChildren(bool clip)
{
    setFlag(ItemClipsChildrenToShape, clip);
}

QRectF Box::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void Box::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_fill.style() != Qt::NoBrush)
        painter->fillRect(boundingRect(), m_fill);
}

Outline::Outline(const QSizeF& size, const QPen& pen, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_size(size)
    , m_pen(pen)
{
}

QRectF Outline::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void Outline::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // A stroke straddles its path, so moving the path in by half the pen width keeps it inside
    // boundingRect.
    const double inset = m_pen.widthF() / 2;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect().adjusted(inset, inset, -inset, -inset));
}

QImage draw(QGraphicsItem* root, const QSizeF& size, double scale, double pad)
{
    QGraphicsScene scene;
    // The scene takes ownership and deletes root on return, so the item must be on the heap and
    // not be used afterwards.
    scene.addItem(root);
    const QRectF source(-pad, -pad, size.width() + 2 * pad, size.height() + 2 * pad);
    scene.setSceneRect(source);
    // A hair of tolerance keeps whole products such as 2 × 352 from rounding up.
    const QSize pixels(int(std::ceil(source.width() * scale - 1e-6)), int(std::ceil(source.height() * scale - 1e-6)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The target keeps the exact fractional size: 196 points at 2.4 cover 470.4 of 471 pixels, so
    // the scale is not stretched to fill the rounded image.
    scene.render(&painter, QRectF(0, 0, source.width() * scale, source.height() * scale), source,
                 Qt::IgnoreAspectRatio);
    painter.end();
    return image;
}

QImage canvas(int side, const std::function<void(QPainter&)>& draw)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps y to side - y: on a 600 canvas, y = 60 lands 540 pixels from the top. Text drawn this
    // way comes out upside down.
    painter.translate(0, side);
    painter.scale(1, -1);
    draw(painter);
    painter.end();
    return image;
}

QLinearGradient downward(const QRectF& rect, std::initializer_list<QColor> colours)
{
    // With y growing upwards, bottom() is the upper edge on the canvas, so the first colour starts
    // there. Three colours sit at 0, 0.5 and 1; the minimum of 1 avoids dividing by zero for a
    // single colour.
    QLinearGradient gradient(QPointF(rect.left(), rect.bottom()), QPointF(rect.left(), rect.top()));
    const double last = std::max<double>(double(colours.size()) - 1, 1);
    int i = 0;
    for (const QColor& colour : colours)
        gradient.setColorAt(i++ / last, colour);
    return gradient;
}

QByteArray png(const QImage& image)
{
    QByteArray data;
    if (image.isNull())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        data.clear();
    return data;
}

} // namespace Render
