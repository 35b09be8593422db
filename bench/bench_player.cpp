/*
 * Times two pieces of work on made-up input: deriving a cover's look from a 544-pixel square
 * image, and parsing a queue of JSON rows into library items. Each benchmark builds its input
 * before the timed loop, so only the call under test is measured.
 */
#include "library/model/libitem.h"
#include "player/artwork.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QImage sampleCover()
{
    QImage cover(544, 544, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&cover);
    QLinearGradient g(0, 0, 544, 544);
    g.setColorAt(0, QColor(220, 80, 60));
    g.setColorAt(1, QColor(40, 60, 160));
    p.fillRect(cover.rect(), g);
    p.setBrush(QColor(250, 220, 90));
    p.drawEllipse(QPoint(272, 272), 140, 140);
    return cover;
}

void artworkLook(benchmark::State& state)
{
    const QImage cover = sampleCover();
    for (auto _ : state)
        benchmark::DoNotOptimize(Artwork::look(cover));
    state.SetLabel("goal <= 2 ms");
}
BENCHMARK(artworkLook)->Unit(benchmark::kMillisecond);

void parseQueueOf200Rows(benchmark::State& state)
{
    QString json = QStringLiteral("[");
    for (int i = 0; i < 200; ++i)
        json += QStringLiteral(R"({"i":%1,"title":"Song %1","sub":"Artist · 3:35","thumb":"https://x/%1.jpg","cur":false,"id":"id%1"},)").arg(i);
    // The loop leaves a comma after its last row; it goes before the closing bracket, since JSON
    // allows none there.
    json.chop(1);
    json += QLatin1Char(']');
    for (auto _ : state)
        benchmark::DoNotOptimize(LibItem::parseList(json));
}
BENCHMARK(parseQueueOf200Rows)->Unit(benchmark::kMicrosecond);

} // namespace
