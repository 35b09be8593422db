#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QTransform>

class QGraphicsItem;

// Shows an item and its children as one picture while it is the item's effect, as a compositor
// shows a window that moves: the picture is drawn once, where the item lies at scale 1 on the
// painter's device, and is then only scaled, moved and faded with the item (a little soft while
// scaled, never misplaced). Set it when such a motion starts and remove it when the motion ends;
// the items then paint themselves again, sharp, from the pictures their caches kept while the
// whole was drawn. What changes inside the item meanwhile shows only once the effect is removed.
class SubtreePicture final : public QGraphicsEffect {
    Q_OBJECT
public:
    enum class Drawn {
        sharp, // the item comes to rest as drawn: its caches keep sharp pictures where it rests
        asCached, // the item is on its way out: its caches' pictures as they are, stretched if it moved
    };
    SubtreePicture(QGraphicsItem& item, Drawn drawn);

    // How many pictures every such effect of the process has drawn (for tests and benchmarks).
    static int made();

protected:
    void draw(QPainter* painter) override;

private:
    // The item's transform in its parent at scale 1.
    QTransform rest() const;

    QGraphicsItem& m_item;
    Drawn m_drawn;
    QImage m_image;
    QRectF m_bounds; // the item's and its children's, when drawn
    QTransform m_local; // the device transform it was drawn under, less whole pixels
    QRectF m_area; // what it covers of the item at scale 1: its pixels under m_local
};
