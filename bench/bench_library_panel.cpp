// One repaint of the library panel over long lists, and one scroll step with its repaint.
#include "library/model/librarymodel.h"
#include "library/panel/libraryview.h"
#include "library/panel/rowlist.h"
#include "player/playermodel.h"

#include <QGraphicsScene>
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

// A wheel notch as the window sees it: the list's area repainted, at density 2.
void BM_ScrollListArea(benchmark::State& state)
{
    Panel panel(1000);
    RowList* list = panel.view->list();
    const QRectF area = list->mapRectToScene(list->boundingRect());
    QImage image((area.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    double offset = 0;
    for (auto _ : state) {
        offset = offset + 3 * 58 > list->maxOffset() ? 0 : offset + 3 * 58;
        list->scrollTo(offset);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        panel.scene.render(&painter, QRectF(QPointF(), area.size()), area);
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
