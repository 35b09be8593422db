#include "platform/musicapp.h"

namespace {

class AbsentMusicApp final : public MusicAppWorkspace {
public:
    bool installed() const override { return false; }
    bool running() const override { return false; }
    QString location() const override { return {}; }
    void launch(std::function<void(bool)> done) override
    {
        // Called before launch returns, so a caller waiting for the outcome is still answered.
        if (done)
            done(false);
    }
    void open() override {}
};

// No scripting service here: nothing compiles, so no text reaches any process.
class AbsentScriptHost final : public ScriptHost {
public:
    std::shared_ptr<CompiledScript> compile(const QString&) override { return nullptr; }
};

MusicAppWorkspace* installedWorkspace = nullptr;
ScriptHost* installedHost = nullptr;

} // namespace

MusicAppWorkspace& MusicAppWorkspace::current()
{
    static AbsentMusicApp absent;
    return installedWorkspace ? *installedWorkspace : absent;
}

void MusicAppWorkspace::install(MusicAppWorkspace* workspace)
{
    installedWorkspace = workspace;
}

ScriptHost& ScriptHost::current()
{
    static AbsentScriptHost absent;
    return installedHost ? *installedHost : absent;
}

void ScriptHost::install(ScriptHost* host)
{
    installedHost = host;
}
