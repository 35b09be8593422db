#include "library/panel/panelcanvas.h"

#include "drawer/controls/inbands.h"
#include "drawer/controls/picturememory.h"
#include "drawer/controls/rescaling.h"
#include "library/panel/libraryview.h"
#include "library/panel/thumbnailcache.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <utility>

PanelCanvas::PanelCanvas(QGraphicsScene* scene, LibraryView& content, QWidget* parent)
    : QGraphicsView(scene, parent)
    , m_content(content)
{
    // Changes that come while the view moves or hides (new rows, a thumbnail) show in the next
    // picture.
    const auto drop = [this] { m_shown = false; };
    connect(&m_content, &LibraryView::contentChanged, this, drop);
    connect(&m_content.thumbnails(), &ThumbnailCache::loaded, this, drop);
}

const QImage& PanelCanvas::restPicture()
{
    const double ratio = devicePixelRatioF();
    if (m_shown && m_picture.devicePixelRatio() == ratio)
        return m_picture;
    const QRectF area = m_content.boundingRect();
    // In the memory of the picture it replaces: a panel opened again touches no fresh pages.
    QImage picture = PictureMemory::reused(std::exchange(m_picture, QImage()), (area.size() * ratio).toSize(),
                                           QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // Drawn where the view rests and kept there: its layers are drawn sharp, as they rest.
    const Rescaling::Sharp sharp;
    const QSignalBlocker quiet(m_content);
    const double scale = m_content.scale();
    const double opacity = m_content.opacity();
    m_content.setScale(1);
    m_content.setOpacity(1);
    QPainter painter(&picture);
    painter.setRenderHints(renderHints());
    scene()->render(&painter, area, m_content.mapRectToScene(area));
    painter.end();
    m_content.setScale(scale);
    m_content.setOpacity(opacity);
    ++m_pictures;
    m_picture = std::move(picture);
    m_shown = true;
    return m_picture;
}

void PanelCanvas::paintEvent(QPaintEvent* event)
{
    if (!m_content.presenceMoving()) {
        // What the scene shows now may differ from the picture.
        m_shown = false;
        QGraphicsView::paintEvent(event);
        return;
    }
    // The view's own account of what it has shown, with none of the scene exposed.
    QPaintEvent nothing(QRegion {});
    QGraphicsView::paintEvent(&nothing);
    if (m_content.opacity() <= 0)
        return;
    restPicture();
    QPainter painter(viewport());
    painter.setOpacity(m_content.opacity());
    showPicture(painter, event->region());
}

void PanelCanvas::showPicture(QPainter& painter, const QRegion& exposed) const
{
    const double ratio = m_picture.devicePixelRatio();
    const QTransform placed = m_content.sceneTransform() * viewportTransform();
    const QRectF device = (placed * QTransform::fromScale(ratio, ratio)).mapRect(m_content.boundingRect());
    // Within half a pixel of its own size (a spring's tail): copied as it is, to whole pixels.
    if (std::abs(device.width() - m_picture.width()) < 0.5 && std::abs(device.height() - m_picture.height()) < 0.5) {
        painter.setClipRegion(exposed);
        painter.drawImage(QPointF(std::round(device.left()), std::round(device.top())) / ratio, m_picture);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(placed);
    drawInBands(painter, exposed, [&] { painter.drawImage(m_content.boundingRect(), m_picture); });
}
