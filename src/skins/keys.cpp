/*
 * Draws and animates the skins' keys: a round one that the press style scales, a piano key that
 * slides down, and one that is scaled, lowered and darkened, with or without a well around it. A
 * press moves a spring or the item's scale, and paint() reads where that stands. Still states come
 * from cached pictures, while the round and well keys in motion go through PressedPicture, which
 * stretches one picture drawn at rest. A completed press ends in trigger(), which plays the sound
 * and then runs the action.
 */
#include "skins/keys.h"

#include "drawer/controls/inbands.h"
#include "skins/colours.h"
#include "skins/primitives.h"
#include "skins/shownpart.h"
#include "skins/skinsounds.h"
#include "skins/softshadow.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

using namespace Colours;

namespace KeyLabels {
// The label keeps copies of its arguments, since it runs at paint time, after this call has
// returned.
KeyLabel symbol(const QString& name, double size, Glyphs::Weight weight)
{
    return [name, size, weight](QPainter& p, const QRectF& box, const QColor& color) {
        Glyphs::draw(p, name, size, weight, color, box.center());
    };
}

KeyLabel symbols(const QStringList& names, double size, Glyphs::Weight weight, double spacing)
{
    return [names, size, weight, spacing](QPainter& p, const QRectF& box, const QColor& color) {
        QList<QRectF> bounds;
        double total = 0;
        for (const QString& name : names) {
            bounds.append(Glyphs::bounds(name, size, weight));
            total += bounds.last().width();
        }
        // Gaps lie between symbols only, and the floor of 0 keeps an empty list from counting a
        // negative gap. Widths of 10 and 6 with a spacing of 2 total 18: the row starts 9 left of
        // the centre and the second symbol 3 right of it.
        total += spacing * double(std::max<qsizetype>(names.size() - 1, 0));
        double x = box.center().x() - total / 2;
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Each outline is centred on (0, 0): place its own centre.
            Glyphs::draw(p, names[i], size, weight, color,
                         QPointF(x - bounds[i].left(), box.center().y()));
            x += bounds[i].width() + spacing;
        }
    };
}

KeyLabel text(const QString& text, const FontTable::Font& font)
{
    return [text, font](QPainter& p, const QRectF& box, const QColor& color) {
        p.save();
        p.setPen(color);
        font.draw(p, box, Qt::AlignCenter | Qt::TextSingleLine, text);
        p.restore();
    };
}
} // namespace KeyLabels

namespace {
// Room around a key for its shadow.
QRectF withShadowRoom(const QRectF& r, double blur, double dy)
{
    // A blur of 3 gives 5.5 on each side. The drop is added at the bottom alone, as the shadow
    // falls downwards: 8.5 there for a drop of 3.
    const double reach = 3 * blur / 2 + 1;
    return r.adjusted(-reach, -reach, reach, reach + dy);
}

QPainterPath circleIn(const QRectF& r)
{
    return SkinShape::circle().path(r);
}

// Scaling by s about centre, then moving down by drop.
QTransform scaledAbout(const QPointF& centre, double s, double drop = 0)
{
    // Qt applies these from right to left, so the drop is not scaled. About (20, 20) with s 0.9
    // and drop 1, the point (30, 20) lands on (29, 21).
    return QTransform::fromTranslate(centre.x(), centre.y() + drop).scale(s, s).translate(-centre.x(), -centre.y());
}
} // namespace

// The painter must already hold moved when this is called. Taking it out again gives the key's
// resting place, which stays the same from frame to frame, so one picture serves the whole
// movement and the painter's own transform does the stretching. The shift is worked into a second
// image, leaving the resting one as the source for the next value.
void PressedPicture::paint(QPainter& painter, const QRectF& rect, LayerCache::Key key, const Draw& draw,
                           const QTransform& moved, double shift)
{
    // Where the key rests on the device; undoing the press leaves rounding that must not count
    // as another scale.
    const DevicePixels device(DevicePixels::cleaned(moved.inverted() * painter.deviceTransform()), rect);
    // Without a usable device area there is nothing to cache against, so the key is drawn
    // directly, at full cost each time.
    if (!device.valid) {
        brightnessLayer(painter, rect, shift, draw);
        return;
    }
    const QTransform& local = device.local;
    const QRect& pixels = device.pixels;
    if (m_rest.isNull() || key != m_key || rect != m_rect || local != m_transform || m_rest.size() != pixels.size()) {
        m_rest = device.drawn([&painter, &draw](QPainter& p) {
            p.setRenderHints(painter.renderHints() | QPainter::Antialiasing);
            draw(p);
        });
        m_key = key;
        m_rect = rect;
        m_transform = local;
        // The shifted copy came from the old picture. Cleared, it is made again even if the shift
        // is the same as before.
        m_shifted = QImage();
        ++m_draws;
    }
    if (shift != 0 && (m_shifted.isNull() || shift != m_shift)) {
        shiftBrightness(m_rest, m_shifted, shift);
        m_shift = shift;
    }
    // The picture's pixels, back in item coordinates: at rest they would land 1:1 on the device's.
    const QRectF target = local.inverted().mapRect(QRectF(pixels));
    const QImage& shown = shift != 0 ? m_shifted : m_rest;
    painter.save();
    // In mid-press the image's pixels fall between the device's, and unsmoothed scaling would make
    // the edges jump.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawImageInBands(painter, target, shown);
    painter.restore();
}

