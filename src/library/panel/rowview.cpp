/*
 * Draws one list row and lets it be handed another item at any time. setItem() takes the picture
 * from the thumbnail cache if it is there; otherwise the row paints without it until the cache's
 * loaded signal reaches thumbLoaded(). paint() goes through m_picture, which calls paintRow() to
 * draw background, thumbnail and text. The playing marker is a child item and not part of that
 * picture.
 */
#include "drawer/controls/fonttable.h"
#include "library/panel/rowview.h"

#include "drawer/controls/equalizerbars.h"
#include "library/panel/panelstyle.h"
#include "library/panel/thumbnailcache.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {
constexpr double padding = 6;
constexpr double spacing = 10;
constexpr double tileRadius = 6;
constexpr double rowRadius = 10;
constexpr double textSpacing = 2;
constexpr double barsScale = 0.8;

FontTable::Font titleFont(bool current) { return FontTable::font(13, current ? QFont::Bold : QFont::DemiBold); }
FontTable::Font subtitleFont() { return FontTable::font(11); }

// An address stands in the picture's place even before (or without) its image.
bool hasAddress(const QString& thumb)
{
    // Wider than ThumbnailCache::loadable(), which also wants https and a host. A valid http
    // address therefore leaves the bare tile, without a symbol.
    return !thumb.isEmpty() && QUrl(thumb, QUrl::StrictMode).isValid();
}
} // namespace

RowView::RowView(ThumbnailCache& thumbs, double width, QGraphicsItem* parent)
    : PlainButton(QSizeF(width, height), parent)
    , m_thumbs(thumbs)
    , m_bars(new EqualizerBars(false, this))
{
    setAcceptHoverEvents(true);
    m_bars->setScale(barsScale);
    m_bars->setVisible(false);
    // The signal reaches all rows on this cache, whatever address was loaded, so thumbLoaded() has
    // to filter.
    connect(&m_thumbs, &ThumbnailCache::loaded, this, &RowView::thumbLoaded);
}

void RowView::setItem(const LibItem& item, bool animated)
{
    // Hover belongs to the row shown, the picture to its address.
    const bool same = item == m_item;
    // A reused view may get a new row without a hover-leave event, and the old highlight would
    // then stick to the new row.
    if (item.id() != m_item.id())
        m_hover = false;
    // With an unchanged address the row keeps the image it holds, even if the cache has dropped it
    // since. image() may start a download and return a null image for now.
    if (item.thumb != m_item.thumb)
        m_thumb = ThumbnailCache::loadable(item.thumb) ? m_thumbs.image(item.thumb) : QImage();
    m_item = item;
    m_bars->setVisible(item.current);
    m_bars->setAnimated(item.current && animated);
    const QRectF bars = m_bars->boundingRect();
    const QPointF tileCenter(padding + thumbSide / 2, height / 2);
    // The marker is scaled about its own centre, so placing that centre on the tile's centre, 6 +
    // 20 = 26 across and 52 / 2 = 26 down, holds at any scale.
    m_bars->setTransformOriginPoint(bars.center());
    m_bars->setPos(tileCenter - bars.center());
    // The list calls setItem() on each layout, so an equal item must not cause a repaint while
    // scrolling.
    if (!same)
        update();
}

void RowView::thumbLoaded(const QString& url)
{
    // Only the address this row shows now; a reply for an earlier item is not ours.
    if (url != m_item.thumb)
        return;
    m_thumb = m_thumbs.image(url);
    update();
}

double RowView::highlight() const
{
    if (m_item.current)
        return 0.14;
    return m_hover ? 0.08 : 0;
}

void RowView::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = true;
    update();
}

void RowView::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hover = false;
    update();
}

void RowView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF r = boundingRect();
    // The key has to name whatever paintRow() depends on, or a stale picture would stay. The
    // image's cacheKey() changes when the thumbnail arrives; the height is constant and can be
    // left out.
    m_picture.paint(*painter, r,
                    LayerCache::key(m_item.title, m_item.subtitle, m_item.thumb, m_item.key, m_item.current,
                                    m_thumb.cacheKey(), m_hover, r.width()),
                    [this](QPainter& p) { paintRow(p); });
}

void RowView::paintRow(QPainter& painter) const
{
    if (highlight() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelStyle::white(highlight()));
        painter.drawRoundedRect(boundingRect(), rowRadius, rowRadius);
    }
    paintThumb(painter, QRectF(padding, (height - thumbSide) / 2, thumbSide, thumbSide));
    // The text starts at 6 + 40 + 10 = 56.
    paintText(painter, padding + thumbSide + spacing);
}

void RowView::paintThumb(QPainter& painter, const QRectF& tile) const
{
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(tile, tileRadius, tileRadius);
    painter.setClipPath(clip);
    painter.setPen(Qt::NoPen);
    // This fill stays visible while the image loads or when it could not be loaded.
    painter.fillPath(clip, PanelStyle::white(0.08));
    if (hasAddress(m_item.thumb)) {
        if (!m_thumb.isNull())
            painter.drawImage(tile, m_thumb);
    } else {
        const QString symbol = m_item.key == QLatin1String("LM") ? QStringLiteral("heart.fill") : QStringLiteral("music.note");
        Glyphs::draw(painter, symbol, 15, Glyphs::Weight::regular, PanelStyle::white(0.5), tile.center());
    }
    // Goes over the picture, so it must come after it; the marker then stands on a darker ground.
    if (m_item.current)
        painter.fillPath(clip, PanelStyle::black(0.45));
    painter.restore();
}

void RowView::paintText(QPainter& painter, double left) const
{
    const double width = boundingRect().width() - left - padding;
    const FontTable::Font title = titleFont(m_item.current);
    const FontTable::Font subtitle = subtitleFont();
    const bool twoLines = !m_item.subtitle.isEmpty();
    // Centres one or two lines as a block. With line heights of 16 and 13 the total is 31, the
    // title starts at 10.5 and the subtitle at 28.5.
    const double total = title.height() + (twoLines ? textSpacing + subtitle.height() : 0);
    double y = (height - total) / 2;
    painter.setPen(Qt::white);
    title.draw(painter, QPointF(left, y + title.ascent()), title.elided(m_item.title, width));
    if (twoLines) {
        y += title.height() + textSpacing;
        painter.setPen(PanelStyle::white(0.55));
        subtitle.draw(painter, QPointF(left, y + subtitle.ascent()), subtitle.elided(m_item.subtitle, width));
    }
}
