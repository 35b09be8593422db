#pragma once

#include "drawer/controls/fonttable.h"
#include "drawer/controls/layercache.h"

#include <QColor>
#include <QGraphicsObject>
#include <QImage>
#include <array>
#include <memory>

class QTextLayout;

// One line of text in a fixed-height strip: plain when it fits; when too wide it scrolls in an
// endless loop with a rest at the start of each pass and soft edges while running, and ends in an
// ellipsis otherwise.
class Marquee : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double spacing = 40; // between the two copies of a scrolling line
    static constexpr double speed = 30; // points per second
    static constexpr double rest = 2.5; // seconds at offset 0 per pass
    static constexpr double fadeIn = 8;
    static constexpr double fadeOut = 16;

    Marquee(const QString& text, const FontTable::Font& font, const QColor& color, double height, bool running,
            QGraphicsItem* parent = nullptr);
    ~Marquee() override;

    // The scroll offset t seconds into a cycle whose copies are distance apart.
    static double offset(double t, double distance);

    void setWidth(double width);
    void setText(const QString& text);
    void setColor(const QColor& color);
    void setRunning(bool running);
    QString text() const { return m_text; }
    double textWidth() const { return m_textW; }
    bool scrolls() const;
    // How many pictures of the line and of the fades the scrolling form has drawn (for tests).
    int lineDraws() const { return m_lineDraws; }
    int fadeDraws() const { return m_fadeDraws; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void restart();
    void paintScrolling(QPainter& painter) const;
    void paintStatic(QPainter& painter) const;
    const QTextLayout& shaped(QPaintDevice* device) const;
    const QImage& linePicture(int phase, const QTransform& toLayer) const;
    const QImage& fades(const QSize& size, const QTransform& toLayer) const;

    QString m_text;
    FontTable::Font m_font;
    QColor m_color;
    double m_height;
    double m_width = 0;
    bool m_running;
    double m_textW = 0;
    double m_start;
    bool m_ticking = false;
    double m_shownOffset = -1; // where the last frame asked for put the line
    LayerCache m_still;
    mutable QImage m_layer;
    // The line drawn once at each quarter-pixel phase across, and the mask of the fades: a frame
    // only places and masks them.
    static constexpr int phases = 4;
    mutable std::array<QImage, phases> m_line;
    mutable LayerCache::Key m_lineKey = 0;
    mutable QImage m_fades;
    mutable LayerCache::Key m_fadesKey = 0;
    mutable int m_lineDraws = 0;
    mutable int m_fadeDraws = 0;
    mutable std::unique_ptr<QTextLayout> m_shaped;
    mutable QString m_shapedText;
    mutable int m_shapedDpi = 0;
};
