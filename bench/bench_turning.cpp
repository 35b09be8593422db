// One frame of the turning skins at card scale 1.4, pixel density 1 and 2, warm caches: the
// spinning disc (one turned picture over the cached body, with the display whose title scrolls
// beside it: a repaint of two places), the disc turned by a scratch's move, the playing cassette
// (the reels over the cached deck and cassette) and a move of a wind, repainted as the drawer's
// view repaints them. Goal: ≤ 1 ms at density 1, ≤ 2 ms at 2. The CPU column counts every thread
// of the process, Qt's pool too.
#include "benchimages.h"
#include "player/playermodel.h"
#include "skins/cassette.h"
#include "skins/cassetteplayer.h"
#include "skins/deckparts.h"
#include "skins/devicecard.h"
#include "skins/discparts.h"
#include "skins/discplayer.h"
#include "skins/spinningdisc.h"

#include <QGraphicsScene>
#include <cmath>
#include <QPaintEngine>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
constexpr double cardScale = 1.4;

void stagePlaying(PlayerModel& player, Skin skin)
{
    Track track;
    track.title = QStringLiteral("Ночной трамвай");
    track.artist = QStringLiteral("Artist");
    track.artURL = QStringLiteral("https://covers.example/a");
    track.playing = true;
    track.time = 60;
    track.duration = 240;
    track.volume = 70;
    player.setSkin(skin, 0);
    player.setPageReady(true);
    player.setTrack(track);
    player.showArt(benchCover(), track.artURL);
}

// Repaints what one frame of the moving items dirties as the drawer's view repaints it, into a
// card-sized image at the pixel density: one paint under the dirty region as its system clip, of
// the items that meet it. (A widget's render would draw a ratio-1 view scaled up into a ratio-2 image.)
void frames(benchmark::State& state, QGraphicsScene& scene, DeviceCard& card, QList<QGraphicsItem*> moving,
            const std::function<void()>& step)
{
    const double density = double(state.range(0));
    const QRectF cardRect = card.sceneBoundingRect();
    QImage image((cardRect.size() * density).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    // The view widens what an item dirties by 2 pixels for antialiasing.
    QRegion dirty;
    for (QGraphicsItem* item : moving)
        dirty += item->sceneBoundingRect().translated(-cardRect.topLeft()).toAlignedRect().adjusted(-2, -2, 2, 2);
    const QRectF source = QRectF(dirty.boundingRect()).translated(cardRect.topLeft());
    // As a widget's repaint: the dirty region is the paint engine's own clip, in device pixels.
    QRegion dirtyPixels;
    for (const QRect& r : dirty)
        dirtyPixels += QRectF(QRectF(r).topLeft() * density, QRectF(r).size() * density).toAlignedRect();
    image.paintEngine()->setSystemClip(dirtyPixels);
    auto frame = [&] {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        scene.render(&painter, QRectF(dirty.boundingRect()), source);
    };
    frame(); // warm the caches
    for (auto _ : state) {
        step();
        frame();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(density == 1 ? "goal <= 1 ms" : "goal <= 2 ms");
}

// The skin playing through the card host at card scale 1.4; pick names the items a frame
// repaints, hands them the frame clock and says what one step does (by default, 1/60 s passes).
template <class Player>
void turningFrames(benchmark::State& state, Skin skin,
                   const std::function<QList<QGraphicsItem*>(Player&, std::function<double()>, std::function<void()>&)>& pick)
{
    PlayerModel player;
    stagePlaying(player, skin);
    QGraphicsScene scene;
    auto* card = new DeviceCard(player, true);
    card->setScale(cardScale);
    scene.addItem(card);
    double now = 100;
    std::function<void()> step = [&now] { now += 1.0 / 60; };
    const QList<QGraphicsItem*> moving = pick(*static_cast<Player*>(card->view()), [&now] { return now; }, step);
    frames(state, scene, *card, moving, step);
}

void discFrame(benchmark::State& state)
{
    turningFrames<DiscPlayer>(state, Skin::disc,
                              [](DiscPlayer& p, std::function<double()> clock, std::function<void()>&) -> QList<QGraphicsItem*> {
                                  p.disc().clock = std::move(clock);
                                  return QList<QGraphicsItem*> {&p.disc(), &p.display()};
                              });
}

// One move of a scratch: the hand turns the disc by 2° (a fifth of a second of track), through the
// scratch gesture, so the display's time moves with it.
void discScratchFrame(benchmark::State& state)
{
    turningFrames<DiscPlayer>(state, Skin::disc,
                              [](DiscPlayer& p, std::function<double()>, std::function<void()>& step) -> QList<QGraphicsItem*> {
                                  const auto hand = [](double degrees) {
                                      const double a = degrees * M_PI / 180;
                                      return QPointF(DiscPlayer::discSize / 2, DiscPlayer::discSize / 2)
                                             + 60 * QPointF(std::cos(a), std::sin(a));
                                  };
                                  p.disc().onDragChange(hand(0));
                                  step = [&p, hand, degrees = 0.0]() mutable {
                                      degrees += 2;
                                      p.disc().onDragChange(hand(degrees));
                                  };
                                  return QList<QGraphicsItem*> {&p.disc(), &p.display()};
                              });
}

void cassetteFrame(benchmark::State& state)
{
    turningFrames<CassettePlayer>(
        state, Skin::cassette,
        [](CassettePlayer& p, std::function<double()> clock, std::function<void()>&) -> QList<QGraphicsItem*> {
            p.cassette().reels().clock = std::move(clock);
            return QList<QGraphicsItem*> {&p.cassette().reels()};
        });
}

// One move of a wind: the hand drags the cassette 3 points, so the hubs turn, the packs grow and
// the counter moves on 1.2 s.
void cassetteWindFrame(benchmark::State& state)
{
    turningFrames<CassettePlayer>(
        state, Skin::cassette, [](CassettePlayer& p, std::function<double()>, std::function<void()>& step) -> QList<QGraphicsItem*> {
            Reels& reels = p.cassette().reels();
            reels.setSpinning(false);
            step = [&p, &reels, seconds = 0.0]() mutable {
                p.tapeSpin().angle += 18 * 3;
                reels.setFrac(std::fmod(reels.frac() + 0.005, 1));
                reels.setRedraw(reels.redraw() + 1);
                seconds = std::fmod(seconds + 1.2, 3600);
                p.counter().setSeconds(seconds);
            };
            return QList<QGraphicsItem*> {&reels, &p.counter()};
        });
}
} // namespace

BENCHMARK(discFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1)->MeasureProcessCPUTime();
BENCHMARK(discScratchFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1)->MeasureProcessCPUTime();
BENCHMARK(cassetteFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1)->MeasureProcessCPUTime();
BENCHMARK(cassetteWindFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1)->MeasureProcessCPUTime();
