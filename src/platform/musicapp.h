#pragma once

#include <QString>
#include <functional>

// The Music app as the platform offers it: the workspace questions about the
// app. The app does not exist on Linux, so the default answers "not installed";
// tests install a fake behind the same interface.
class MusicAppWorkspace {
public:
    virtual ~MusicAppWorkspace() = default;

    virtual bool installed() const = 0;
    virtual bool running() const = 0;
    virtual QString location() const = 0;
    // Launches without activating; `done` reports whether the launch succeeded.
    virtual void launch(std::function<void(bool)> done) = 0;
    virtual void open() = 0;

    static MusicAppWorkspace& current();
    // Replaces the workspace (tests); nullptr restores the default.
    static void install(MusicAppWorkspace* workspace);
};
