#include "drawer/controls/marquee.h"

#include "platform/framedriver.h"
#include "platform/mediaclock.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {
constexpr double frameInterval = 1.0 / 60;
}

Marquee::Marquee(const QString& text, const QFont& font, const QColor& color, double height, bool running,
                 QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_text(text)
    , m_font(font)
    , m_color(color)
    , m_height(height)
    , m_running(running)
    , m_textW(QFontMetricsF(font).horizontalAdvance(text))
    , m_start(mediaClock())
{
}

double Marquee::offset(double t, double distance)
{
    const double period = distance / speed + rest;
    const double c = std::fmod(std::max(t, 0.0), period);
    return c < rest ? 0 : (c - rest) * speed;
}

void Marquee::setWidth(double width)
{
    if (width == m_width)
        return;
    prepareGeometryChange();
    m_width = width;
    restart();
}

void Marquee::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_textW = QFontMetricsF(m_font).horizontalAdvance(text);
    m_start = mediaClock();
    restart();
}

void Marquee::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void Marquee::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    m_start = mediaClock();
    restart();
}

bool Marquee::scrolls() const
{
    return m_running && m_textW > m_width + 1;
}

// Keeps the frame driver ticking exactly while the scrolling form shows.
void Marquee::restart()
{
    update();
    if (!scrolls() || m_ticking)
        return;
    m_ticking = true;
    auto last = std::make_shared<double>(0);
    FrameDriver::shared().run(this, [this, last](double now) {
        if (!scrolls()) {
            m_ticking = false;
            return false;
        }
        if (now - *last >= frameInterval) {
            *last = now;
            update();
        }
        return true;
    });
}

QRectF Marquee::boundingRect() const
{
    return {0, 0, m_width, m_height};
}

void Marquee::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_width <= 0)
        return;
    painter->save();
    painter->setClipRect(boundingRect());
    if (scrolls())
        paintScrolling(*painter);
    else
        paintStatic(*painter);
    painter->restore();
}

void Marquee::paintStatic(QPainter& painter) const
{
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QString shown = QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, m_width);
    painter.drawText(boundingRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// Draws the two copies into a layer at the painter's resolution, then fades its ends.
void Marquee::paintScrolling(QPainter& painter) const
{
    const double scale = std::max(1.0, std::hypot(painter.worldTransform().m11(), painter.worldTransform().m12()));
    QImage layer(QSize(std::ceil(m_width * scale), std::ceil(m_height * scale)), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);

    const double distance = m_textW + spacing;
    const double x = offset(mediaClock() - m_start, distance);
    QPainter p(&layer);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_font);
    p.setPen(m_color);
    for (double copy : {0.0, distance})
        p.drawText(QRectF(copy - x, 0, m_textW + 1, m_height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   m_text);

    QLinearGradient mask(0, 0, m_width, 0);
    mask.setColorAt(0, Qt::transparent);
    mask.setColorAt(std::min(fadeIn / m_width, 0.5), Qt::black);
    mask.setColorAt(std::max(1 - fadeOut / m_width, 0.5), Qt::black);
    mask.setColorAt(1, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(QRectF(0, 0, m_width, m_height), mask);
    p.end();
    painter.drawImage(QPointF(0, 0), layer);
}
