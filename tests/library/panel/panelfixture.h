#pragma once

#include "library/model/librarymodel.h"
#include "library/panel/libraryview.h"
#include "player/playermodel.h"

#include <QGraphicsScene>
#include <QImage>
#include <memory>

// A library view on its own scene, driven through the models like the sources drive it.
struct PanelFixture {
    PlayerModel player;
    QGraphicsScene scene{0, 0, LibraryView::panelWidth, LibraryView::panelHeight};
    LibraryView* view = nullptr;

    explicit PanelFixture(bool still = false);
    LibraryModel& lib() { return player.lib(); }

    QImage render(double density = 2);
    // Saves the picture under $WRENFOLD_RENDER_DIR when it is set, for looking at.
    void keep(const QString& name);
    // A press and release at a point in scene coordinates.
    void click(const QPointF& scenePos);
    void clickItem(QGraphicsItem* item);

    static QList<LibItem> rows(int count, int currentAt = -1, const QString& thumb = QString());
};
