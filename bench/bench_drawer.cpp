// The drawer's figures against their goals: one frame (a spring tick and a full repaint of the
// drawer content), one poll with the drawer open, and a second of playback with it open.
#include "benchtrack.h"
#include "drawer/card/carditem.h"
#include "drawer/drawercontroller.h"
#include "drawer/drawermodel.h"
#include "drawer/views/drawerroot.h"
#include "platform/globalclickmonitor.h"
#include "player/playermodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {
// Runs the event loop for a while: a new cover's cross-fades end, as they would on screen.
void settleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double processSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void goal(benchmark::State& state, const char* text)
{
    state.SetLabel(text);
}

// Untimed: keeps the drawer sliding and lets a frame's worth of time pass, so each tick really
// moves the panel.
void awaitFrame(benchmark::State& state, DrawerController& drawer)
{
    state.PauseTiming();
    if (!drawer.animating())
        drawer.isOpen() ? drawer.close() : drawer.open();
    QThread::usleep(8333);
    state.ResumeTiming();
}

void springTick(benchmark::State& state)
{
    PlayerModel player;
    DrawerController drawer(player, std::make_unique<GlobalClickMonitor>());
    drawer.setScale(state.range(0) / 10.0);
    for (auto _ : state) {
        awaitFrame(state, drawer);
        drawer.tick();
    }
}

// The drawer content of a playing track in a scene of its own, rendered whole at a pixel density.
struct Stage {
    PlayerModel player;
    DrawerModel drawer;
    QGraphicsScene scene;
    DrawerRoot* root;
    QImage image;

    Stage(double scale, int ratio, Skin skin = Skin::digital)
    {
        player.setSkinValue(skin);
        stagePlaying(player);
        drawer.setOpen(true);
        drawer.setScale(scale);
        root = new DrawerRoot(player, drawer);
        // As on the drawer's panel: the card is painted first on the cleared image.
        root->card().setOverClear(true);
        scene.addItem(root);
        image = QImage(root->boundingRect().size().toSize() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        settleFor(1000);
        // The first paint draws the still layers once; the frames measured copy them.
        render();
    }
    void render()
    {
        const QRectF source = root->boundingRect();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        scene.render(&painter, QRectF(QPointF(0, 0), source.size()), source);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
};

Skin skinOf(benchmark::State& state)
{
    return Skin::Kind(state.range(2));
}

void repaint(benchmark::State& state)
{
    Stage stage(state.range(0) / 10.0, int(state.range(1)), skinOf(state));
    double cpu = 0;
    for (auto _ : state) {
        const double cpu0 = processSeconds();
        stage.render();
        cpu += processSeconds() - cpu0;
    }
    state.counters["all_threads_ms"] = 1000 * cpu / double(state.iterations());
    state.SetLabel(skinOf(state).rawValue().toStdString());
}

// The steady frame: a spring tick, then the whole drawer content repainted.
void frame(benchmark::State& state)
{
    PlayerModel player;
    DrawerController drawer(player, std::make_unique<GlobalClickMonitor>());
    const double scale = state.range(0) / 10.0;
    drawer.setScale(scale);
    Stage stage(scale, int(state.range(1)), skinOf(state));
    double cpu = 0;
    for (auto _ : state) {
        awaitFrame(state, drawer);
        const double cpu0 = processSeconds();
        drawer.tick();
        stage.render();
        cpu += processSeconds() - cpu0;
    }
    // Qt spreads big fills over its thread pool: the CPU of all threads, per frame.
    state.counters["all_threads_ms"] = 1000 * cpu / double(state.iterations());
    const std::string skin = skinOf(state).rawValue().toStdString();
    goal(state, (skin + (state.range(1) == 1 ? ", goal <= 1 ms" : ", goal <= 2 ms")).c_str());
}

// An open drawer on its (offscreen) panel, settled, with a playing track.
struct OpenDrawer {
    PlayerModel player;
    DrawerController drawer {player, std::make_unique<GlobalClickMonitor>()};

    OpenDrawer()
    {
        drawer.setScale(1.4);
        stagePlaying(player);
        drawer.open();
        while (drawer.animating()) {
            QThread::usleep(8000);
            drawer.tick();
        }
        settleFor(1000);
    }
    static void settle()
    {
        // Two turns: the scene's change notice is queued, then the view's paint request.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

// What one poll costs the main thread while the drawer shows: the reply parsed and applied,
// then the panel repainted. Only the time moves, as in steady playback.
void pollWithDrawerOpen(benchmark::State& state)
{
    OpenDrawer open;
    Track track = playingTrack();
    for (auto _ : state) {
        track.time += 1;
        const QString reply = QStringLiteral(
            R"({"title":"%1","artist":"Artist","album":"","art":"https://covers.example/a","playing":true,)"
            R"("time":%2,"dur":240,"logged":true,"like":"INDIFFERENT","vol":100,"ad":false,"vid":"x"})")
                                  .arg(track.title)
                                  .arg(track.time);
        const std::optional<Track> parsed = Track::parse(reply);
        if (parsed && *parsed != open.player.track())
            open.player.setTrack(*parsed);
        OpenDrawer::settle();
    }
    goal(state, "goal <= 0.5 ms");
}

// Counts the view's repaints and the pixels they cover.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* viewport) { viewport->installEventFilter(this); }
    double paints = 0;
    double pixels = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += double(r.width()) * r.height();
        }
        return false;
    }
};

// A second of playback with the drawer open: the poll, the equaliser, the marquee, all on the
// main thread's clock. Reports the share of one core the process used, and how many repaints
// a second the view made and how many pixels they covered.
void playingSecond(benchmark::State& state)
{
    OpenDrawer open;
    Track track = playingTrack();
    PaintCount count(open.drawer.panel().findChild<QGraphicsView*>()->viewport());
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu0 = processSeconds();
        QElapsedTimer clock;
        clock.start();
        track.time += 1;
        open.player.setTrack(track);
        settleFor(1000);
        cpu += processSeconds() - cpu0;
        wall += clock.nsecsElapsed() * 1e-9;
    }
    state.counters["core%"] = 100 * cpu / wall;
    state.counters["paints/s"] = count.paints / wall;
    state.counters["px/s"] = count.pixels / wall;
    goal(state, "goal <= 3 % of a core for the whole app (this is the main process only)");
}
} // namespace

// Arguments: the scale in tenths, and for the repaint the device pixel ratio and the skin: the
// digital player (the default card) and the glass card.
BENCHMARK(springTick)->Arg(10)->Arg(14)->Iterations(240)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaint)
    ->ArgsProduct({{10, 14}, {1, 2}, {Skin::digital, Skin::glass}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frame)->ArgsProduct({{14}, {1, 2}, {Skin::digital, Skin::glass}})->Iterations(240)->Unit(benchmark::kMillisecond);
BENCHMARK(pollWithDrawerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(playingSecond)->Iterations(5)->Unit(benchmark::kMillisecond);
