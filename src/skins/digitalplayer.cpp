#include "skins/digitalplayer.h"

#include "drawer/controls/fonttable.h"
#include "player/playermodel.h"
#include "skins/colours.h"
#include "skins/digitalpad.h"
#include "skins/digitalscreen.h"
#include "skins/primitives.h"
#include "skins/shownfinish.h"

#include <QPainter>

using namespace Colours;

namespace {
// The body sits 6 points in from each side and leaves 14 below it for the shadows. The stack on
// it: 15 + legend + 10 + screen 254 + 10 + pad 200, aligned at the top.
constexpr double bodyW = 300;
constexpr double bodyH = 516;
const QRectF body((DigitalPlayer::width - bodyW) / 2, 0, bodyW, bodyH);
constexpr double bodyCorner = 34;
constexpr double bodyDepth = 8;
constexpr double legendTop = 15;
constexpr double screenGap = 10;
constexpr double padGap = 10;

FontTable::Font brandFont()
{
    return FontTable::font(14, QFont::ExtraBold, FontTable::Design::rounded, false, 5);
}

double legendHeight()
{
    return brandFont().height();
}

double screenTop()
{
    return legendTop + legendHeight() + screenGap;
}

Body3D bodyOf(const Finish& f)
{
    return Body3D{SkinShape::rounded(bodyCorner), f, bodyDepth};
}

QColor inkAt(const Finish& f, double a)
{
    QColor c = f.ink;
    c.setAlphaF(float(c.alphaF() * a));
    return c;
}
} // namespace

DigitalPlayer::DigitalPlayer(PlayerModel& m, bool running, QGraphicsItem* parent)
    : CardItem(parent)
    , m_m(m)
    , m_finish(new ShownFinish(m, this))
{
    setAcceptedMouseButtons(Qt::NoButton);
    m_screen = new DigitalScreen(m, running, this);
    m_screen->setPos(body.center().x() - DigitalScreen::width / 2, screenTop());
    m_pad = new DigitalPad(m, *m_finish, this);
    m_pad->setPos(body.center().x() - DigitalPad::width / 2, screenTop() + DigitalScreen::height + padGap);
    connect(m_finish, &ShownFinish::changed, this, [this] { update(); });
    connect(&m_m, &PlayerModel::backdropChanged, this, [this] { update(); });
}

void DigitalPlayer::setRunning(bool running)
{
    m_screen->setRunning(running);
}

QRectF DigitalPlayer::boundingRect() const
{
    return Body3D::reach(body, bodyDepth);
}

// The body, the screen's bezel and glass and the wheel's well are still together: one layer, so a
// full repaint copies them once.
void DigitalPlayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    m_still.paint(*painter, boundingRect(), LayerCache::key(cacheKey(m_finish->finish()), m_screen->stillKey()),
                  [this](QPainter& p) { paintStill(p); });
}

void DigitalPlayer::paintStill(QPainter& p) const
{
    const Finish f = m_finish->finish();
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    bodyOf(f).paint(p, body);

    // The brand, engraved: a hard dark copy 0.7 points up under the ink.
    const QRectF brand(body.left(), legendTop, bodyW, legendHeight());
    const FontTable::Font legend = brandFont();
    // Tracking follows every letter, the last too: centre the letters themselves.
    const QRectF letters = brand.translated(2.5, 0);
    p.setPen(black(0.3));
    legend.draw(p, letters.translated(0, -0.7), Qt::AlignCenter, QStringLiteral("WRENFOLD"));
    p.setPen(inkAt(f, 0.92));
    legend.draw(p, letters, Qt::AlignCenter, QStringLiteral("WRENFOLD"));

    const FontTable::Font stereo = FontTable::font(13, QFont::Bold, FontTable::Design::serif, true);
    p.setPen(inkAt(f, 0.55));
    stereo.draw(p, body.adjusted(0, 0, -24, -16), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("≋ stereo"));

    p.save();
    p.translate(m_screen->pos());
    m_screen->paintStill(p);
    p.restore();
    p.save();
    p.translate(m_pad->pos());
    m_pad->paintStill(p);
    p.restore();
}
