/*
 * Lays out a small colour screen from child items over a picture that the player paints beneath
 * them. Changes in the model reach refresh(), which pushes text, times and scroll state into the
 * children and repaints the status row only when its content differs. Input goes the other way: a
 * tap on the cover or a seek calls the model, and the screen waits for the model's signals to show
 * the result. The bezel and backdrop take a separate path: the player calls paintStill() and uses
 * stillKey() to know when that picture is out of date.
 */
#include "skins/digitalscreen.h"

#include "drawer/controls/fonttable.h"
#include "drawer/controls/glyphs.h"
#include "drawer/controls/layercache.h"
#include "drawer/controls/marquee.h"
#include "drawer/controls/scrubber.h"
#include "player/playermodel.h"
#include "skins/arttile.h"
#include "skins/colours.h"
#include "skins/primitives.h"

#include <QPainter>
#include <cmath>

using namespace Colours;

namespace {
// The vertical budget of the glass: 20 + 9 + 112 + 9 + 18 + 15 + 5 + 30, the rest free below.
constexpr double glassW = 244;
constexpr double glassH = 234;
// The glass is centred in the screen: (262 - 244) / 2 = 9 from the left and (254 - 234) / 2 = 10
// from the top. Child positions add these offsets, while the tops below count from the glass's own
// edge.
const QRectF glass((DigitalScreen::width - glassW) / 2, (DigitalScreen::height - glassH) / 2, glassW, glassH);
constexpr double glassCorner = 5;
constexpr double inset = 12;
constexpr double contentW = glassW - 2 * inset;
constexpr double barH = 20;
constexpr double artTop = barH + 9;
constexpr double artSide = 112;
constexpr double titleTop = artTop + artSide + 9;
constexpr double titleH = 18;
constexpr double subtitleTop = titleTop + titleH;
constexpr double subtitleH = 15;
// The tops add up to 29 for the cover, 150 for the title, 168 for the subtitle and 188 for the
// seek bar.
constexpr double scrubberTop = subtitleTop + subtitleH + 5;

const QColor statusGreen = Colours::srgb(0.45, 0.95, 0.4);

QPainterPath glassShape()
{
    QPainterPath p;
    p.addRoundedRect(glass, glassCorner, glassCorner);
    return p;
}

// The row over the top of the glass: state, source, volume and battery.
class StatusBar final : public QGraphicsItem {
public:
    StatusBar(const DigitalScreen& screen, PlayerModel& m, QGraphicsItem* parent)
        : QGraphicsItem(parent)
        , m_screen(screen)
        , m_m(m)
    {
        setAcceptedMouseButtons(Qt::NoButton);
    }

