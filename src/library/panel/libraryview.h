#pragma once

#include <QGraphicsObject>

class LibraryModel;
class PlayerModel;

// The whole content of the library panel: a rounded dark card with the tabs,
// the search field, the content area and the footer.
class LibraryView final : public QGraphicsObject {
    Q_OBJECT
public:
    LibraryView(LibraryModel& lib, PlayerModel& player, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Gives up the keyboard when the panel hides.
    void releaseFocus();

private:
    LibraryModel& m_lib;
    PlayerModel& m_player;
};
