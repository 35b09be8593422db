#include "drawer/controls/fonttable.h"

#include "drawer/controls/recentcache.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace FontTable {
namespace {
// Inter from its TrueType cut (the variable font's named instances): Qt stem-darkens the CFF cut and
// blends it gamma-corrected onto opaque pixels only, so text in a cached layer would not match the
// same text drawn directly.
// Where a face is missing, the system font stands in, then DejaVu Sans, then whatever the system has.
const QString standardFace = QStringLiteral("Inter");
const QString fallbackFace = QStringLiteral("DejaVu Sans");

// A fractional size loads this many times larger.
constexpr int fineSteps = 4;

const QList<int>& weightsOf(const QString& face)
{
    thread_local QHash<QString, QList<int>> known;
    auto found = known.constFind(face);
    if (found == known.constEnd()) {
        QList<int> weights;
        for (const QString& style : QFontDatabase::styles(face))
            weights.append(QFontDatabase::weight(face, style));
        found = known.insert(face, weights);
    }
    return *found;
}

int nearest(const QString& face, int wanted)
{
    int best = wanted;
    int gap = -1;
    for (int w : weightsOf(face)) {
        if (w <= 0)
            continue;
        const int d = std::abs(w - wanted);
        if (gap < 0 || d < gap) {
            gap = d;
            best = w;
        }
    }
    return best;
}

QRectF unscaled(const QRectF& r, double scale)
{
    return {r.topLeft() / scale, r.size() / scale};
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

void nothing(const QString&, double, double, bool) {}

// A text measured in a loaded font, kept: Qt shapes a text anew for every measure, loading each of
// its glyphs from the face again, and views measure the same labels on every layout and repaint.
struct Measured {
    QFont font;
    double digitCell;
    QString text;
    double room; // the width an elided text fits; 0 for a width
    bool operator==(const Measured&) const = default;
};

size_t qHash(const Measured& m, size_t seed = 0)
{
    return qHashMulti(seed, m.font, m.digitCell, m.text, m.room);
}

template <class Value, class Measure>
Value measured(const Measured& key, const Measure& measure)
{
    thread_local RecentCache<Measured, Value> known(1024);
    return known.obtain(key, measure);
}

struct Metrics {
    double ascent;
    double descent;
    double height;
};

Metrics metricsOf(const QFont& font)
{
    thread_local RecentCache<QFont, Metrics> known(64);
    return known.obtain(font, [&font] {
        const QFontMetricsF metrics(font);
        return Metrics {metrics.ascent(), metrics.descent(), metrics.height()};
    });
}

// Where a line w wide starts in box, aligned across by flags.
double lineLeft(const QRectF& box, int flags, double w)
{
    return flags & Qt::AlignRight ? box.right() - w : flags & Qt::AlignHCenter ? box.center().x() - w / 2 : box.left();
}
} // namespace

QString family(Design design, double size)
{
    switch (design) {
    case Design::standard: return size >= 20 ? QStringLiteral("Inter Display") : standardFace;
    case Design::rounded: return QStringLiteral("Comfortaa");
    case Design::serif: return QStringLiteral("DejaVu Serif");
    case Design::monospaced: return QStringLiteral("JetBrains Mono");
    case Design::handwriting: return QStringLiteral("Yanone Kaffeesatz");
    }
    return {};
}

Font::Font(const QFont& font, double scale)
    : m_font(font)
    , m_scale(scale)
{
}

Font Font::withTabularDigits() const
{
    Font tabular = *this;
    const QFontMetricsF metrics(m_font);
    for (char16_t d = u'0'; d <= u'9'; ++d)
        tabular.m_digitCell = std::max(tabular.m_digitCell, metrics.horizontalAdvance(QChar(d)));
    return tabular;
}

template <typename Place> double Font::lay(const QString& text, double x, Place place) const
{
    const QFontMetricsF metrics(m_font);
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool digit = i < text.size() && isDigit(text[i]);
        if (i < text.size() && !digit)
            continue;
        if (i > from) {
            const QString run = text.mid(from, i - from);
            const double w = metrics.horizontalAdvance(run);
            place(run, x, w, false);
            x += w;
        }
        if (digit) {
            place(QString(text[i]), x, m_digitCell, true);
            x += m_digitCell;
        }
        from = i + 1;
    }
    return x;
}

