#include "platform/musicapp.h"

namespace {

class AbsentMusicApp final : public MusicAppWorkspace {
public:
    bool installed() const override { return false; }
    bool running() const override { return false; }
    QString location() const override { return {}; }
    void launch(std::function<void(bool)> done) override
    {
        if (done)
            done(false);
    }
    void open() override {}
};

MusicAppWorkspace* installedWorkspace = nullptr;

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
