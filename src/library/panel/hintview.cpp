/*
 * Lays out and paints a centred column of symbol, wrapped text and optional button. The symbol and
 * the text are painted here, while the button is a child item that only needs moving. No position
 * is stored: layout and paint each add up the same heights and gaps, so a change to the stacking
 * has to be made in both.
 */
#include "drawer/controls/fonttable.h"
#include "library/panel/hintview.h"

#include "library/panel/panelbuttons.h"
#include "library/panel/panelstyle.h"

#include <QPainter>

namespace {
constexpr double padding = 30;
constexpr double spacing = 12;
constexpr double iconSize = 30;
constexpr double buttonHeight = 32;
constexpr double buttonPadding = 22;

FontTable::Font textFont() { return FontTable::font(13); }

GlyphLabel caption(const QString& text)
{
    GlyphLabel label;
    label.text = text;
    label.font = FontTable::font(13, QFont::DemiBold);
    label.color = Qt::black;
    return label;
}

// Measured from the outline and not taken as iconSize, since the stack is spaced by what the
// symbol really covers.
double iconHeight(const QString& icon)
{
    return Glyphs::path(icon, iconSize, Glyphs::Weight::light).boundingRect().height();
}
} // namespace

HintView::HintView(const QSizeF& size, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_size(size)
    , m_button(new CapsuleButton(caption(QString()), buttonPadding, buttonHeight, this))
{
    m_button->setVisible(false);
}

CapsuleButton* HintView::button() const
{
    // The button object exists for the view's whole life, so visibility tells whether the hint has
    // one.
    return m_button->isVisible() ? m_button : nullptr;
}

void HintView::setHint(const QString& icon, const QString& text, const std::optional<QString>& button,
                       std::function<void()> action)
{
    // Replaced even when the hint is unchanged, because functions cannot be compared and the new
    // one may differ.
    m_button->action = std::move(action);
    // Every poll asks again with the same hint: lay it out only when it changed.
    if (icon == m_icon && text == m_text && button == m_buttonText)
        return;
    m_icon = icon;
    m_text = text;
    m_buttonText = button;
    // Set before layout, because contentTop counts the button's height only while it is visible.
    m_button->setVisible(button.has_value());
    m_button->setLabel(caption(button.value_or(QString())));
    layout();
}

void HintView::setSize(const QSizeF& size)
{
    // Has to come before the new size, since boundingRect depends on it and the scene must drop
    // the old bounds first.
    prepareGeometryChange();
    m_size = size;
    layout();
}

QRectF HintView::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

QRectF HintView::textRect() const
{
    const double width = std::max(0.0, m_size.width() - 2 * padding);
    // The tall rectangle lets wrapped lines grow downwards; only the resulting height is used.
    const QRectF bounds = textFont().bounds(QRectF(0, 0, width, 10000), Qt::AlignHCenter | Qt::TextWordWrap, m_text);
    return QRectF(padding, 0, width, bounds.height());
}

// The stack is centred in the area inside the padding.
double HintView::contentTop() const
{
    double total = iconHeight(m_icon) + spacing + textRect().height();
    if (m_button->isVisible())
        total += spacing + buttonHeight;
    // With a height of 200 and a stack of 100, the spare 40 is halved and the top lands at 30 + 20
    // = 50. A stack that is too tall starts at the padding and runs over at the bottom.
    return padding + std::max(0.0, (m_size.height() - 2 * padding - total) / 2);
}

void HintView::layout()
{
    const double buttonTop = contentTop() + iconHeight(m_icon) + spacing + textRect().height() + spacing;
    m_button->setPos((m_size.width() - m_button->size().width()) / 2, buttonTop);
    update();
}

void HintView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const double top = contentTop();
    const double icon = iconHeight(m_icon);
    Glyphs::draw(*painter, m_icon, iconSize, Glyphs::Weight::light, PanelStyle::white(0.4),
                 QPointF(m_size.width() / 2, top + icon / 2));
    painter->setPen(PanelStyle::white(0.6));
    textFont().draw(*painter, textRect().translated(0, top + icon + spacing), Qt::AlignHCenter | Qt::TextWordWrap, m_text);
}
