#pragma once

#include "library/model/libitem.h"

#include <QGraphicsObject>
#include <QList>
#include <functional>

class RowView;
class ThumbnailCache;

// A vertical list of rows that scrolls without indicators. Only the rows in view exist; they
// are handed new items as the list scrolls, so a thousand rows cost what a screenful costs.
class RowList final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double padding = 8;
    static constexpr double spacing = 2;

    RowList(ThumbnailCache& thumbs, const QSizeF& size, QGraphicsItem* parent = nullptr);

    std::function<void(const LibItem&)> onPick = [](const LibItem&) {};

    // still: a picture, not a control; the rows neither scroll nor answer clicks.
    void setRows(const QList<LibItem>& rows, bool animated, bool still);
    void setSize(const QSizeF& size);
    const QList<LibItem>& rows() const { return m_rows; }

    double offset() const { return m_offset; }
    double maxOffset() const;
    void scrollTo(double offset);
    // Centres the row (as far as the list's ends allow).
    void centreOn(int index);
    // The row view showing the row at index, when it is in view.
    RowView* viewFor(int index) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void layoutRows();
    double rowTop(int index) const;

    ThumbnailCache& m_thumbs;
    QSizeF m_size;
    QList<LibItem> m_rows;
    bool m_animated = false;
    bool m_still = false;
    double m_offset = 0;
    int m_first = 0;
    QList<RowView*> m_views;
    QList<int> m_shown; // the row each view shows, -1 for none

};
