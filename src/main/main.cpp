#include "devmodes/devmode.h"
#include "main/appdelegate.h"
#include "main/startupenv.h"
#include "shared/heapreuse.h"
#include "shared/lang.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

// Used for the single-instance lock.
const QString builtInIdentifier = QStringLiteral("app.wrenfold.Wrenfold");

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    reuseFreedPictureMemory();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const DevMode mode = DevMode::choose(env);
    // Before the start-up notes: the refusal is the one line printed.
    if (refuseBlankOutput(mode))
        return 1;
    const StartupEnvironment startup = StartupEnvironment::prepare(env, mode.runsWebEngine(), argc, argv);
    // Developer modes replace the application and run before the single-instance check.
    if (mode.kind != DevMode::Kind::none)
        return runDevMode(mode, argc, argv);
    // Without a display Qt would abort with its own plugin message.
    if (!startup.graphical)
        return StartupEnvironment::reportNoDisplay();

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("wrenfold"));
    app.setOrganizationName(QStringLiteral("wrenfold"));
    // A tray application: closing the sign-in window must not end it.
    app.setQuitOnLastWindowClosed(false);

    const SingleInstance instance(builtInIdentifier);
    if (instance.heldByAnother())
        return 0;
    if (!instance.acquired())
        std::fprintf(stderr, "%s\n", qPrintable(L("Wrenfold работает без защиты от второго запуска: ",
                                                  "Wrenfold runs without its single-instance lock: ")
                                                + instance.problem()));

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
