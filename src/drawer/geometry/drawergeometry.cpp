/*
 * Works out where the drawer's window, tab and card lie for a screen, edge, tab height and card
 * size, with y growing upwards. Window frames are in screen coordinates and the tab and card
 * rectangles in content coordinates; contentOrigin() links the two. The card follows the tab's
 * height until a screen end stops it, and tabOffset() is the difference left between them.
 */
#include "drawer/geometry/drawergeometry.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps v within lo…hi, or gives the fallback when the range is empty.
double clampOr(double v, double lo, double hi, double fallback)
{
    return lo < hi ? std::min(std::max(v, lo), hi) : fallback;
}
} // namespace

DrawerGeometry::DrawerGeometry(const QRectF& screen, Edge edge, std::optional<double> tabY, const QSizeF& cardSize)
    : screen(screen)
    , edge(edge)
    , cardSize(cardSize)
{
    // The parameter hides the member, hence this->. The clamp reads screen, which the initialiser
    // list has already set.
    this->tabY = clampedTabY(tabY.value_or(screen.center().y()));
}

double DrawerGeometry::fullH() const
{
    return std::max(tabH, cardSize.height()) + 2 * padV;
}

double DrawerGeometry::cardCenterY() const
{
    const double h = cardSize.height();
    // On a screen from 0 to 1000, a card 530 tall keeps its centre within 273 to 727; with the tab
    // at 900 the offset is -173.
    return clampOr(tabY, screen.top() + h / 2 + 8, screen.bottom() - h / 2 - 8, screen.center().y());
}

double DrawerGeometry::clampedTabY(double y) const
{
    return clampOr(y, screen.top() + collH / 2, screen.bottom() - collH / 2, screen.center().y());
}

QRectF DrawerGeometry::tabRectInContent() const
{
    const double x = edge == Edge::right ? tabLead : fullW() - tabLead - tabW;
    return {x, fullH() / 2 - tabOffset() - tabH / 2, tabW, tabH};
}

QRectF DrawerGeometry::cardRectInContent() const
{
    const double x = edge == Edge::right ? tabLead + tabW + gap : edgeMargin;
    return {x, (fullH() - cardSize.height()) / 2, cardSize.width(), cardSize.height()};
}

QRectF DrawerGeometry::openCardRect() const
{
    const QRectF frame = windowFrame(travel());
    const QPointF origin = contentOrigin(frame);
    return cardRectInContent().translated(frame.topLeft() + origin);
}

QRectF DrawerGeometry::windowFrame(double reveal) const
{
    const double w = std::max(reveal, 0.0) + collapsedW;
    const double x = edge == Edge::left ? screen.left() : screen.right() - w;
    // Up to half a point of reveal the window is only collH tall around the tab; beyond that it
    // takes the full height around the card.
    if (reveal <= 0.5)
        return {x, tabY - collH / 2, w, collH};
    return {x, cardCenterY() - fullH() / 2, w, fullH()};
}

QPointF DrawerGeometry::contentOrigin(const QRectF& frame) const
{
    // On the left edge the content's right end stays at the window's right end: a 312-wide card,
    // collapsed, gives 35 - 366 = -331.
    const double x = edge == Edge::left ? frame.width() - fullW() : 0;
    return {x, cardCenterY() - fullH() / 2 - frame.top()};
}

double DrawerGeometry::rubber(double x) const
{
    if (x < 0)
        return 0;
    const double t = travel();
    if (x <= t)
        return x;
    // Pulling 120 past the travel yields half the overshoot, 22; the total nears travel + 44
    // without reaching it.
    return t + overshoot * (1 - 1 / ((x - t) / 120 + 1));
}

double DrawerGeometry::tabFraction() const
{
    return (tabY - screen.top()) / std::max(screen.height(), 1.0);
}

DrawerGeometry DrawerGeometry::movedTo(const QRectF& frame) const
{
    DrawerGeometry moved(frame, edge, std::nullopt, cardSize);
    // The constructor centred the tab, so its place is set again from the old fraction.
    moved.tabY = moved.clampedTabY(frame.top() + tabFraction() * frame.height());
    return moved;
}

QSizeF scaled(const QSizeF& size, double factor)
{
    return {std::round(size.width() * factor), std::round(size.height() * factor)};
}
