/*
 * Provides two controls for a disc player: a roller that turns vertical drags into volume, and a
 * glowing display with clock, title, level bars and progress. The roller reports a wanted value
 * through onChange and moves its knurls only once setValue() brings a value back. The display
 * listens to the model, sums up what it shows in a string and asks for a repaint when that string
 * changes. Painting then reuses two nested caches: the lit row, and within it the clock digits
 * with their halo.
 */
#include "skins/discparts.h"

#include "drawer/controls/fonttable.h"
#include "drawer/controls/glyphs.h"
#include "drawer/controls/marquee.h"
#include "shared/lang.h"
#include "player/playermodel.h"
#include "skins/colours.h"
#include "skins/primitives.h"
#include "skins/shownpart.h"
#include "skins/skinmaths.h"
#include "skins/softshadow.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Colours;

namespace {
QColor glowAt(double a)
{
    QColor c = DiscLCD::glow();
    c.setAlphaF(float(a));
    return c;
}

// The display's layout: 10 points in from each side, rows 2 apart, centred vertically.
constexpr double side = 10;
constexpr double rowH = 22;
constexpr double titleH = 9;
constexpr double lineH = 1.5;
constexpr double gap = 2;
// Half of what the rows leave free: they take 22 + 2 + 9 + 2 + 1.5 = 36.5 of the height.
constexpr double contentTop = (DiscLCD::height - (rowH + gap + titleH + gap + lineH)) / 2;
constexpr double barW = 2;
constexpr double barGap = 1.5;
constexpr double metreW = 5 * barW + 4 * barGap;

FontTable::Font clockFont() { return FontTable::font(19, QFont::Medium, FontTable::Design::monospaced); }
FontTable::Font tinyFont(QFont::Weight weight) { return FontTable::font(6, weight); }

// The glass over the display; it takes no clicks.
class Glass final : public QGraphicsItem {
public:
    explicit Glass(QGraphicsItem* parent)
        : QGraphicsItem(parent)
    {
        setAcceptedMouseButtons(Qt::NoButton);
    }
    QRectF boundingRect() const override { return {0, 0, DiscLCD::width, DiscLCD::height}; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        // The light fades slowly to 0.03 at 48% and is gone by 50%, which leaves a sharp edge
        // across the middle; below it the glass adds nothing.
        p->setBrush(vertical(boundingRect(), {{0, white(0.14)}, {0.48, white(0.03)}, {0.5, Qt::transparent}}));
        p->drawRoundedRect(boundingRect(), 9, 9);
    }
};
} // namespace

// VolumeDial

VolumeDial::VolumeDial(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    // Presses of other buttons pass to whatever lies beneath.
    setAcceptedMouseButtons(Qt::LeftButton);
    setToolTip(L("Громкость — тяните вверх-вниз", "Volume — drag up or down"));
}

// Stores the value as given, without limiting it; the range 0 to 100 is kept by the drag code
// alone.
void VolumeDial::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

// Runs from -2 up to just under 2 for values from zero up: 0 gives -2, 5 gives 0 and 9 gives 1.6.
// Ten units move the knurls 4 points, nearly their 4.2 spacing, so the jump back at each multiple
// of ten hardly shows.
double VolumeDial::knurlShift() const
{
    return std::fmod(m_value, 10) * 0.4 - 2;
}

QRectF VolumeDial::boundingRect() const
{
    return {0, 0, width, height};
}

// Half the roller lies behind the body: it is turned only where it sticks out.
QPainterPath VolumeDial::shape() const
{
    // Only hit testing is narrowed by this; painting still covers the whole bounding rectangle.
    QPainterPath p;
    p.addRect(boundingRect());
    return shownPart(*this, p);
}

void VolumeDial::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPainter& p = *painter;
    const QRectF r = boundingRect();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(horizontal(r, even({grey(0.1), grey(0.4), grey(0.1)})));
    p.drawRoundedRect(r, 5, 5);
    // Twelve knurls 4.2 apart, centred, padded by 4 and cut at that frame.
    constexpr int knurls = 12;
    constexpr double knurlH = 1.2;
    constexpr double knurlGap = 3;
    // 12 × 1.2 + 11 × 3 = 47.4 points, so the clip frame below is 55.4 high.
    const double stackH = knurls * knurlH + (knurls - 1) * knurlGap;
    const double top = (height - stackH) / 2;
    p.save();
    p.setClipRect(QRectF(0, top - 4, width, stackH + 8), Qt::IntersectClip);
    // fmod of an infinite value is not a number and would spoil each knurl's position, so such
    // values draw the knurls unshifted.
    const double y0 = top + (std::isfinite(m_value) ? knurlShift() : 0);
    for (int i = 0; i < knurls; ++i)
        p.fillRect(QRectF(0, y0 + i * (knurlH + knurlGap), width, knurlH), black(0.45));
    p.restore();
}

