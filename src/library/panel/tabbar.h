#pragma once

#include "drawer/controls/animatedvalue.h"
#include "drawer/controls/layercache.h"

#include <QGraphicsObject>

class LibraryModel;

// The queue / playlists / search switch: a dark capsule with a white capsule that slides to the
// selected tab.
class TabBar final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double height = 34;

    TabBar(LibraryModel& lib, double width, QGraphicsItem* parent = nullptr);

    // What a click on the tab does: a second click on playlists closes the open playlist,
    // and every click asks for the tab's contents.
    void tap(int index);
    // The button rectangle of a tab, in the bar's coordinates.
    QRectF buttonRect(int index) const;

    // How many times the labels have been laid out and drawn (for tests).
    int labelDraws() const { return m_labels.draws(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int indexAt(const QPointF& pos) const;
    int selectedIndex() const;
    void paintLabels(QPainter& painter) const;

    LibraryModel& m_lib;
    double m_width;
    AnimatedValue m_capsule; // the selection's position, in tab indices
    LayerCache m_labels; // the labels over the selection
};
