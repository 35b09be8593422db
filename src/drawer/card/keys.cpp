/*
 * Paints two pressable keys and gives each an outline that follows its rounded look. The play
 * key's setters store a change and ask for a repaint; its paint then picks one of two caches by
 * whether the symbol is in mid-swap. The sign-in key holds no state of its own here and lays out
 * its symbol and text afresh in each paint.
 */
#include "drawer/card/keys.h"

#include "drawer/controls/glyphs.h"
#include "drawer/controls/shadow.h"
#include "drawer/controls/fonttable.h"
#include "shared/lang.h"

#include <QPainter>

namespace {
QString playSymbol(bool playing) { return playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"); }
}

PlayKey::PlayKey(QGraphicsItem* parent)
    : PressButton(QSizeF(side, side), parent)
    // A swap changes nothing outside the disc: the glow around it is not repainted.
    , m_symbol(this, playSymbol(false), [this] { update(disc()); })
{
}

// A repeated state returns early, so the owner can pass the current one on every refresh without
// starting another swap.
void PlayKey::setPlaying(bool playing, bool animated)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    m_symbol.set(playSymbol(playing), animated);
    update();
}

void PlayKey::setGlow(const QColor& tint)
{
    // Brought to RGB first, so that the comparison below is between like colours whatever form the
    // tint came in. An opaque tint gives a glow of alpha 0.7.
    QColor glow = tint.toRgb();
    glow.setAlphaF(0.7 * glow.alphaF());
    if (glow == m_glow)
        return;
    m_glow = glow;
    update();
}

QPainterPath PlayKey::shape() const
{
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    return circle;
}

QRectF PlayKey::boundingRect() const
{
    // Deeper below than above because the glow is drawn 6 lower than the disc. A larger or lower
    // glow in paintBody() needs more room here, or it is cut off and leaves traces.
    return QRectF(0, 0, side, side).adjusted(-30, -30, 30, 40); // room for the glow
}

// One cached picture, which a press scales; a symbol swap draws only the symbols over the kept
// glow and disc.
void PlayKey::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_symbol.animating()) {
        m_body.paint(*painter, boundingRect(), LayerCache::key(m_glow.rgba()), [this](QPainter& p) { paintBody(p); });
        painter->setRenderHint(QPainter::Antialiasing);
        paintSymbol(*painter);
        return;
    }
    // With the symbol at rest, m_still holds the whole key and the swap's underlay is let go. Its
    // key includes the symbol, which m_body leaves out because the symbols are drawn over it.
    m_body.clear();
    m_still.paint(*painter, boundingRect(), LayerCache::key(m_glow.rgba(), m_symbol.symbol()), [this](QPainter& p) {
        paintBody(p);
        paintSymbol(p);
    });
}

void PlayKey::paintBody(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    Shadow::draw(painter, disc(), side / 2, m_glow, 16, QPointF(0, 6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(disc());
}

void PlayKey::paintSymbol(QPainter& painter) const
{
    // The triangle looks centred a little to the right.
    const auto nudge = [](const QString& symbol) { return QPointF(symbol == playSymbol(false) ? 2 : 0, 0); };
    m_symbol.draw(painter, 25, Glyphs::Weight::semibold, QColor::fromRgbF(0, 0, 0, 0.88), disc().center(), nudge);
}

SignInKey::SignInKey(double width, QGraphicsItem* parent)
    : PressButton(QSizeF(width, 50), parent)
{
}

QPainterPath SignInKey::shape() const
{
    QPainterPath capsule;
    capsule.addRoundedRect(boundingRect(), size().height() / 2, size().height() / 2);
    return capsule;
}

void SignInKey::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawPath(shape());

    const FontTable::Font font = FontTable::font(16, QFont::DemiBold);
    const QString text = L("Войти", "Sign In");
    constexpr double symbolSide = 17;
    constexpr double spacing = 8;
    const double textW = font.width(text);
    // Symbol, gap and text are centred as one group: at width 212 with text 60 wide, left is (212
    // - 17 - 8 - 60) / 2 = 63.5 and the text starts at 88.5.
    const double left = (size().width() - symbolSide - spacing - textW) / 2;
    const double middle = size().height() / 2;
    Glyphs::draw(*painter, QStringLiteral("person.crop.circle.fill"), symbolSide, Glyphs::Weight::regular, Qt::black,
                 QPointF(left + symbolSide / 2, middle));
    painter->setPen(Qt::black);
    font.draw(*painter, QRectF(left + symbolSide + spacing, 0, textW + 1, size().height()), Qt::AlignLeft | Qt::AlignVCenter,
              text);
}
