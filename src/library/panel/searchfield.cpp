/*
 * Wraps a real line edit in a proxy item and paints the frame and magnifying glass around it.
 * Typed text goes to the library model, and the model's queryChanged signal leads to
 * syncFromModel(), which updates the editor, its geometry and the clear button. The model's query
 * is thus the text that counts, also for submitting and for the static drawing. Focus changes are
 * caught by an event filter, since they happen in the editor and not in this item.
 */
#include "drawer/controls/fonttable.h"
#include "library/panel/searchfield.h"

#include "library/model/librarymodel.h"
#include "library/panel/panelbuttons.h"
#include "library/panel/panelstyle.h"
#include "shared/lang.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace {
constexpr double sidePadding = 10;
constexpr double spacing = 8;
constexpr double radius = 9;
constexpr double glyphSize = 13;
constexpr double clearSide = 20;

FontTable::Font fieldFont() { return FontTable::font(13); }

double glyphWidth()
{
    // Measured from the glyph's outline; textRect() and paint() both use it, so the text starts
    // clear of the drawn symbol.
    return Glyphs::path(QStringLiteral("magnifyingglass"), glyphSize).boundingRect().width();
}

GlyphLabel clearGlyph()
{
    GlyphLabel label;
    label.symbol = QStringLiteral("xmark.circle.fill");
    label.symbolSize = glyphSize;
    label.color = PanelStyle::white(0.45);
    return label;
}
} // namespace

SearchField::SearchField(LibraryModel& lib, double width, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_lib(lib)
    , m_width(width)
    , m_editor(new QLineEdit)
    , m_proxy(new QGraphicsProxyWidget(this))
    , m_clear(new LabelButton(clearGlyph(), QSizeF(clearSide, clearSide), this))
{
    m_editor->setFrame(false);
    // The editor must not fill its own background, or it would cover the rounded one from paint().
    // The transparent Base and Window colours below serve the same end.
    m_editor->setAttribute(Qt::WA_TranslucentBackground);
    m_editor->setFont(fieldFont().loaded()); // a whole size: the editor draws it unscaled
    m_editor->setPlaceholderText(L(QStringLiteral("Песня или исполнитель"), QStringLiteral("Song or artist")));
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::PlaceholderText, PanelStyle::white(0.35));
    palette.setColor(QPalette::Highlight, PanelStyle::white(0.3));
    m_editor->setPalette(palette);
    m_editor->installEventFilter(this);
    // The proxy takes ownership of the editor, which was created without a parent because a proxy
    // embeds top-level widgets.
    m_proxy->setWidget(m_editor);

    // textEdited is not emitted for setText(), so the update in syncFromModel() does not come back
    // here as if the user had typed it.
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) { m_lib.setQuery(text); });
    connect(m_editor, &QLineEdit::returnPressed, this, [this] { m_lib.onSearch(m_lib.query()); });
    connect(&m_lib, &LibraryModel::queryChanged, this, &SearchField::syncFromModel);
    m_clear->action = [this] {
        m_lib.setQuery(QString());
        m_lib.setResults({});
    };
    // Picks up a query the model already holds and sets the first geometry.
    syncFromModel();
}

QRectF SearchField::boundingRect() const
{
    return {0, 0, m_width, height};
}

QRectF SearchField::textRect() const
{
    const double left = sidePadding + glyphWidth() + spacing;
    // The clear button takes room only while there is a query: at width 300 the text ends at 290
    // when empty and at 290 - 28 = 262 otherwise.
    const double right = m_width - sidePadding - (m_lib.query().isEmpty() ? 0 : clearSide + spacing);
    return {left, 0, std::max(0.0, right - left), height};
}

void SearchField::syncFromModel()
{
    // setText() moves the cursor to the end, so without this check typing in the middle of the
    // text could make it jump.
    if (m_editor->text() != m_lib.query())
        m_editor->setText(m_lib.query());
    const QRectF text = textRect();
    const double editorHeight = m_editor->sizeHint().height();
    // The editor keeps its preferred height and is centred in the field: a hint of 20 puts it at
    // (32 - 20) / 2 = 6.
    m_proxy->setGeometry(QRectF(text.x(), (height - editorHeight) / 2, text.width(), editorHeight));
    m_clear->setVisible(!m_lib.query().isEmpty());
    m_clear->setPos(m_width - sidePadding - clearSide, (height - clearSide) / 2);
    update();
}

void SearchField::setStaticText(bool staticText)
{
    m_static = staticText;
    m_proxy->setVisible(!staticText);
    update();
}

void SearchField::focusSoon()
{
    // Visibility and static mode are checked when the timer fires, not when it is set, so a field
    // hidden in between takes no focus. With this as context the call is dropped if the field is
    // destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !m_static)
            m_editor->setFocus();
    });
}

void SearchField::releaseFocus()
{
    m_editor->clearFocus();
}

bool SearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        update();
    }
    // The event is only observed; passing it on lets the editor handle its focus as usual.
    return QGraphicsObject::eventFilter(watched, event);
}

void SearchField::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = boundingRect();
    painter->setPen(Qt::NoPen);
    painter->setBrush(PanelStyle::black(0.32));
    painter->drawRoundedRect(r, radius, radius);
    painter->setPen(QPen(PanelStyle::white(m_focused ? 0.35 : 0.1), 1));
    painter->setBrush(Qt::NoBrush);
    // A pen one unit wide straddles its path, so the path is moved in by half a unit to keep the
    // stroke inside boundingRect(). The radius shrinks to 8.5 to match.
    painter->drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    Glyphs::draw(*painter, QStringLiteral("magnifyingglass"), glyphSize, Glyphs::Weight::regular, PanelStyle::white(0.5),
                 QPointF(sidePadding + glyphWidth() / 2, height / 2));
    // The proxy is hidden in this mode, so the query is painted in the same textRect(). An empty
    // query shows no placeholder.
    if (m_static) {
        const QRectF text = textRect();
        painter->setPen(Qt::white);
        fieldFont().draw(*painter, text, Qt::AlignLeft | Qt::AlignVCenter, fieldFont().elided(m_lib.query(), text.width()));
    }
}
