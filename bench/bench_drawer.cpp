// One spring tick with its apply(), and one full repaint of the drawer content, at scale 1 and
// 1.4 — against the 8.3 ms of a 120 Hz frame.
#include "drawer/drawercontroller.h"
#include "drawer/drawermodel.h"
#include "drawer/views/drawerroot.h"
#include "platform/globalclickmonitor.h"
#include "player/playermodel.h"

#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {
QImage cover()
{
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, 600, 600);
    g.setColorAt(0, QColor(230, 90, 40));
    g.setColorAt(1, QColor(60, 20, 120));
    p.fillRect(image.rect(), g);
    return image;
}

void stagePlaying(PlayerModel& player)
{
    Track track;
    track.title = QStringLiteral("A long title that scrolls in the marquee of the card");
    track.artist = QStringLiteral("Artist");
    track.artURL = QStringLiteral("https://covers.example/a");
    track.playing = true;
    track.time = 60;
    track.duration = 240;
    player.setPageReady(true);
    player.setTrack(track);
    player.showArt(cover(), track.artURL);
}

void springTick(benchmark::State& state)
{
    PlayerModel player;
    DrawerController drawer(player, std::make_unique<GlobalClickMonitor>());
    drawer.setScale(state.range(0) / 10.0);
    for (auto _ : state) {
        // Let a frame's worth of time pass, so each tick really moves the panel.
        state.PauseTiming();
        if (!drawer.animating())
            drawer.isOpen() ? drawer.close() : drawer.open();
        QThread::usleep(8333);
        state.ResumeTiming();
        drawer.tick();
    }
}

void repaint(benchmark::State& state)
{
    PlayerModel player;
    stagePlaying(player);
    DrawerModel drawer;
    drawer.setOpen(true);
    drawer.setScale(state.range(0) / 10.0);
    QGraphicsScene scene;
    auto* root = new DrawerRoot(player, drawer);
    scene.addItem(root);
    const QRectF source = root->boundingRect();
    const int ratio = state.range(1);
    QImage image(source.size().toSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        scene.render(&painter, QRectF(QPointF(0, 0), source.size()), source);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
} // namespace

// Arguments: the scale in tenths, and for the repaint the device pixel ratio.
BENCHMARK(springTick)->Arg(10)->Arg(14)->Iterations(240)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaint)->Args({10, 1})->Args({10, 2})->Args({14, 1})->Args({14, 2})->Unit(benchmark::kMillisecond);
