#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <memory>

class QGraphicsItem;

// Shows an item and its children as one picture while it is the item's effect, as a compositor
// shows a window that moves: the picture is drawn once, where the item lies at scale 1 (or as it
// shows, see Drawn) on the painter's device, and is then only scaled, moved and faded with the
// item (a little soft while scaled, never misplaced). Set it when such a motion starts and remove
// it when the motion ends; the items then paint themselves again, sharp, from the pictures their
// caches kept while the whole was drawn. What changes inside the item meanwhile shows only once
// the effect is removed.
class SubtreePicture final : public QGraphicsEffect {
    Q_OBJECT
public:
    enum class Drawn {
        sharp, // the item comes to rest as drawn: its caches keep sharp pictures where it rests
        asCached, // the item is on its way out: its caches' pictures as they are, stretched if it
                  // moved; while it shows whole and its picture is not drawn, it paints itself
        asShown, // the item is resized for a while: its caches' pictures where it lies as the
                 // effect is set (its scale included), drawn at its first paint
    };
    SubtreePicture(QGraphicsItem& item, Drawn drawn);
    ~SubtreePicture() override;

    // Draws some more of the picture before it is first shown, a few items at a time so that
    // no frame takes it all: parentDevice is the device transform of the item's parent, in whose
    // frame the item will rest, and hints the render hints its painter draws with. Whatever is
    // left is drawn at once when the item is first painted.
    void drawAhead(const QTransform& parentDevice, QPainter::RenderHints hints);
    // Draws the whole picture at once: on a thread of its own, while nothing else touches the item.
    void drawWhole(const QTransform& parentDevice, QPainter::RenderHints hints);
    bool drawn() const { return !m_image.isNull() && !m_parts; }

    // How many pictures every such effect of the process has drawn (for tests and benchmarks).
    static int made();

protected:
    void draw(QPainter* painter) override;

private:
    struct Parts;

    // The item's transform in its parent where its picture is drawn: at scale 1, or as it showed.
    QTransform rest() const;

    // Draws the picture under device with hints, or goes on with one begun under the same
    // device, until it is done or, given a budget (ns), the budget is spent. False when device
    // cannot hold it.
    bool drawOn(const QTransform& device, QPainter::RenderHints hints, qint64 budgetNs = -1);

    QGraphicsItem& m_item;
    Drawn m_drawn;
    QTransform m_shownAt; // asShown: the item's transform in its parent as the effect was set
    QImage m_image;
    std::unique_ptr<Parts> m_parts; // the items still to draw into m_image, while some are
    QRectF m_bounds; // the item's and its children's, when drawn
    QTransform m_local; // the device transform it was drawn under, less whole pixels
    QRectF m_area; // what it covers of the item at scale 1: its pixels under m_local
};
