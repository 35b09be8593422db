/*
 * Paints a disc that turns beneath a sheen that stays still, and passes mouse drags on through
 * onDragChange and onDragEnd. Each paint asks m_turning for a frame time, derives the angle from
 * m_spin and tries paintTurned, which composes a whole frame in device pixels. If the view does
 * not allow that, paintThroughPainter lets the painter do the turning. Both take the cover picture
 * from picture, which redraws when the cover or scale changes. Finished pictures stay in members
 * and in a cache shared by all discs.
 */
#include "skins/spinningdisc.h"

#include "platform/mediaclock.h"
#include "player/playermodel.h"
#include "skins/colours.h"
#include "skins/skinmaths.h"
#include "skins/softshadow.h"
#include "skins/turnimage.h"
#include "drawer/controls/guarded.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/recentcache.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QRadialGradient>

using namespace Colours;

namespace {
QImage canvas(double side, double scale)
{
    // At least one pixel, since a painter cannot open on an empty image; a side of 40.5 at scale 2
    // gives 81.
    const int px = std::max(1, int(std::ceil(side * scale)));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the drawing code works in points and not in pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// The disc's pictures, kept for the process: a disc made afresh (its skin shown again) finds them
// drawn. The key says all a picture depends on; a few suffice, as only the current cover's and
// size's pictures are shown again.
QImage kept(size_t key, const std::function<QImage()>& draw)
{
    using Pictures = RecentCache<size_t, QImage>;
    static Guarded<Pictures> pictures(6);
    QImage found = pictures.with([key](Pictures& p) {
        const QImage* image = p.find(key);
        // Copied out while the lock is held; a null image stands for a miss.
        return image ? *image : QImage();
    });
    if (found.isNull()) {
        found = draw(); // not under the lock: the main thread may be asking meanwhile
        pictures.with([&](Pictures& p) { p.insert(key, found); });
    }
    return found;
}

void circle(QPainter& p, const QPointF& c, double diameter, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(c, diameter / 2, diameter / 2);
}

// A circle's stroke that lies wholly inside it.
void ringInside(QPainter& p, const QPointF& c, double diameter, double width, const QColor& color)
{
    p.setPen(QPen(color, width));
    p.setBrush(Qt::NoBrush);
    // The pen straddles its path: diameter 30 with width 1 gives radius 14.5, so the outer edge
    // lies at 15.
    const double r = (diameter - width) / 2;
    p.drawEllipse(c, r, r);
}
} // namespace

SpinningDisc::SpinningDisc(PlayerModel& model, SpinState& spin, double size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_model(model)
    , m_spin(spin)
    , m_size(size)
    , m_turning(this)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // A repaint is enough, as picture notices the new cover by its cache key.
    connect(&m_model, &PlayerModel::artChanged, this, [this] { update(); });
}

void SpinningDisc::setSpinning(bool spinning)
{
    if (spinning != m_turning.turning())
        m_turning.setTurning(spinning);
}

void SpinningDisc::setRedraw(int redraw)
{
    m_redraw = redraw;
    update();
}

double SpinningDisc::angleAt(double now)
{
    // A standing disc reads no clock: a still render shows exactly the angle it was given.
    if (!m_turning.turning())
        return m_spin.angle;
    return m_spin.advance(now, rate);
}

QRectF SpinningDisc::boundingRect() const
{
    return {0, 0, m_size, m_size};
}

QPainterPath SpinningDisc::shape() const
{
    QPainterPath path;
    // Clicks in the corners outside the circle miss the disc.
    path.addEllipse(boundingRect());
    return path;
}

void SpinningDisc::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double scale = SoftShadow::deviceScale(*painter);
    // A clock that has been set takes the place of mediaClock. Without a frame time the disc is
    // painted at the angle it already has.
    const std::optional<double> now = m_turning.frameTime([this] { return clock ? clock() : mediaClock(); });
    const double angle = now ? angleAt(*now) : m_spin.angle;
    if (!paintTurned(*painter, angle, scale))
        paintThroughPainter(*painter, angle, scale);
}