    QRectF boundingRect() const override { return {0, 0, glassW, barH}; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // The key has to hold every changing value that paintRow() reads, or the row would keep
        // showing an old picture.
        const LayerCache::Key key = LayerCache::key(m_screen.statusSymbol(), m_m.source().shortName(),
                                                    DigitalScreen::shownVolume(m_m.track().volume));
        m_layer.paint(*painter, boundingRect(), key, [this](QPainter& p) { paintRow(&p); });
    }

private:
    void paintRow(QPainter* painter) const
    {
        constexpr double pad = 10;
        constexpr double spacing = 5;
        const double middle = barH / 2;
        const FontTable::Font row = FontTable::font(9, QFont::Bold);
        const QColor ink = white(0.85);
        painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

        double x = pad;
        const QString state = m_screen.statusSymbol();
        const double stateW = Glyphs::bounds(state, 9, Glyphs::Weight::bold).width();
        // Glyphs are placed by their centre, so half the width is added to keep the left edge at
        // x.
        Glyphs::draw(*painter, state, 9, Glyphs::Weight::bold, statusGreen, QPointF(x + stateW / 2, middle));
        x += stateW + spacing;
        const FontTable::Font source = FontTable::font(8, QFont::ExtraBold);
        painter->setPen(ink);
        source.draw(*painter, QRectF(x, 0, glassW, barH), Qt::AlignLeft | Qt::AlignVCenter, m_m.source().shortName());

        // From the trailing edge back: battery, volume, speaker.
        double right = glassW - pad;
        // The battery is a fixed picture with no level behind it, which is why the cache key
        // leaves it out.
        const double batteryW = Glyphs::bounds(QStringLiteral("battery.100"), 12).width();
        Glyphs::draw(*painter, QStringLiteral("battery.100"), 12, Glyphs::Weight::regular, ink,
                     QPointF(right - batteryW / 2, middle));
        right -= batteryW + spacing;
        const QString volume = QString::asprintf("%lld", DigitalScreen::shownVolume(m_m.track().volume));
        // Digits of equal width keep the speaker still while the volume changes, say from 41 to
        // 48; it moves only when the number of characters does.
        const FontTable::Font digits = row.withTabularDigits();
        const double volumeW = digits.width(volume);
        digits.draw(*painter, QRectF(right - volumeW, 0, volumeW + 1, barH), Qt::AlignLeft | Qt::AlignVCenter, volume);
        right -= volumeW + spacing;
        const double speakerW = Glyphs::bounds(QStringLiteral("speaker.wave.2.fill"), 9, Glyphs::Weight::bold).width();
        Glyphs::draw(*painter, QStringLiteral("speaker.wave.2.fill"), 9, Glyphs::Weight::bold, ink,
                     QPointF(right - speakerW / 2, middle));
    }

    const DigitalScreen& m_screen;
    PlayerModel& m_m;
    LayerCache m_layer{LayerCache::Copy::plain, "digital status row"};
};

// The light falling across the glass; it takes no clicks.
class Glare final : public QGraphicsItem {
public:
    explicit Glare(QGraphicsItem* parent) : QGraphicsItem(parent) { setAcceptedMouseButtons(Qt::NoButton); }
    QRectF boundingRect() const override { return glass; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // The key is constant because the gradient and its shape depend on nothing that changes.
        m_layer.paint(*painter, glass, 1, [](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(glassShape(), diagonal(glass, {{0, white(0.16)}, {0.45, white(0)}}));
        });
    }

private:
    LayerCache m_layer{LayerCache::Copy::plain, "digital glare"};
};
} // namespace

