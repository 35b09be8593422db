// One repaint of the library panel over long lists, and one scroll step with its repaint.
#include "library/model/librarymodel.h"
#include "library/panel/libraryview.h"
#include "library/panel/rowlist.h"
#include "player/playermodel.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
QList<LibItem> rows(int count)
{
    QList<LibItem> items;
    for (int i = 0; i < count; ++i)
        items.append({i, QStringLiteral("Song number %1 with a longer title").arg(i),
                      QStringLiteral("Artist %1 · 3:%2").arg(i).arg(10 + i % 50), {}, i == count / 2,
                      QStringLiteral("k%1").arg(i)});
    return items;
}

struct Panel {
    PlayerModel player;
    QGraphicsScene scene{0, 0, LibraryView::panelWidth, LibraryView::panelHeight};
    LibraryView* view;
    QImage image{640, 940, QImage::Format_ARGB32_Premultiplied};

    explicit Panel(int count)
    {
        player.lib().setShown(true);
        view = new LibraryView(player.lib(), player);
        scene.addItem(view);
        player.lib().setQueue(rows(count));
        image.setDevicePixelRatio(2);
    }
    void paint()
    {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        scene.render(&painter, scene.sceneRect(), scene.sceneRect());
    }
};

void BM_Repaint(benchmark::State& state)
{
    Panel panel(int(state.range(0)));
    for (auto _ : state)
        panel.paint();
}
BENCHMARK(BM_Repaint)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ScrollAndRepaint(benchmark::State& state)
{
    Panel panel(int(state.range(0)));
    RowList* list = panel.view->list();
    double offset = 0;
    for (auto _ : state) {
        offset = offset + 37 > list->maxOffset() ? 0 : offset + 37;
        list->scrollTo(offset);
        panel.paint();
    }
}
BENCHMARK(BM_ScrollAndRepaint)->Arg(1000)->Unit(benchmark::kMillisecond);

// A wheel notch as the window sees it: the moved rows' area repainted through a view (at the
// density a widget renders at by itself), so the items see only that area exposed.
void BM_ScrollListArea(benchmark::State& state)
{
    Panel panel(1000);
    RowList* list = panel.view->list();
    QGraphicsView window(&panel.scene);
    window.setFrameShape(QFrame::NoFrame);
    window.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.resize(QSize(int(LibraryView::panelWidth), int(LibraryView::panelHeight)));
    const double side = RowList::padding - 2;
    const QRect area = list->mapRectToScene(list->boundingRect().adjusted(side, 0, -side, 0)).toAlignedRect();
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    double offset = 0;
    for (auto _ : state) {
        offset = offset + 3 * 58 > list->maxOffset() ? 0 : offset + 3 * 58;
        list->scrollTo(offset);
        image.fill(Qt::transparent);
        window.viewport()->render(&image, area.topLeft(), QRegion(area), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_ScrollListArea)->Unit(benchmark::kMillisecond);

// A queue refresh of a thousand rows while the list shows, without the paint.
void BM_QueueRefresh(benchmark::State& state)
{
    Panel panel(1000);
    const QList<LibItem> fresh = rows(1000);
    for (auto _ : state)
        panel.player.lib().setQueue(fresh);
}
BENCHMARK(BM_QueueRefresh)->Unit(benchmark::kMicrosecond);
} // namespace
