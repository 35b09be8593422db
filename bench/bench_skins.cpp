// Repaints of the digital player at card scale 1.4 and pixel density 1 and 2: cold (nothing
// cached), warm (every still layer cached, the whole card copied), and what a time change or a
// wheel notch repaints (only the moved parts' rectangles). Goal, warm: ≤ 1 ms at density 1,
// ≤ 2 ms at 2. Also the first appearance of each skin (see firstAppearance).
#include "benchimages.h"
#include "drawer/controls/scrubber.h"
#include "player/playermodel.h"
#include "skins/devicecard.h"
#include "skins/digitalplayer.h"
#include "skins/digitalscreen.h"
#include "skins/primitives.h"

#include <QGraphicsScene>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr double cardScale = 1.4;

// A track playing a minute in, drawn as a still render in the given skin's first finish.
void stageStill(PlayerModel& m, Skin skin)
{
    Track track;
    track.title = QStringLiteral("Midnight City");
    track.artist = QStringLiteral("M83");
    track.artURL = QStringLiteral("https://covers.example/a");
    track.playing = true;
    track.time = 60;
    track.duration = 240;
    m.staticRender = true;
    m.setPageReady(true);
    m.setTrack(track);
    m.showArt(benchCover(), track.artURL);
    m.setSkin(skin, 0);
}

struct Stage {
    PlayerModel m;
    QGraphicsScene scene;
    DigitalPlayer* player = nullptr;
    QImage target;

    explicit Stage(double density)
    {
        stageStill(m, Skin::digital);
        target = QImage((QSizeF(DigitalPlayer::width, DigitalPlayer::height) * cardScale * density).toSize(),
                        QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(density);
        rebuild();
    }

    void rebuild()
    {
        delete player;
        player = new DigitalPlayer(m, false);
        player->setScale(cardScale);
        scene.addItem(player);
    }

    // Paints the scene over the given scene rectangle, as a view does for an exposed region.
    void repaint(const QRectF& sceneRect)
    {
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        const QRectF card(0, 0, DigitalPlayer::width * cardScale, DigitalPlayer::height * cardScale);
        p.setClipRect(sceneRect);
        scene.render(&p, card, card);
    }

    QRectF whole() const { return {0, 0, DigitalPlayer::width * cardScale, DigitalPlayer::height * cardScale}; }
};

void cold(benchmark::State& state)
{
    Stage stage(double(state.range(0)));
    for (auto _ : state) {
        dropSkinCaches();
        stage.rebuild();
        stage.repaint(stage.whole());
    }
}

void warmWhole(benchmark::State& state)
{
    Stage stage(double(state.range(0)));
    stage.repaint(stage.whole());
    for (auto _ : state)
        stage.repaint(stage.whole());
}

void timeChange(benchmark::State& state)
{
    Stage stage(double(state.range(0)));
    stage.repaint(stage.whole());
    Scrubber& scrubber = stage.player->screen().scrubber();
    double t = 60;
    for (auto _ : state) {
        Track track = stage.m.track();
        track.time = t = t > 200 ? 60 : t + 1;
        stage.m.setTrack(track);
        stage.repaint(scrubber.sceneBoundingRect());
    }
}

void wheelNotch(benchmark::State& state)
{
    Stage stage(double(state.range(0)));
    stage.repaint(stage.whole());
    DigitalScreen& screen = stage.player->screen();
    stage.m.beginScrub();
    int step = 0;
    for (auto _ : state) {
        stage.m.scrub(++step % 40 < 20 ? 2 : -2);
        // The two moved parts, as the two rectangles of an update region.
        stage.repaint(screen.scrubber().sceneBoundingRect());
        stage.repaint(screen.statusBar().sceneBoundingRect());
    }
    stage.m.endScrub();
}
} // namespace

BENCHMARK(cold)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(warmWhole)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(timeChange)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(wheelNotch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The first render of each skin as the card shows it (card scale 1.4), nothing of it cached yet:
// what a skin change costs the first time the skin appears in the process.
namespace {
void firstAppearance(benchmark::State& state)
{
    const Skin skin = Skin::Kind(state.range(0));
    const double density = double(state.range(1));
    PlayerModel m;
    stageStill(m, skin);
    const QSizeF size = DeviceCard::shownSkin(skin).baseSize() * cardScale;
    QImage target((size * density).toSize(), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(density);
    QGraphicsScene scene;
    for (auto _ : state) {
        dropSkinCaches();
        auto* card = new DeviceCard(m, false);
        card->setScale(cardScale);
        scene.addItem(card);
        target.fill(Qt::transparent);
        QPainter p(&target);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        scene.render(&p, QRectF(QPointF(), size), QRectF(QPointF(), size));
        p.end();
        delete card;
    }
    state.SetLabel(skin.rawValue().toStdString());
}
} // namespace

BENCHMARK(firstAppearance)
    ->ArgsProduct({{Skin::glass, Skin::digital, Skin::disc, Skin::cassette}, {1, 2}})
    ->Unit(benchmark::kMillisecond);