// The base handler is not called: it would ignore the press, as this item is neither movable nor
// selectable, and no moves would follow.
void VolumeDial::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_tracker.press(event->pos());
}

void VolumeDial::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_tracker.move(event->pos()))
        return;
    // The start is taken once per drag. onChange may alter m_value on every move, and adding the
    // drag's translation to that would count the same distance again and again.
    if (!m_start)
        m_start = m_value;
    // Up is negative y, hence the negative factor: from 40, a drag 50 points up gives 40 + 30 =
    // 70. From 90 the same drag would give 120 and is held at 100.
    double v = *m_start + m_tracker.translation().y() * -0.6;
    v = std::max(v, 0.0);
    v = std::min(v, 100.0);
    // m_value is left alone here; the roller turns when the owner answers with setValue().
    onChange(v);
}

void VolumeDial::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_tracker.release(event->pos());
    m_start.reset();
}

// Qt also takes the mouse away without a release, for example when the item is hidden mid-drag.
// Dropping the start here keeps the next drag from beginning at an old value.
bool VolumeDial::sceneEvent(QEvent* event)
{
    if (event->type() == QEvent::UngrabMouse) {
        m_tracker.cancel();
        m_start.reset();
    }
    return QGraphicsObject::sceneEvent(event);
}

// DiscLCD

const QColor& DiscLCD::glow()
{
    static const QColor colour = srgb(0.62, 0.95, 1.0);
    return colour;
}

// Bars light at 10, 30, 50, 70 and 90, the middle of each fifth: 9 lights none, 55 lights three
// and 100 all five. A volume that is not a number lights none.
int DiscLCD::litBars(double volume)
{
    int lit = 0;
    for (int n = 0; n < 5; ++n)
        if (volume >= 20 * n + 10)
            ++lit;
    return lit;
}

DiscLCD::DiscLCD(PlayerModel& model, bool running, QGraphicsItem* parent)
    : TapItem(parent)
    , m_model(model)
    , m_running(running)
{
    onTap = [&model] { model.onToggleList(); };
    m_title = new Marquee({}, FontTable::font(7.5, QFont::DemiBold, FontTable::Design::monospaced), glowAt(0.85),
                          titleH, false, this);
    m_title->setWidth(width - 2 * side);
    m_title->setPos(side, contentTop + rowH + gap);
    auto* glass = new Glass(this);
    // Keeps the glass above the title whatever order the children are made in.
    glass->setZValue(1);
    for (auto signal : {&PlayerModel::trackChanged, &PlayerModel::scrubTimeChanged, &PlayerModel::noticeChanged,
                        &PlayerModel::pageReadyChanged, &PlayerModel::sourceChanged})
        connect(&m_model, signal, this, &DiscLCD::refresh);
    refresh();
}

void DiscLCD::setRunning(bool running)
{
    m_running = running;
    refresh();
}

void DiscLCD::refresh()
{
    m_title->setText(m_model.display().title.toUpper());
    m_title->setRunning(m_running && !m_model.staticRender);
    // The display repaints when what it shows changes, not on every poll.
    const Track& t = m_model.track();
    // Without a positive duration the progress is 0, which also avoids a division by zero; a time
    // past the end counts as full.
    const double frac = t.duration > 0 ? std::clamp(m_model.shownTime() / t.duration, 0.0, 1.0) : 0;
    // Progress is counted in steps of 1 / (4 × width) of the track, so smaller movements ask for
    // no repaint. The title is left out because it is a child item with its own text.
    const QString shown = QStringLiteral("%1 %2 %3 %4")
                              .arg(status(), twoDigits(m_model.shownTime()))
                              .arg(litBars(t.volume))
                              .arg(std::round(frac * width * 4));
    if (shown != m_shown) {
        m_shown = shown;
        update();
    }
}

QString DiscLCD::status() const
{
    if (m_model.scrubTime())
        return QStringLiteral("backward.forward");
    return m_model.track().playing ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
}

QRectF DiscLCD::boundingRect() const
{
    return {0, 0, width, height};
}

