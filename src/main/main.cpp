#include "devmodes/devmode.h"
#include "main/appdelegate.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

// Used for the single-instance lock.
const QString builtInIdentifier = QStringLiteral("app.wrenfold.Wrenfold");

// Drawer positioning needs X11: on a Wayland session run through XWayland,
// unless the user chose a platform.
void preferX11(const QProcessEnvironment& env)
{
    if (env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        return;
    if (env.contains(QStringLiteral("WAYLAND_DISPLAY"))
        || env.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Developer modes replace the application and run before the single-instance check.
    if (const DevMode mode = DevMode::choose(env); mode.kind != DevMode::Kind::none)
        return runDevMode(mode, argc, argv);
    preferX11(env);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("wrenfold"));
    app.setOrganizationName(QStringLiteral("wrenfold"));
    // A tray application: closing the sign-in window must not end it.
    app.setQuitOnLastWindowClosed(false);

    const SingleInstance instance(builtInIdentifier);
    if (!instance.acquired())
        return 0;

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