RoundKey::RoundKey(const Finish& f, double size, KeyLabel label, QGraphicsItem* parent)
    : PressButton(QSizeF(size, size), parent)
    , m_f(f)
    , m_size(size)
    , m_label(std::move(label))
{
}

void RoundKey::setFinish(const Finish& f)
{
    if (cacheKey(f) == cacheKey(m_f))
        return;
    m_f = f;
    update();
}

void RoundKey::setLabel(KeyLabel label)
{
    m_label = std::move(label);
    // Two functions cannot be compared, so this count stands for the label in the cache key.
    // Without it the old label would stay in the cached pictures.
    ++m_labelVersion;
    update();
}

QPainterPath RoundKey::shape() const
{
    return circleIn(QRectF(0, 0, m_size, m_size));
}

QRectF RoundKey::boundingRect() const
{
    // These are the blur and the drop of the shadow in paintKey(); change them together, or the
    // shadow may reach outside the item.
    return withShadowRoom(QRectF(0, 0, m_size, m_size), 3, 3);
}

void RoundKey::trigger()
{
    SkinSounds::current().tick(true);
    action();
}

// At rest and held down the key with its label is one cached picture each; while the press style
// scales it, the picture at rest is scaled with it.
void RoundKey::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const LayerCache::Key key = LayerCache::key(cacheKey(m_f), m_size, m_labelVersion);
    const auto draw = [this](QPainter& p) { paintKey(p, 1); };
    if (scale() == 1) {
        m_still.paint(*painter, boundingRect(), key, draw);
    } else if (press().pressed() && scale() == PressStyle::pressedScale) {
        // This picture is drawn at the held scale itself, so it is not a stretched copy. A key
        // already let go counts as moving even at this scale, and a scale that is a hair off still
        // gets drawn by the last branch.
        m_held.paint(*painter, boundingRect(), key, [this](QPainter& p) { paintKey(p, scale()); });
    } else {
        // The painter holds the item's own scale.
        m_pressing.paint(*painter, boundingRect(), key, draw, scaledAbout(transformOriginPoint(), scale()), 0);
    }
}

void RoundKey::paintKey(QPainter& painter, double animatedScale) const
{
    const QRectF box(0, 0, m_size, m_size);
    const double size = m_size;
    const Finish f = m_f;
    // The name carries what the drawing depends on, the finish and the size; the label changes
    // separately and is drawn on top. The area reaches 3.5 below the cap: 2.5 for the dark disc
    // set lower, which shows as the key's edge, and 1 to spare.
    SoftShadow::picture(painter, QStringLiteral("round %1 %2").arg(cacheKey(f)).arg(size), box.adjusted(-1, -1, 1, 3.5),
                        {{black(0.35), 3, QPointF(0, 3)}},
                        [box, size, f](QPainter& p) {
                            p.setPen(Qt::NoPen);
                            p.setBrush(black(0.45));
                            p.drawEllipse(box.translated(0, 2.5));
                            const QPointF focus(0.36 * size, 0.24 * size);
                            QRadialGradient cap(focus, 0.78 * size, focus, 1);
                            cap.setColorAt(0, towardsWhite(f.hi, 0.3));
                            cap.setColorAt(0.5, f.hi);
                            cap.setColorAt(1, f.lo);
                            p.setBrush(cap);
                            p.drawEllipse(box);
                            SkinShape::circle().strokeInside(p, box, 1, vertical(box, even({white(0.6), white(0), black(0.35)})));
                        },
                        animatedScale);
    if (m_label) {
        painter.setRenderHint(QPainter::Antialiasing);
        // The dark copy goes first and 0.6 higher, so just its upper rim shows past the ink and
        // the label looks sunk.
        m_label(painter, box.translated(0, -0.6), black(0.35));
        m_label(painter, box, f.ink);
    }
}

// The spring starts where the latch puts it, so a key made latched is already down when first
// shown.
KeyStyle::KeyStyle(QGraphicsObject* item, bool latched)
    : m_latched(latched)
    , m_offset(item, latched ? sink : 0, Motion::spring(0.18, 0.55), [item](double) { item->update(); })
{
}

