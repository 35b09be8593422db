#include "drawer/controls/marquee.h"

#include "platform/framedriver.h"
#include "platform/mediaclock.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <limits>

namespace {
constexpr double frameInterval = 1.0 / 60;
}

Marquee::Marquee(const QString& text, const FontTable::Font& font, const QColor& color, double height, bool running,
                 QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_text(text)
    , m_font(font)
    , m_color(color)
    , m_height(height)
    , m_running(running)
    , m_textW(font.width(text))
    , m_start(mediaClock())
{
}

Marquee::~Marquee() = default;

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
    m_textW = m_font.width(text);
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
    FrameDriver::shared().run(
        this,
        [this](double now) {
            if (!scrolls()) {
                m_ticking = false;
                return false;
            }
            // Resting at the start of a pass shows the same picture: no repaint.
            const double x = offset(now - m_start, m_textW + spacing);
            if (x != m_shownOffset) {
                m_shownOffset = x;
                update();
            }
            return true;
        },
        frameInterval);
}

QRectF Marquee::boundingRect() const
{
    return {0, 0, m_width, m_height};
}

void Marquee::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_width <= 0)
        return;
    if (scrolls()) {
        painter->save();
        painter->setClipRect(boundingRect());
        paintScrolling(*painter);
        painter->restore();
        return;
    }
    // Still: drawn once, then copied whenever something near it repaints.
    m_still.paint(*painter, boundingRect(),
                  LayerCache::key(m_text, m_color.rgba(), m_width, m_height),
                  [this](QPainter& p) { paintStatic(p); });
}

void Marquee::paintStatic(QPainter& painter) const
{
    painter.setPen(m_color);
    m_font.draw(painter, boundingRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                m_font.elided(m_text, m_width));
}

// The line shaped once per text and device: a frame only places it.
const QTextLayout& Marquee::shaped(QPaintDevice* device) const
{
    const int dpi = device ? device->logicalDpiY() : 0;
    if (!m_shaped || m_shapedText != m_text || m_shapedDpi != dpi) {
        m_shaped = std::make_unique<QTextLayout>(m_text, m_font.loaded(), device);
        QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::NoWrap);
        m_shaped->setTextOption(option);
        m_shaped->setCacheEnabled(true);
        m_shaped->beginLayout();
        QTextLine line = m_shaped->createLine();
        line.setLineWidth(std::numeric_limits<int>::max() / 256.0);
        m_shaped->endLayout();
        m_shapedText = m_text;
        m_shapedDpi = dpi;
    }
    return *m_shaped;
}

// One copy of the line where it rests in the layer, moved phase quarters of a pixel across.
const QImage& Marquee::linePicture(int phase, const QTransform& toLayer) const
{
    const LayerCache::Key key =
        LayerCache::key(m_text, m_color.rgba(), toLayer.m11(), toLayer.m22(), toLayer.dx(), toLayer.dy());
    if (key != m_lineKey) {
        m_line = {};
        m_lineKey = key;
    }
    QImage& picture = m_line[phase];
    if (!picture.isNull())
        return picture;
    const double sx = toLayer.m11();
    const double sy = toLayer.m22();
    const double left = toLayer.dx() + double(phase) / phases;
    picture = QImage(int(std::ceil((m_textW + 1) * sx + left)), int(std::ceil(m_height * sy + toLayer.dy())),
                     QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setTransform(QTransform(sx, 0, 0, sy, left, toLayer.dy()));
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_color);
    const QTextLayout& line = shaped(&picture);
    // The line is shaped in the font as loaded, drawn at the font's scale.
    const double s = m_font.scale();
    // Centred on its unrounded height, as a text box centres its line.
    const double top = (m_height - s * (line.lineAt(0).ascent() + line.lineAt(0).descent())) / 2;
    p.setClipRect(QRectF(0, 0, m_textW + 1, m_height));
    p.scale(s, s);
    line.draw(&p, QPointF(0, top) / s);
    ++m_lineDraws;
    return picture;
}

// What the fades leave of the strip: clear to opaque over the first points, opaque to clear over
// the last.
const QImage& Marquee::fades(const QSize& size, const QTransform& toLayer) const
{
    const LayerCache::Key key = LayerCache::key(size.width(), size.height(), m_width, m_height, toLayer.m11(),
                                                toLayer.m22(), toLayer.dx(), toLayer.dy());
    if (key == m_fadesKey && !m_fades.isNull())
        return m_fades;
    m_fades = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_fades.fill(Qt::transparent);
    QPainter p(&m_fades);
    p.setTransform(toLayer);
    QLinearGradient mask(0, 0, m_width, 0);
    mask.setColorAt(0, Qt::transparent);
    mask.setColorAt(std::min(fadeIn / m_width, 0.5), Qt::black);
    mask.setColorAt(std::max(1 - fadeOut / m_width, 0.5), Qt::black);
    mask.setColorAt(1, Qt::transparent);
    p.fillRect(QRectF(0, 0, m_width, m_height), mask);
    m_fadesKey = key;
    ++m_fadeDraws;
    return m_fades;
}

// Lays the two copies into a layer at device resolution, then fades its ends. The layer covers
// the strip's own device pixels and is copied 1:1, as the still form's is; under a turn or a shear
// it is drawn at the device's scale and transformed with the painter. A copy moves from where it
// rests by whole pixels and the nearest quarter of one, as glyphs are placed.
void Marquee::paintScrolling(QPainter& painter) const
{
    const DevicePixels device(painter, boundingRect());
    const QTransform& t = painter.deviceTransform();
    const double scale = std::max(1.0, std::hypot(t.m11(), t.m12()));
    const QTransform toLayer = device.valid ? device.onPicture() : QTransform::fromScale(scale, scale);
    const QSize size = device.valid ? device.pixels.size() : QSize(std::ceil(m_width * scale), std::ceil(m_height * scale));
    if (m_layer.size() != size)
        m_layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_layer.fill(Qt::transparent);

    const double distance = m_textW + spacing;
    const double x = offset(mediaClock() - m_start, distance);
    QPainter p(&m_layer);
    for (double copy : {0.0, distance}) {
        const double left = copy - x;
        if (left + m_textW + 1 <= 0 || left >= m_width)
            continue;
        const long quarters = std::lround(left * toLayer.m11() * phases);
        const long whole = long(std::floor(double(quarters) / phases));
        p.drawImage(QPointF(double(whole), 0), linePicture(int(quarters - whole * phases), toLayer));
    }
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, fades(size, toLayer));
    p.end();
    if (device.valid)
        device.copy(painter, m_layer, true);
    else
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size) / scale), m_layer);
}
