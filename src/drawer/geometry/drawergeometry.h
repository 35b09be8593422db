#pragma once

#include "drawer/geometry/edge.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

// The drawer's layout constants and its screen arithmetic. Screen values have y growing upwards;
// ScreenSpace converts them to Qt's coordinates at the window boundary.
struct DrawerGeometry {
    static constexpr double tabW = 16;
    static constexpr double tabH = 78;
    static constexpr double tabLead = 14;
    static constexpr double tabInset = 5;
    static constexpr double gap = 10;
    static constexpr double edgeMargin = 14;
    static constexpr double padV = 38;
    static constexpr double collH = 110;
    static constexpr double minScale = 0.7;
    static constexpr double maxScale = 1.4;
    static constexpr double collapsedW = tabLead + tabW + tabInset;
    // Pulling past fully open yields at most this much more.
    static constexpr double overshoot = 44;

    static QSizeF defaultCardSize() { return {312, 530}; }

    QRectF screen;
    Edge edge = Edge::right;
    double tabY = 0;
    QSizeF cardSize = defaultCardSize();

    DrawerGeometry(const QRectF& screen, Edge edge = Edge::right, std::optional<double> tabY = std::nullopt,
                   const QSizeF& cardSize = defaultCardSize());

    double cardH() const { return cardSize.height(); }
    double fullW() const { return cardSize.width() + 54; }
    double fullH() const;
    double travel() const { return fullW() - collapsedW; }
    double cardCenterY() const;
    double tabOffset() const { return cardCenterY() - tabY; }
    // Rectangles in content coordinates (y up from the content's bottom).
    QRectF tabRectInContent() const;
    QRectF cardRectInContent() const;
    QRectF openCardRect() const;

    double clampedTabY(double y) const;
    QRectF windowFrame(double reveal) const;
    QPointF contentOrigin(const QRectF& frame) const;
    double rubber(double x) const;
    // The same drawer on another visible frame: the tab keeps its fractional height.
    DrawerGeometry movedTo(const QRectF& frame) const;
    double tabFraction() const;
};

// Scales a card size, each side to the nearest whole point, halves away from zero.
QSizeF scaled(const QSizeF& size, double factor);
