/*
 * Draws and drives small deck parts: a time counter, a draggable level wheel and a grille of
 * holes. The counter turns seconds into a list of cells, and one walk over them places both the
 * cached background and the digits on top. The wheel keeps its set value apart from an optional
 * drag value: pointer events pass through a tracker, and an accepted one sets the drag value and
 * reports it through onChange. A drag never writes the set value, so the owner has to answer with
 * setValue() for the level to stay.
 */
#include "skins/deckparts.h"

#include "drawer/controls/fonttable.h"
#include "skins/colours.h"
#include "skins/primitives.h"
#include "skins/skinmaths.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <algorithm>

using namespace Colours;

namespace {
constexpr double cellGap = 2;
constexpr double counterPad = 4;
constexpr double holeStep = 6;

FontTable::Font drumFont() { return FontTable::font(16, QFont::Bold, FontTable::Design::monospaced); }
FontTable::Font colonFont() { return FontTable::font(14, QFont::Bold, FontTable::Design::monospaced); }
double colonW() { return colonFont().width(QStringLiteral(":")); }
} // namespace

// TapeCounter

TapeCounter::TapeCounter(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Fills the cells before anything asks for the size, which would count minus one gap for an
    // empty list.
    setSeconds(0);
}

void TapeCounter::setSeconds(double seconds)
{
    QStringList cells;
    for (QChar c : twoDigits(seconds))
        cells << QString(c);
    if (cells == m_cells)
        return;
    m_cells = cells;
    update();
}

QSizeF TapeCounter::size() const
{
    double w = 0;
    for (const QString& cell : m_cells)
        w += cell == QLatin1String(":") ? colonW() : drumW;
    // Gaps lie only between cells: four drums and a colon give 64 + 8 + 8 = 80 plus the colon's
    // width.
    w += cellGap * (m_cells.size() - 1);
    return {w + 2 * counterPad, drumH + 2 * counterPad};
}

QRectF TapeCounter::boundingRect() const
{
    return {QPointF(0, 0), size()};
}

// The well, the drums and the colon stay while the digits turn: one picture for the counter's
// layout, and only the digits are drawn when the time moves.
void TapeCounter::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QString layout;
    // 12:34 and 56:07 both become 00:00, so a running time keeps the same key.
    for (const QString& cell : m_cells)
        layout += cell == QLatin1String(":") ? QLatin1Char(':') : QLatin1Char('0');
    m_drums.paint(*painter, boundingRect(), LayerCache::key(layout), [this](QPainter& p) { drawDrums(p); });
    QPainter& p = *painter;
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setPen(white(0.92));
    eachCell([&p](const QString& cell, const QRectF& box) {
        if (cell != QLatin1String(":"))
            drumFont().draw(p, box, Qt::AlignCenter, cell);
    });
}

void TapeCounter::drawDrums(QPainter& p) const
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    Recess {SkinShape::rounded(6), black(0.6)}.paint(p, boundingRect());
    eachCell([&p](const QString& cell, const QRectF& box) {
        if (cell == QLatin1String(":")) {
            p.setPen(white(0.6));
            colonFont().draw(p, box, Qt::AlignCenter, cell);
            return;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(vertical(box, even({grey(0.02), grey(0.26), grey(0.02)})));
        p.drawRoundedRect(box, 2, 2);
    });
}

// Steps by the same widths and gap that size() sums, so the last box ends counterPad short of the
// right edge; change the two together.
void TapeCounter::eachCell(const std::function<void(const QString&, const QRectF&)>& visit) const
{
    double x = counterPad;
    for (const QString& cell : m_cells) {
        const double w = cell == QLatin1String(":") ? colonW() : drumW;
        visit(cell, QRectF(x, counterPad, w, drumH));
        x += w + cellGap;
    }
}

// ThumbWheel

