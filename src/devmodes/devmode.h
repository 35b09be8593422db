#pragma once

#include <QString>

class QProcessEnvironment;

// The developer mode the environment asks for; the first that applies wins. A variable counts as
// set when its name is present, whatever its value.
struct DevMode {
    enum class Kind { none, snapshot, siteProbe, videoProbe, promo, icon };

    Kind kind = Kind::none;
    // The variable's value, unchanged: a directory, a file path, a source kind or a video value.
    QString value;

    static DevMode choose(const QProcessEnvironment& env);
    // The application and the probes start the web engine; the renderers never do.
    bool runsWebEngine() const;
    bool operator==(const DevMode&) const = default;
};

// A renderer given an empty or blank path is refused: true after one line on standard error.
bool refuseBlankOutput(const DevMode& mode);

// Runs a developer mode in place of the application and gives the exit status: 1 when a renderer
// could not write everything. It makes the application object itself, on the offscreen platform:
// no mode shows a window.
int runDevMode(const DevMode& mode, int& argc, char** argv);
