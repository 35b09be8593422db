#pragma once

#include "drawer/controls/layercache.h"
#include "library/model/libitem.h"
#include "library/panel/panelbuttons.h"

#include <QImage>

class EqualizerBars;
class ThumbnailCache;

// One entry of a list: thumbnail with the playing marker, title and subtitle. Lists reuse
// rows while they scroll, so a row may be handed a new item at any time.
class RowView final : public PlainButton {
    Q_OBJECT
public:
    static constexpr double height = 52;
    static constexpr double thumbSide = 40;

    RowView(ThumbnailCache& thumbs, double width, QGraphicsItem* parent = nullptr);

    // animated: whether the playing marker dances.
    void setItem(const LibItem& item, bool animated);
    const LibItem& item() const { return m_item; }
    bool hovered() const { return m_hover; }
    bool hasThumbnail() const { return !m_thumb.isNull(); }
    // The highlight's white opacity: current, else hovered, else none.
    double highlight() const;
    // How many times the row's picture has been drawn (for tests).
    int draws() const { return m_picture.draws(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void thumbLoaded(const QString& url);
    void paintRow(QPainter& painter) const;
    void paintThumb(QPainter& painter, const QRectF& tile) const;
    void paintText(QPainter& painter, double left) const;

    ThumbnailCache& m_thumbs;
    LibItem m_item;
    QImage m_thumb;
    bool m_hover = false;
    EqualizerBars* m_bars;
    // The row drawn once per item, picture, hover and width: a scroll only copies it.
    LayerCache m_picture;
};
