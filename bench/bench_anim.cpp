// The frames drawn while the drawer animates, against their goals: the app's own drawer on a
// private X server, a track playing, card scale 1.4, every animation started as a user starts it
// (a poll's model change, the skin menu, real pointer input through XTest). Each frame is timed
// from the first event the loop handles after it waited, through the model and animation steps,
// the paints and the backing store's flush, to an X round trip that has the picture on screen.
// Every row runs once cold (its first frame is the "cold" figure), then again measured.
//
// One command runs both densities, each on an Xvfb of its own, and needs no display:
//
//   build-rel/bench/bench_anim
//
// It exits non-zero only when a run crashed or could not start, never for a missed goal.
// `bench_anim --density 1|2` is one run on the current display (QT_SCALE_FACTOR set by the caller).
// BENCH_ANIM_ROWS=<regular expression> runs only the rows whose names match it, and the rows that
// set the stage for them (the drawer opening, the library panel, the skin cross-fades);
// BENCH_ANIM_DENSITY=1 or 2 runs that density only. Rows that undo each other run together
// (glass pause with glass play).
#include "anim/animreport.h"
#include "anim/animrows.h"
#include "anim/animstage.h"
#include "anim/frameclock.h"
#include "anim/rowrunner.h"
#include "anim/xuser.h"
#include "shared/heapreuse.h"

#include <QGraphicsView>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QList<AnimRow> askedRows(QList<AnimRow> rows)
{
    const QString asked = qEnvironmentVariable("BENCH_ANIM_ROWS");
    if (asked.isEmpty())
        return rows;
    const QRegularExpression pattern(asked);
    rows.removeIf([&](const AnimRow& row) { return !row.setsStage && !pattern.match(row.name).hasMatch(); });
    return rows;
}

int measure(int argc, char** argv, int density)
{
    reuseFreedPictureMemory(); // the heap as the app sets it up
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_NO_GLIB", "1"); // see FrameClock
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    FrameClock app(argc, argv);
    XUser pointer(QGuiApplication::primaryScreen()->devicePixelRatio());
    if (!pointer.ok() || !app.nativeInterface<QNativeInterface::QX11Application>()) {
        std::fprintf(stderr, "bench_anim: needs an X display with the XTest extension\n");
        return 2;
    }
    AnimStage stage;
    app.isBackground = [&stage](const QList<QPair<QWidget*, QRegion>>& paints) {
        return std::all_of(paints.begin(), paints.end(), [&](const auto& p) { return stage.onlySteady(p.first, p.second); });
    };
    pointer.move(stage.away());
    RowRunner runner(app, askedRows(animRows(stage, pointer)), 2, [&] {
        printReport(runner.results(), density);
        app.quit();
    });
    // The panel shows and settles before the first row.
    QTimer::singleShot(1500, &runner, [&runner] { runner.start(); });
    return app.exec();
}

// One density on an Xvfb of its own, sized so that its screen in points is the same.
bool runDensity(const char* self, int density)
{
    const std::string screen = density == 1 ? "1920x1080x24" : "3840x2160x24";
    const std::string server = "-screen 0 " + screen + " -nolisten tcp";
    const std::string d = std::to_string(density);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_SCALE_FACTOR", d.c_str(), 1);
        execlp("xvfb-run", "xvfb-run", "-a", "-s", server.c_str(), self, "--density", d.c_str(), nullptr);
        std::fprintf(stderr, "bench_anim: cannot run xvfb-run: %s\n", std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0)
        return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_anim: the density %d run failed (status %d)\n", density, status);
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--density") == 0)
        return measure(argc, argv, std::atoi(argv[2]));
    const int only = qEnvironmentVariableIntValue("BENCH_ANIM_DENSITY");
    bool ok = true;
    for (int density : {1, 2})
        if (only == 0 || only == density)
            ok = runDensity(argv[0], density) && ok;
    return ok ? 0 : 1;
}
