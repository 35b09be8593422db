// What one state poll costs on our side: building the texts, the cache
// lookups and parsing the reply. The Music app's own answer time is not here.
#include "platform/musicapp.h"
#include "player/playermodel.h"
#include "sources/music-app/appscriptsource.h"
#include "sources/music-app/scriptbridge.h"

#include <benchmark/benchmark.h>

namespace {

// A Music app that answers every text at once with the same reply.
class InstantMusicApp final : public MusicAppWorkspace, public ScriptHost, public CompiledScript {
public:
    QString reply;

    bool installed() const override { return true; }
    bool running() const override { return true; }
    QString location() const override { return QStringLiteral("/Applications/Music.app"); }
    void launch(std::function<void(bool)> done) override { done(true); }
    void open() override {}
    std::shared_ptr<CompiledScript> compile(const QString&) override
    {
        return std::shared_ptr<CompiledScript>(this, [](CompiledScript*) {});
    }
    ScriptRun execute() override { return {ScriptDescriptor{reply, true, QByteArray()}, false}; }
};

void statePoll(benchmark::State& state)
{
    InstantMusicApp app;
    app.reply = QStringLiteral("Кукушка\tКино\tЧёрный альбом\t\t395500\t12345\tplaying\t35\t00AA11BB22CC33DD");
    MusicAppWorkspace::install(&app);
    ScriptHost::install(&app);
    {
        PlayerModel model;
        AppScriptSource source(SourceKind::apple, model);
        source.activate();
        for (auto _ : state)
            source.poll();
        source.deactivate();
    }
    MusicAppWorkspace::install(nullptr);
    ScriptHost::install(nullptr);
}
BENCHMARK(statePoll)->Unit(benchmark::kMicrosecond);

void queueReply(benchmark::State& state)
{
    QString reply;
    for (int i = 0; i < 600; ++i)
        reply += QStringLiteral("Track %1\tArtist %1\t%2\n").arg(i).arg(i, 16, 16, QLatin1Char('0'));
    for (auto _ : state)
        benchmark::DoNotOptimize(AppScriptSource::trackLines(reply));
}
BENCHMARK(queueReply)->Unit(benchmark::kMicrosecond);

} // namespace
