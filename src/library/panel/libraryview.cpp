#include "library/panel/libraryview.h"

#include "library/model/librarymodel.h"
#include "player/playermodel.h"

LibraryView::LibraryView(LibraryModel& lib, PlayerModel& player, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_lib(lib)
    , m_player(player)
{
}

QRectF LibraryView::boundingRect() const
{
    return QRectF(0, 0, 320, 470);
}

void LibraryView::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void LibraryView::releaseFocus()
{
    clearFocus();
}