// The children are owned by the screen through their parent link, and the callbacks hold the model
// by reference, so the model must outlive the screen.
DigitalScreen::DigitalScreen(PlayerModel& m, bool running, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_m(m)
    , m_running(running)
{
    // The screen itself takes no presses, but its children still can.
    setAcceptedMouseButtons(Qt::NoButton);
    m_status = new StatusBar(*this, m, this);
    m_status->setPos(glass.topLeft());

    m_art = new ArtTile(m, artSide, 6, this);
    m_art->setPos(glass.left() + (glassW - artSide) / 2, glass.top() + artTop);
    m_art->onTap = [&m] { m.onToggleList(); };

    m_title = new Marquee({}, FontTable::font(14, QFont::DemiBold), Qt::white, titleH, false, this);
    m_title->setPos(glass.left() + inset, glass.top() + titleTop);
    m_title->setWidth(contentW);
    m_subtitle = new Marquee({}, FontTable::font(12), white(0.7), subtitleH, false, this);
    m_subtitle->setPos(glass.left() + inset, glass.top() + subtitleTop);
    m_subtitle->setWidth(contentW);

    m_scrubber = new Scrubber(contentW, this);
    m_scrubber->setPos(glass.left() + inset, glass.top() + scrubberTop);
    // Only a command is sent here; the bar's time is set from the model in refresh().
    m_scrubber->onSeek = [&m](double t) { m.send(Command::seek(t)); };

    // Made last, so that among siblings of equal z value it is drawn over the others.
    new Glare(this);

    // A new backdrop is not listened for here: the player redraws its still layer for that.
    for (auto signal : {&PlayerModel::trackChanged, &PlayerModel::scrubTimeChanged, &PlayerModel::pageReadyChanged,
                        &PlayerModel::noticeChanged, &PlayerModel::sourceChanged})
        connect(&m_m, signal, this, &DigitalScreen::refresh);
    setFlag(ItemHasNoContents);
    // Must follow the creation of the children, since it uses their pointers; it also fills the
    // text lines, which start empty.
    refresh();
}

void DigitalScreen::setRunning(bool running)
{
    m_running = running;
    refresh();
}

// A running scrub wins over the playing state, so the arrows show whether or not the track plays.
QString DigitalScreen::statusSymbol() const
{
    if (m_m.scrubTime())
        return QStringLiteral("backward.forward");
    return m_m.track().playing ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
}

long long DigitalScreen::shownVolume(double volume)
{
    // Towards zero, kept inside the 64-bit range so no value can stop the program.
    if (std::isnan(volume))
        return 0;
    // Just under the 64-bit limit of about 9.22e18, so the cast stays defined even for infinities.
    // Ordinary values simply lose their fraction: 57.9 gives 57 and -0.5 gives 0.
    constexpr double top = 9.2e18;
    return static_cast<long long>(std::clamp(volume, -top, top));
}

void DigitalScreen::refresh()
{
    const PlayerModel::Display display = m_m.display();
    // Both conditions are needed: a static render holds the lines still even while the card is
    // running.
    const bool scrolling = m_running && !m_m.staticRender;
    m_title->setText(display.title);
    m_title->setRunning(scrolling);
    m_subtitle->setText(display.subtitle);
    m_subtitle->setRunning(scrolling);
    m_scrubber->setTime(m_m.shownTime());
    m_scrubber->setDuration(m_m.track().duration);
    m_scrubber->setEnabled(m_m.canScrub());
    // The same three values as in the status row's cache key; a new value shown there has to be
    // added in both places. A volume going from 40.2 to 40.9 leaves this string as it was, so no
    // repaint is asked for.
    const QString status = statusSymbol() + QString::number(shownVolume(m_m.track().volume)) + m_m.source().shortName();
    if (status != m_statusShown) {
        m_statusShown = status;
        m_status->update();
    }
}

QRectF DigitalScreen::boundingRect() const
{
    return {0, 0, width, height};
}

void DigitalScreen::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
}

// Qt gives an image a new cache key when its pixels change, and a null image has key 0, so gaining
// or losing a backdrop also renews the still picture.
qint64 DigitalScreen::stillKey() const
{
    return m_m.backdrop().cacheKey();
}

// Expects a painter already moved to the screen's position. The bezel goes first, then the
// backdrop or a gradient cut to the glass.
void DigitalScreen::paintStill(QPainter& p) const
{
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    Recess{SkinShape::rounded(18), grey(0.03)}.paint(p, boundingRect());
    p.save();
    // Intersecting keeps any clip the caller has set, and the restore below brings it back.
    p.setClipPath(glassShape(), Qt::IntersectClip);
    const QImage& backdrop = m_m.backdrop();
    if (!backdrop.isNull()) {
        // Aspect fill aligned at the top; the overflow falls off the bottom.
        const double k = std::max(glassW / backdrop.width(), glassH / backdrop.height());
        // The larger ratio covers the glass both ways. A 600 × 300 picture gets k = max(0.41,
        // 0.78) = 0.78 and becomes 468 × 234, losing 112 on each side.
        const QSizeF shown(backdrop.width() * k, backdrop.height() * k);
        p.drawImage(QRectF(QPointF(glass.center().x() - shown.width() / 2, glass.top()), shown), backdrop);
        p.fillRect(glass, black(0.38));
    } else {
        p.fillRect(glass, vertical(glass, even({srgb(0.42, 0.30, 0.62), srgb(0.12, 0.10, 0.24)})));
    }
    // Drawn after either background, so the status row has its darker strip with or without a
    // backdrop.
    p.fillRect(QRectF(glass.topLeft(), QSizeF(glassW, barH)), black(0.35));
    p.restore();
}
