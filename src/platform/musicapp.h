#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The Music app as the platform offers it: the workspace questions about the
// app and the script host that talks to it. The app does not exist on Linux,
// so both defaults answer "absent"; tests install a fake behind the same
// interfaces.
class MusicAppWorkspace {
public:
    virtual ~MusicAppWorkspace() = default;

    virtual bool installed() const = 0;
    virtual bool running() const = 0;
    virtual QString location() const = 0;
    // Launches without activating; `done` reports whether the launch succeeded
    // and may be called on any thread.
    virtual void launch(std::function<void(bool)> done) = 0;
    virtual void open() = 0;

    static MusicAppWorkspace& current();
    // Replaces the workspace (tests); nullptr restores the default.
    static void install(MusicAppWorkspace* workspace);
};

// What a script run hands back, read in one of three ways.
struct ScriptDescriptor {
    std::optional<QString> text; // absent when the result has no text value
    bool truth = false;
    QByteArray data;
};

// A run gives a result, an error, or (as the platform allows) both.
struct ScriptRun {
    std::optional<ScriptDescriptor> result;
    bool error = false;
};

class CompiledScript {
public:
    virtual ~CompiledScript() = default;
    virtual ScriptRun execute() = 0;
};

// Compiles script texts for the Music app.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Nothing when the text cannot be compiled.
    virtual std::shared_ptr<CompiledScript> compile(const QString& source) = 0;

    static ScriptHost& current();
    // Replaces the host (tests); nullptr restores the default.
    static void install(ScriptHost* host);
};