ThumbWheel::ThumbWheel(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

// Keeps the value as given, since shown() does the clamping. During a drag the new value stays
// hidden until m_drag is reset.
void ThumbWheel::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

double ThumbWheel::shown() const
{
    const double s = m_drag.value_or(m_value);
    return std::min(std::max(s, 0.0), 1.0);
}

double ThumbWheel::markerX() const
{
    // Level 0.5 gives 72.5 and level 1 gives 145, where the marker, 3 wide, ends 2 short of the
    // right edge; the lower bound keeps the same margin on the left.
    return std::max(2.0, (width - 5) * shown());
}

double ThumbWheel::ribShift() const
{
    return 5.5 * shown() - 5.5;
}

QRectF ThumbWheel::boundingRect() const
{
    return {0, 0, width, height};
}

QPainterPath ThumbWheel::shape() const
{
    return SkinShape::rounded(5).path(boundingRect());
}

void ThumbWheel::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPainter& p = *painter;
    const QRectF r = boundingRect();
    const SkinShape face = SkinShape::rounded(5);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.setClipPath(face.path(r), Qt::IntersectClip);
    p.fillRect(r, vertical(r, even({grey(0.06), grey(0.32), grey(0.06)})));
    // Thirty ribs 5.5 apart, centred, shifted by one pitch over the whole range.
    constexpr int ribs = 30;
    constexpr double ribW = 1.5;
    constexpr double ribGap = 4;
    const double rowW = ribs * ribW + (ribs - 1) * ribGap;
    // The row is 161 wide on a wheel of 150, so it starts between -11 and -5.5 and ends between
    // 150 and 155.5: ribs reach both edges at every level, and the clip cuts the overhang.
    const double x0 = (width - rowW) / 2 + ribShift();
    for (int i = 0; i < ribs; ++i)
        p.fillRect(QRectF(x0 + i * (ribW + ribGap), 3, ribW, height - 6), white(0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(srgb(1, 0.45, 0.2));
    p.drawRoundedRect(QRectF(markerX(), (height - 12) / 2, 3, 12), 2, 2);
    p.restore();
    face.strokeInside(p, r, 1, vertical(r, {{0, black(0.6)}, {1, white(0.25)}}));
}

void ThumbWheel::change(double x)
{
    // x may lie outside the wheel during a drag: 75 gives 0.5, -10 gives 0 and 200 gives 1.
    // Written as !(v > 0), the test turns a NaN into 0 too.
    double v = x / width;
    if (!(v > 0))
        v = 0;
    v = std::min(1.0, v);
    // Set before onChange runs, so a handler that asks shown() already gets the new level.
    m_drag = v;
    update();
    onChange(v);
}

void ThumbWheel::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_tracker.press(event->pos()))
        change(event->pos().x());
}

void ThumbWheel::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_tracker.move(event->pos()))
        change(event->pos().x());
}

void ThumbWheel::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_tracker.release(event->pos());
    m_drag.reset();
    update();
}

bool ThumbWheel::sceneEvent(QEvent* event)
{
    // The grab can go without a release, as when the item is hidden; a drag value left behind
    // would keep covering m_value.
    if (event->type() == QEvent::UngrabMouse) {
        m_tracker.cancel();
        m_drag.reset();
        update();
    }
    return QGraphicsObject::sceneEvent(event);
}

// Grille

void Grille::paint(QPainter& p, const QRectF& frame) const
{
    p.setPen(Qt::NoPen);
    // Only a hole's centre has to lie inside the frame: a width of 20 gives columns at 3, 9 and
    // 15, and a side of 3 or less gives no holes.
    for (double y = 3; y < frame.height(); y += holeStep)
        for (double x = 3; x < frame.width(); x += holeStep) {
            const QPointF at = frame.topLeft() + QPointF(x, y);
            p.setBrush(black(0.45));
            p.drawEllipse(QRectF(at.x() - 1.4, at.y() - 1.4, 2.8, 2.8));
            p.setBrush(color);
            // Covers from 0.6 above the centre to 1.6 below it, leaving a dark crescent at the top
            // of the hole.
            p.drawEllipse(QRectF(at.x() - 1.4, at.y() - 0.6, 2.8, 2.2));
        }
}
