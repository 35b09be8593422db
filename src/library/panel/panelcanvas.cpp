#include "library/panel/panelcanvas.h"

#include "drawer/controls/rescaling.h"
#include "library/panel/libraryview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>

PanelCanvas::PanelCanvas(QGraphicsScene* scene, LibraryView& content, QWidget* parent)
    : QGraphicsView(scene, parent)
    , m_content(content)
{
    // A change of content while the view moves shows in the next picture; at rest the scene
    // draws itself and the picture is let go.
    connect(&m_content, &LibraryView::contentChanged, this, [this] { m_picture = QImage(); });
    connect(&m_content, &LibraryView::presenceRested, this, [this] { m_picture = QImage(); });
}

QImage PanelCanvas::drawAtRest()
{
    const double ratio = devicePixelRatioF();
    const QRectF area = m_content.boundingRect();
    QImage picture((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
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
    return picture;
}

void PanelCanvas::paintEvent(QPaintEvent* event)
{
    if (!m_content.presenceMoving()) {
        QGraphicsView::paintEvent(event);
        return;
    }
    // The view's own account of what it has shown, with none of the scene exposed.
    QPaintEvent nothing(QRegion {});
    QGraphicsView::paintEvent(&nothing);
    if (m_content.opacity() <= 0)
        return;
    if (m_picture.isNull() || m_picture.devicePixelRatio() != devicePixelRatioF())
        m_picture = drawAtRest();
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_content.opacity());
    painter.setTransform(m_content.sceneTransform() * viewportTransform());
    painter.drawImage(m_content.boundingRect(), m_picture);
}