bool SpinningDisc::paintTurned(QPainter& painter, double angle, double scale)
{
    const DevicePixels device(painter, boundingRect());
    if (!device.valid)
        return false;
    const QImage& turned = picture(scale);
    const QSize size = device.pixels.size();
    const QTransform toPixels = device.onPicture();
    // The sheen depends on the frame's size and transform but not on the angle, so it is drawn
    // once and reused while the disc turns.
    if (m_frameSheen.size() != size || !DevicePixels::same(device.local, m_frameTransform)) {
        const QTransform& l = device.local;
        // The letter in each key keeps frame sheens, cover pictures and plain sheens apart in the
        // one cache.
        m_frameSheen = kept(qHashMulti(0, 'f', m_size, size.width(), size.height(), l.m11(), l.m22(), l.dx(), l.dy()), [&] {
            QImage sheen(size, QImage::Format_ARGB32_Premultiplied);
            sheen.fill(Qt::transparent);
            QPainter p(&sheen);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(toPixels);
            drawSheen(p);
            return sheen;
        });
        m_frameTransform = device.local;
        // The old frame was composed with the old sheen, so it has to be made again even at the
        // same angle.
        m_frame = QImage();
    }
    // A repaint with the same angle and picture skips the turning and copies the finished frame.
    if (m_frame.isNull() || m_frameAngle != angle || m_frameKey != turned.cacheKey()) {
        if (m_frame.size() != size)
            m_frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // Picture pixels → item points, turned about the centre, → frame pixels.
        const QPointF c(m_size / 2, m_size / 2);
        // The steps apply in the order they are multiplied. On a disc of 100 points with a picture
        // at ratio 2, pixel 200,100 becomes point 100,50, then 50,0 from the centre, 0,50 after a
        // turn of 90 degrees, and 50,100 back on the item.
        QTransform turn = QTransform::fromScale(1 / turned.devicePixelRatio(), 1 / turned.devicePixelRatio());
        turn *= QTransform::fromTranslate(-c.x(), -c.y());
        turn *= QTransform().rotate(angle);
        turn *= QTransform::fromTranslate(c.x(), c.y());
        TurnImage::round(m_frame, turned, turn * toPixels, &m_frameSheen);
        m_frameAngle = angle;
        m_frameKey = turned.cacheKey();
    }
    device.copy(painter, m_frame, true);
    return true;
}

// Under a turned or sheared view the painter turns the picture and blends the sheen itself.
void SpinningDisc::paintThroughPainter(QPainter& painter, double angle, double scale)
{
    const QPointF c(m_size / 2, m_size / 2);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(c);
    painter.rotate(angle);
    painter.drawImage(QRectF(-c.x(), -c.y(), m_size, m_size), picture(scale));
    // Undoes the rotation before the sheen is drawn, so the light stands still while the disc
    // turns.
    painter.restore();
    painter.save();
    // Screen can only lighten, so the transparent parts of the sheen leave the disc as it is.
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    painter.drawImage(boundingRect(), sheen(scale));
    painter.restore();
}

const QImage& SpinningDisc::picture(double scale)
{
    // The cache key stands for the cover's pixels without comparing them.
    const qint64 key = m_model.art().cacheKey();
    if (m_picture.isNull() || m_picture.devicePixelRatio() != scale || m_pictureKey != key) {
        m_picture = kept(qHashMulti(0, 'p', key, m_size, scale), [&] {
            QImage picture = canvas(m_size, scale);
            QPainter p(&picture);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            drawPicture(p);
            return picture;
        });
        m_pictureKey = key;
    }
    return m_picture;
}

const QImage& SpinningDisc::sheen(double scale)
{
    if (m_sheen.isNull() || m_sheen.devicePixelRatio() != scale) {
        // No cover in the key: one sheen serves every cover at this size and scale.
        m_sheen = kept(qHashMulti(0, 's', m_size, scale), [&] {
            QImage sheen = canvas(m_size, scale);
            QPainter p(&sheen);
            p.setRenderHint(QPainter::Antialiasing);
            drawSheen(p);
            return sheen;
        });
    }
    return m_sheen;
}

