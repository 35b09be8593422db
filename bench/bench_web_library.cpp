// What turning a library reply into rows costs on the main thread: a full
// Yandex Music search page and a long library-row reply from a page script.
#include "sources/web/library/weblibrary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// Nests the tracks as result.tracks.results, the shape handed to the parser under test. Ids and
// titles differ per track while the rest repeats, so the work grows with the count alone.
QByteArray yandexReply(int tracks)
{
    QJsonArray results;
    for (int n = 0; n < tracks; ++n)
        results.append(QJsonObject{
            {"id", 1000 + n},
            {"albums", QJsonArray{QJsonObject{{"id", 500 + n}}}},
            {"title", QStringLiteral("Track %1").arg(n)},
            {"artists", QJsonArray{QJsonObject{{"name", "First"}}, QJsonObject{{"name", "Second"}}}},
            {"durationMs", 215000},
            {"coverUri", "avatars.yandex.net/get-music-content/1/2/%%"}});
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"tracks", QJsonObject{{"results", results}}}}}})
        .toJson(QJsonDocument::Compact);
}

// Returns text and not bytes because parseList() is given a QString; the conversion from UTF-8
// thus stays out of the measurement.
QString rowReply(int rows)
{
    QJsonArray array;
    for (int n = 0; n < rows; ++n)
        array.append(QJsonObject{{"i", n}, {"title", QStringLiteral("Song %1").arg(n)},
                                 {"sub", "Artist · 3:35"}, {"thumb", "https://i.scdn.co/image/x"},
                                 {"cur", false}, {"id", QStringLiteral("track_%1").arg(n)}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void yandexTracks(benchmark::State& state)
{
    // Built once before the loop, so only the parsing is timed. The range is the number given to
    // Arg, here 50 tracks.
    const QByteArray data = yandexReply(int(state.range(0)));
    // Without DoNotOptimize the compiler could drop a result nobody reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(WebLibrary::yandexTracks(data));
}
BENCHMARK(yandexTracks)->Arg(50)->Unit(benchmark::kMicrosecond);

void libraryRows(benchmark::State& state)
{
    const QString reply = rowReply(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LibItem::parseList(reply));
}
// 40 and 600 rows: fifteen times the input shows whether the time grows in proportion.
BENCHMARK(libraryRows)->Arg(40)->Arg(600)->Unit(benchmark::kMicrosecond);

} // namespace