double Font::width(const QString& text) const
{
    return measured<double>({m_font, m_digitCell, text, 0}, [&] {
               return m_digitCell > 0 ? lay(text, 0, nothing) : QFontMetricsF(m_font).horizontalAdvance(text);
           })
        * m_scale;
}

double Font::ascent() const
{
    return metricsOf(m_font).ascent * m_scale;
}

double Font::descent() const
{
    return metricsOf(m_font).descent * m_scale;
}

double Font::height() const
{
    return metricsOf(m_font).height * m_scale;
}

// Cut as Qt cuts, at a letter boundary before an ellipsis, but measured by the digit cells.
QString Font::elided(const QString& text, double width) const
{
    const double room = width / m_scale;
    return measured<QString>({m_font, m_digitCell, text, room}, [&] { return elidedIn(text, room); });
}

QString Font::elidedIn(const QString& text, double room) const
{
    if (m_digitCell <= 0)
        return QFontMetricsF(m_font).elidedText(text, Qt::ElideRight, room);
    if (lay(text, 0, nothing) <= room)
        return text;
    const QString ellipsis(QChar(0x2026));
    if (lay(ellipsis, 0, nothing) > room)
        return {};
    qsizetype kept = 0;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = letters.toNextBoundary(); end > 0 && end < text.size(); end = letters.toNextBoundary()) {
        if (lay(text.left(end) + ellipsis, 0, nothing) > room)
            break;
        kept = end;
    }
    return text.left(kept) + ellipsis;
}

// A tabular text is one line laid out by lay(): as wide as its runs and cells, placed across as
// draw() places it, and down as Qt places a single line.
QRectF Font::bounds(const QRectF& box, int flags, const QString& text) const
{
    const QRectF b = unscaled(box, m_scale);
    const QFontMetricsF metrics(m_font);
    QRectF r;
    if (m_digitCell > 0) {
        const double w = lay(text, 0, nothing);
        const QRectF line = metrics.boundingRect(b, (flags & Qt::AlignVertical_Mask) | Qt::TextSingleLine, text);
        r = QRectF(lineLeft(b, flags, w), line.top(), w, line.height());
    } else {
        r = metrics.boundingRect(b, flags, text);
    }
    return {r.topLeft() * m_scale, r.size() * m_scale};
}

void Font::draw(QPainter& painter, const QRectF& box, int flags, const QString& text) const
{
    painter.save();
    painter.setFont(m_font);
    painter.scale(m_scale, m_scale);
    const QRectF b = unscaled(box, m_scale);
    if (m_digitCell > 0) {
        const double x = lineLeft(b, flags, lay(text, 0, nothing));
        const int line = (flags & Qt::AlignVertical_Mask) | Qt::TextSingleLine | Qt::TextDontClip;
        lay(text, x, [&](const QString& piece, double at, double pw, bool digit) {
            painter.drawText(QRectF(at, b.top(), pw, b.height()), line | (digit ? Qt::AlignHCenter : Qt::AlignLeft), piece);
        });
    } else {
        painter.drawText(b, flags, text);
    }
    painter.restore();
}

void Font::draw(QPainter& painter, const QPointF& baseline, const QString& text) const
{
    painter.save();
    painter.setFont(m_font);
    painter.scale(m_scale, m_scale);
    const QPointF at = baseline / m_scale;
    if (m_digitCell > 0) {
        const QFontMetricsF metrics(m_font);
        lay(text, at.x(), [&](const QString& piece, double x, double pw, bool digit) {
            const double inset = digit ? (pw - metrics.horizontalAdvance(piece)) / 2 : 0;
            painter.drawText(QPointF(x + inset, at.y()), piece);
        });
    } else {
        painter.drawText(at, text);
    }
    painter.restore();
}

Font font(double size, QFont::Weight weight, Design design, bool italic, double tracking)
{
    const bool whole = size == std::round(size);
    const int pixels = std::max(1, int(std::lround(whole ? size : size * fineSteps)));
    const double scale = whole ? 1 : size / pixels;
    const QString face = family(design, size);
    QFont f(face);
    f.setFamilies({face, standardFace, fallbackFace});
    f.setPixelSize(pixels);
    f.setWeight(QFont::Weight(nearest(face, weight)));
    f.setItalic(italic);
    if (tracking != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, tracking / scale);
    return Font(f, scale);
}
} // namespace FontTable