void KeyStyle::setLatched(bool latched)
{
    m_latched = latched;
    refresh();
}

void KeyStyle::setPressed(bool pressed)
{
    m_pressed = pressed;
    refresh();
}

void KeyStyle::refresh()
{
    // Latch and press share one target: pressing a latched key moves it no further, and letting it
    // go leaves it down.
    m_offset.set(m_latched || m_pressed ? sink : 0);
}

PianoKey::PianoKey(const QString& symbol, bool latched, bool wide, QGraphicsItem* parent)
    : PressButton(QSizeF(wide ? 66 : 52, height), parent)
    , m_symbol(symbol)
    , m_style(this, latched)
{
}

void PianoKey::setLatched(bool latched)
{
    m_style.setLatched(latched);
}

QRectF PianoKey::boundingRect() const
{
    return QRectF(QPointF(0, 0), size()).adjusted(0, 0, 0, KeyStyle::sink);
}

// The key is hit where it is drawn: a sinking key takes its hit area down with it, and where
// the body in front hides it, the body is hit.
QPainterPath PianoKey::shape() const
{
    QPainterPath p;
    p.addRect(QRectF(QPointF(0, m_style.offset()), size()));
    return shownPart(*this, p);
}

void PianoKey::showPressed(bool pressed)
{
    m_style.setPressed(pressed);
}

void PianoKey::trigger()
{
    SkinSounds::current().clunk();
    action();
}

void PianoKey::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double w = size().width();
    const QString symbol = m_symbol;
    painter->save();
    // The movement is in the painter and not in the picture, so the same picture serves each
    // position of the key.
    painter->translate(0, m_style.offset());
    SoftShadow::picture(*painter, QStringLiteral("piano %1 %2").arg(w).arg(symbol), QRectF(0, 0, w, height), {},
                        [w, symbol](QPainter& p) {
                            const QRectF top(0, 0, w, 30);
                            const SkinShape shape = SkinShape::rounded(5);
                            p.fillPath(shape.path(top), vertical(top, even({grey(0.36), grey(0.14)})));
                            shape.strokeInside(p, top, 1, vertical(top, even({white(0.45), white(0)})));
                            Glyphs::draw(p, symbol, 11, Glyphs::Weight::bold, white(0.85), top.center());
                            const QRectF front(0, 30, w, 14);
                            p.fillRect(front, vertical(front, even({grey(0.08), grey(0.03)})));
                        });
    painter->restore();
}

WellPress::WellPress(QGraphicsObject* item)
    : m_amount(item, 0, Motion::spring(0.18, 0.7), [item](double) { item->update(); })
{
}

void WellPress::setPressed(bool pressed)
{
    m_amount.set(pressed ? 1 : 0);
}

WellKey::WellKey(const Finish& f, double size, bool well, KeyLabel label, QGraphicsItem* parent)
    : PressButton(QSizeF(well ? size + wellMargin : size, well ? size + wellMargin : size), parent)
    , m_f(f)
    , m_size(size)
    , m_well(well)
    , m_label(std::move(label))
    , m_press(this)
{
}

// Brightness is the HSV value, the largest of red, green and blue: pure red counts as light, a
// grey of 128 (about 0.5) as dark. An invalid colour counts as dark, and drawCap() then takes
// black for it.
bool WellKey::lightInk(const QColor& ink)
{
    if (!ink.isValid())
        return false;
    return ink.toRgb().valueF() > 0.6;
}

void WellKey::setFinish(const Finish& f)
{
    if (cacheKey(f) == cacheKey(m_f))
        return;
    m_f = f;
    update();
}

void WellKey::setLabel(KeyLabel label)
{
    m_label = std::move(label);
    ++m_labelChanges;
    update();
}

double WellKey::side() const
{
    return m_well ? m_size + wellMargin : m_size;
}

QRectF WellKey::cap() const
{
    // Without a well side() equals m_size, so the inset is 0 and the cap fills the item.
    const double inset = (side() - m_size) / 2;
    return QRectF(inset, inset, m_size, m_size);
}

QPainterPath WellKey::shape() const
{
    // The cap alone takes the press; the ring of the well around it does not.
    return circleIn(cap());
}

QRectF WellKey::boundingRect() const
{
    // Sized for the wider of the two shadows in drawCap(), the one without a well.
    return withShadowRoom(QRectF(0, 0, side(), side()), 3, 2);
}

void WellKey::showPressed(bool pressed)
{
    m_press.setPressed(pressed);
}

void WellKey::trigger()
{
    SkinSounds::current().tick(true);
    action();
}

