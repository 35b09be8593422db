/*
 * Paints the staged desktop from fixed numbers, so equal sizes give equal pictures. Only the
 * gradient follows the given size; the window, its three lights and the grey bars standing for
 * text are laid out from windowRect, downwards from its top left corner.
 */
#include "devmodes/wallpaper.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double margin = 22;
constexpr double spacing = 10;
constexpr double dot = 11;
constexpr double dotSpacing = 6;
constexpr int bars = 14;
constexpr double barHeight = 10;
const QRectF windowRect(60, 90, 900, 520);

QColor srgb(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}
} // namespace

Wallpaper::Wallpaper(const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_size(size)
{
}

QRectF Wallpaper::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void Wallpaper::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(QPointF(0, 0), QPointF(m_size.width(), m_size.height()));
    sky.setColorAt(0, srgb(0.20, 0.36, 0.55));
    sky.setColorAt(1, srgb(0.55, 0.42, 0.62));
    p.fillRect(boundingRect(), sky);

    QPainterPath body;
    body.addRoundedRect(windowRect, 12, 12);
    p.fillPath(body, srgb(1, 1, 1, 0.92));

    // The system's red, yellow and green.
    const QColor lights[] = {srgb(1.0, 0.231, 0.188, 0.8), srgb(1.0, 0.8, 0.0, 0.8), srgb(0.204, 0.78, 0.349, 0.8)};
    // With the margin of 22 the lights start at x 82, 99 and 116, all at y 112.
    double x = windowRect.left() + margin;
    const double top = windowRect.top() + margin;
    for (const QColor& light : lights) {
        QPainterPath circle;
        circle.addEllipse(QRectF(x, top, dot, dot));
        p.fillPath(circle, light);
        x += dot + dotSpacing;
    }
    // Bars begin at 112 + 11 + 10 = 133 and step by 20, so the fourteenth ends at 403, well inside
    // the window's lower edge at 610.
    double y = top + dot + spacing;
    for (int i = 0; i < bars; ++i) {
        QPainterPath bar;
        // The remainder varies the widths without chance: 520, 573, 626 and so on, always below
        // 780, which keeps each bar inside the window.
        bar.addRoundedRect(QRectF(windowRect.left() + margin, y, (53 * i) % 260 + 520, barHeight), 3, 3);
        p.fillPath(bar, srgb(0, 0, 0, 0.12));
        y += barHeight + spacing;
    }
}