// Returns the digits with their halo, redrawn only for a new text or scale. The reference points
// at the member picture, so a later call can change what it shows.
const QImage& DiscLCD::clockGlow(const QString& text, double scale)
{
    if (m_glow.isNull() || m_glowText != text || m_glowScale != scale) {
        const FontTable::Font font = clockFont();
        // Measured from a fixed text, so the picture keeps its size as the digits change.
        const QSizeF size(font.width(QStringLiteral("88:88")) + 2, rowH);
        QImage picture((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        p.setPen(glow());
        font.draw(p, QRectF(QPointF(), size), Qt::AlignCenter, text);
        // The painter has to finish before the image is handed on.
        p.end();
        m_glow = SoftShadow::withShadows(picture, scale, {{glowAt(0.6), 3, QPointF()}}, &m_glowOrigin);
        m_glowText = text;
        m_glowScale = scale;
    }
    return m_glow;
}

// The well and the lit row change with what the row shows: the title's frames and the progress
// line repaint over one copy of them.
void DiscLCD::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPainter& p = *painter;
    const Track& t = m_model.track();
    const QString time = twoDigits(m_model.shownTime());
    // The key names each changing value drawLit() uses; anything new drawn there has to join it.
    m_lit.paint(p, boundingRect(), LayerCache::key(status(), time, litBars(t.volume)),
                [this, &time](QPainter& q) { drawLit(q, time); });

    const double frac = t.duration > 0 ? std::clamp(m_model.shownTime() / t.duration, 0.0, 1.0) : 0;
    const QRectF line(side, contentTop + rowH + gap + titleH + gap, width - 2 * side, lineH);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(glowAt(0.15));
    p.drawRoundedRect(line, lineH / 2, lineH / 2);
    p.setBrush(glowAt(0.8));
    // At least 2 points wide, so a track at its start still shows a dot. A quarter of the way
    // through, the lit part covers a quarter of the line.
    p.drawRoundedRect(QRectF(line.topLeft(), QSizeF(std::max(2.0, frac * line.width()), lineH)), lineH / 2, lineH / 2);
}

// The well, then the top row, centred: state column, clock, metre.
void DiscLCD::drawLit(QPainter& p, const QString& time)
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    Recess {SkinShape::rounded(9), srgb(0.02, 0.05, 0.06)}.paint(p, boundingRect());

    const FontTable::Font clock = clockFont();
    // The clock's column has a fixed width, so its neighbours stay put while the time runs.
    const double clockW = clock.width(QStringLiteral("88:88")) + 2;
    const FontTable::Font cd = tinyFont(QFont::ExtraBold);
    const double columnW = cd.width(QStringLiteral("CD"));
    const double rowW = columnW + 6 + clockW + 6 + metreW;
    double x = (width - rowW) / 2;
    const double y = contentTop;
    Glyphs::draw(p, status(), 6, Glyphs::Weight::regular, glowAt(0.8), QPointF(x + 3, y + rowH / 2 - 4));
    p.setPen(glowAt(0.8));
    cd.draw(p, QRectF(x, y + rowH / 2, columnW + 2, 8), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CD"));
    x += columnW + 6;

    const QRectF clockRect(x, y, clockW, rowH);
    p.setPen(glowAt(0.07));
    // All segments, faintly, as the unlit part of the display; the lit digits go over them in the
    // same font and rectangle.
    clock.draw(p, clockRect, Qt::AlignCenter, QStringLiteral("88:88"));
    const double scale = SoftShadow::deviceScale(p);
    const QImage& lit = clockGlow(time, scale);
    // The picture is in device pixels and has a margin for the halo. Dividing by the scale brings
    // it back to points, and subtracting the origin puts the digits, not the margin, on the
    // clock's corner.
    p.drawImage(QRectF(clockRect.topLeft() - m_glowOrigin, QSizeF(lit.size()) / scale), lit);
    x += clockW + 6;

    const int bars = litBars(m_model.track().volume);
    for (int n = 0; n < 5; ++n) {
        // Heights run 3, 4.6, 6.2, 7.8 and 9.4. Taking h from a common base line lines up the
        // feet, and the tallest bar reaches 4.7 either side of the row's middle.
        const double h = 1.6 * n + 3;
        p.fillRect(QRectF(x + n * (barW + barGap), y + rowH / 2 + 4.7 - h, barW, h), glowAt(n < bars ? 0.85 : 0.12));
    }
}

