#include "drawer/card/keys.h"

#include "drawer/controls/glyphs.h"
#include "drawer/controls/shadow.h"
#include "drawer/controls/uifont.h"
#include "shared/lang.h"

#include <QFontMetricsF>
#include <QPainter>

PlayKey::PlayKey(QGraphicsItem* parent)
    : PressButton(QSizeF(side, side), parent)
{
}

void PlayKey::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    update();
}

void PlayKey::setGlow(const QColor& tint)
{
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
    return QRectF(0, 0, side, side).adjusted(-30, -30, 30, 40); // room for the glow
}

void PlayKey::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, side, side);
    Shadow::draw(*painter, circle, side / 2, m_glow, 16, QPointF(0, 6));
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawEllipse(circle);
    const QString symbol = m_playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
    const QPointF nudge(m_playing ? 0 : 2, 0); // the triangle looks centred a little to the right
    Glyphs::draw(*painter, symbol, 25, Glyphs::Weight::semibold, QColor::fromRgbF(0, 0, 0, 0.88),
                 circle.center() + nudge);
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

    const QFont font = uiFont(16, QFont::DemiBold);
    const QString text = L("Войти", "Sign In");
    constexpr double symbolSide = 17;
    constexpr double spacing = 8;
    const double textW = QFontMetricsF(font).horizontalAdvance(text);
    const double left = (size().width() - symbolSide - spacing - textW) / 2;
    const double middle = size().height() / 2;
    Glyphs::draw(*painter, QStringLiteral("person.crop.circle.fill"), symbolSide, Glyphs::Weight::regular, Qt::black,
                 QPointF(left + symbolSide / 2, middle));
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QRectF(left + symbolSide + spacing, 0, textW + 1, size().height()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
}