void SpinningDisc::drawPicture(QPainter& p) const
{
    const double s = m_size;
    const QPointF c(s / 2, s / 2);
    // The first and last greys are equal, so the sweep closes without a visible seam.
    circle(p, c, s, angular(c, 0, even({grey(0.86), grey(0.6), grey(0.92), grey(0.68), grey(0.86)})));

    // The print, clipped to its circle.
    const double print = 0.95 * s;
    // A disc of 200 gets a print of 190, which leaves a bare rim of 5 all round.
    const QRectF printRect(c.x() - print / 2, c.y() - print / 2, print, print);
    p.save();
    QPainterPath clip;
    clip.addEllipse(printRect);
    p.setClipPath(clip);
    if (!m_model.art().isNull()) {
        // Scaled to fill the square.
        const QImage& art = m_model.art();
        // A cover of 300 by 200 on a print of 190 becomes 285 by 190; it is centred, and the clip
        // cuts at least 47.5 from each side.
        const QSizeF fill = QSizeF(art.size()).scaled(printRect.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(c.x() - fill.width() / 2, c.y() - fill.height() / 2, fill.width(), fill.height()), art);
    } else {
        p.fillRect(printRect, vertical(printRect, even({srgb(0.98, 0.5, 0.68), srgb(0.9, 0.36, 0.56)})));
    }
    // Ends the clip to the print; the label and hub are then painted over it from the largest
    // circle to the smallest.
    p.restore();

    QColor label = grey(0.82);
    label.setAlphaF(0.85f);
    circle(p, c, 0.3 * s, label);
    ringInside(p, c, 0.3 * s, 1, white(0.65));
    ringInside(p, c, 0.22 * s, 1, black(0.15));
    circle(p, c, 0.12 * s, grey(0.14));
    const double shine = 0.06 * s;
    const QRectF shineRect(c.x() - shine / 2, c.y() - shine / 2, shine, shine);
    // Centred on the top left corner of the hub's square, so the hub is lightest on that side.
    QRadialGradient hub(shineRect.topLeft(), shine);
    hub.setColorAt(0, grey(0.85));
    hub.setColorAt(1, grey(0.4));
    circle(p, c, shine, hub);
}

void SpinningDisc::drawSheen(QPainter& p) const
{
    const QPointF c(m_size / 2, m_size / 2);
    const auto named = [](double r, double g, double b, double a) {
        return QColor::fromRgbF(float(r), float(g), float(b), float(a));
    };
    // Starts and ends transparent, so this sweep has no seam either.
    circle(p, c, m_size,
           angular(c, 0,
                   even({Qt::transparent, named(0.2, 0.68, 0.9, 0.25), named(0.69, 0.32, 0.87, 0.2), Qt::transparent,
                         named(1, 0.8, 0, 0.18), named(1, 0.18, 0.33, 0.2), Qt::transparent})));
}

void SpinningDisc::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_drag.press(event->pos()))
        onDragChange(event->pos());
}

void SpinningDisc::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_drag.move(event->pos()))
        onDragChange(event->pos());
}

void SpinningDisc::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A release that ends in anything but a drag does not call onDragEnd.
    if (m_drag.release(event->pos()) == DragTracker::End::drag)
        onDragEnd();
}

// Losing the mouse mid-scratch still ends the scrub, so the track is not left paused.
bool SpinningDisc::sceneEvent(QEvent* event)
{
    if (event->type() == QEvent::UngrabMouse) {
        // An ungrab with no drag under way must not report an end, as Qt also sends this event
        // after an ordinary release.
        if (m_drag.dragging()) {
            m_drag.cancel();
            onDragEnd();
        }
    }
    return QGraphicsObject::sceneEvent(event);
}