// At rest and held down the key is one copy each; while the press springs, the well stays and the
// cap drawn at rest is scaled, lowered and darkened.
void WellKey::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The key says nothing of the press, so the resting and the held picture need a layer each; in
    // a shared one, either could be shown for the other.
    const LayerCache::Key key = LayerCache::key(cacheKey(m_f), m_size, m_well, m_labelChanges);
    const auto drawn = [this](QPainter& p) { drawKey(p); };
    if (m_press.amount() == 0) {
        m_layer.paint(*painter, boundingRect(), key, drawn);
        return;
    }
    // setPressed() aims at 0 or 1 and nothing between, so a spring that has stopped away from 0
    // means the key is held.
    if (!m_press.moving()) {
        m_held.paint(*painter, boundingRect(), key, drawn);
        return;
    }
    // The well has a layer of its own here because it must stay put while the cap moves over it.
    if (m_well)
        m_cut.paint(*painter, boundingRect(), key, [this](QPainter& p) { drawCut(p); });
    const QTransform moved = scaledAbout(cap().center(), m_press.scale(), m_press.drop());
    painter->save();
    // The painter and PressedPicture must get the same transform, since the latter undoes it to
    // find the resting place. For the same reason the cap is drawn with a scale of 1.
    painter->setTransform(moved, true);
    m_pressing.paint(*painter, boundingRect(), key, [this](QPainter& p) { drawCap(p, 1); }, moved,
                     m_press.brightness());
    painter->restore();
}

void WellKey::drawCut(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    MachinedCut{SkinShape::circle()}.paint(painter, QRectF(0, 0, side(), side()));
}

void WellKey::drawKey(QPainter& painter) const
{
    if (m_well)
        drawCut(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.setTransform(scaledAbout(cap().center(), m_press.scale(), m_press.drop()), true);
    // Cap, shadow and label change brightness together as one layer. The well is painted before it
    // and keeps its own tone.
    brightnessLayer(painter, boundingRect(), m_press.brightness(), [this](QPainter& p) { drawCap(p, m_press.scale()); });
    painter.restore();
}

// The cap with its shadow and label: what the press scales, lowers and darkens.
void WellKey::drawCap(QPainter& painter, double animatedScale) const
{
    const QRectF box = cap();
    const double size = m_size;
    const QColor hi = opaque(m_f.hi);
    const QColor lo = opaque(m_f.lo);
    // A cap in a well gets a tight shadow that stays near its edge; one standing free gets a
    // wider, softer one.
    const SoftShadow::Drop drop = m_well ? SoftShadow::Drop{black(0.45), 1.2, QPointF(0, 1.2)}
                                         : SoftShadow::Drop{black(0.55), 3, QPointF(0, 2)};
    SoftShadow::picture(painter, QStringLiteral("well %1 %2").arg(cacheKey(m_f)).arg(size), box.adjusted(-1, -1, 1, 1),
                        {drop},
                        [box, size, hi, lo](QPainter& p) {
                            const QPainterPath circle = circleIn(box);
                            const QPointF focus = box.topLeft() + QPointF(0.4 * size, 0.28 * size);
                            // The light sits up and to the left of the middle. For a size of 50
                            // the centre is 20 across and 14 down with a radius of 40, so hi is
                            // reached 20 from there and lo at 40.
                            QRadialGradient fill(focus, 0.8 * size, focus, 0);
                            fill.setColorAt(0, towardsWhite(hi, 0.35));
                            fill.setColorAt(0.5, hi);
                            fill.setColorAt(1, lo);
                            p.fillPath(circle, fill);
                            // The spun texture blends over the cap itself, then lies at 0.9.
                            maskedLayer(p, box, circle, 0.9, [&](QPainter& q) {
                                q.fillPath(circle, fill);
                                MaterialLayer{BodyMaterial::spun}.paint(q, box);
                            });
                            SkinShape::circle().strokeInside(p, box, 1,
                                                             vertical(box, even({white(0.85), white(0.1), black(0.35)})));
                        },
                        animatedScale);
    if (m_label) {
        // Both cases look engraved: a light label has a dark rim above it, a dark one a pale rim
        // below. Light ink is replaced by a fixed white, while dark ink keeps its colour at 0.85
        // of its opacity, so 0.5 becomes 0.425.
        if (lightInk(m_f.ink)) {
            m_label(painter, box.translated(0, -0.7), black(0.45));
            m_label(painter, box, white(0.92));
        } else {
            m_label(painter, box.translated(0, 0.8), white(0.75));
            QColor ink = m_f.ink.isValid() ? m_f.ink : QColor(Qt::black);
            ink.setAlphaF(0.85f * ink.alphaF());
            m_label(painter, box, ink);
        }
    }
}
