#pragma once

#include <QFont>
#include <QString>

class QPainter;
class QPointF;
class QRectF;

// The one table of font faces: the system font and its rounded, serif, monospaced and handwriting
// designs. The setup script installs every face named here.
namespace FontTable {
// handwriting: the cassette label's face; one face with Cyrillic, so Russian titles keep its look.
enum class Design { standard, rounded, serif, monospaced, handwriting };

// The face of the design at size points: the standard design takes its display cut from 20 points,
// as the system font does.
QString family(Design design, double size);

// A font at a size in points (one point is one logical pixel, on screen and in rendered images).
// Qt loads fonts at whole pixel sizes only, so a fractional size is loaded larger and drawn scaled
// down: measure and draw through this, not through the loaded QFont alone.
class Font {
public:
    // As loaded; it draws at scale() points per pixel, 1 for a whole size.
    const QFont& loaded() const { return m_font; }
    double scale() const { return m_scale; }
    // The same font with every digit as wide as the widest, as tabular figures are.
    Font withTabularDigits() const;

    double width(const QString& text) const;
    double ascent() const;
    double descent() const;
    double height() const;
    // text cut with an ellipsis to fit width, as wide as it draws.
    QString elided(const QString& text, double width) const;
    // What text takes when drawn into box with flags; a tabular text as one line, as it draws.
    QRectF bounds(const QRectF& box, int flags, const QString& text) const;

    // In the painter's pen.
    void draw(QPainter& painter, const QRectF& box, int flags, const QString& text) const;
    void draw(QPainter& painter, const QPointF& baseline, const QString& text) const;

    bool operator==(const Font& other) const = default;

private:
    friend Font font(double, QFont::Weight, Design, bool, double);
    Font(const QFont& font, double scale);
    QString elidedIn(const QString& text, double room) const; // room in loaded pixels
    // Runs piece by piece from x, in loaded pixels: each digit alone in its cell, the rest as runs.
    template <typename Place> double lay(const QString& text, double x, Place place) const;

    QFont m_font;
    double m_scale;
    double m_digitCell = 0; // in loaded pixels; 0 while digits keep their own widths
};

// A font of the design at size points; a weight the face lacks maps to the nearest it has;
// tracking is extra advance after every letter, in points.
Font font(double size, QFont::Weight weight = QFont::Normal, Design design = Design::standard, bool italic = false,
          double tracking = 0);
}
