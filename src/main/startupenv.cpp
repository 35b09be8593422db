#include "main/startupenv.h"

#include "shared/lang.h"

#include <QDir>
#include <QLoggingCategory>
#include <QProcessEnvironment>

#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The engine's context dump and the pages' own console warnings mean nothing to
// the user; page errors and everything else still print.
const char* const quietLoggingRules = "qt.webenginecontext.info=false\n"
                                      "js.info=false\n"
                                      "js.warning=false";

namespace {

// The platform named by -platform on the command line, else by QT_QPA_PLATFORM.
QString chosenPlatform(const QProcessEnvironment& env, const QStringList& arguments)
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform"))
            return arguments[i + 1];
    }
    return env.value(QStringLiteral("QT_QPA_PLATFORM"));
}

QtMessageHandler passOn = nullptr;

// The engine repeats the sandbox note in its own words; one line is enough.
void withoutEngineSandboxNote(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtInfoMsg && message == QLatin1String("Sandboxing disabled by user."))
        return;
    passOn(type, context, message);
}

QString runtimeDirFor(uid_t uid)
{
    const passwd* pw = getpwuid(uid);
    const QString user = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
    return QDir::tempPath() + QStringLiteral("/runtime-") + user;
}

} // namespace

StartupEnvironment StartupEnvironment::decide(const QProcessEnvironment& env, const QStringList& arguments,
                                              bool root, bool webEngine, const QString& defaultRuntimeDir)
{
    StartupEnvironment out;
    const auto set = [&out](const char* name, const QByteArray& value) { out.variables.append({QByteArray(name), value}); };
    const bool x11 = !env.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();

    QString platform = chosenPlatform(env, arguments);
    // Drawer positioning needs X11: on a Wayland session run through XWayland when
    // it is there, unless the user chose a platform.
    if (platform.isEmpty()
        && (wayland || env.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland"))) {
        platform = x11 ? QStringLiteral("xcb") : QStringLiteral("wayland");
        set("QT_QPA_PLATFORM", platform.toLatin1());
    }
    // Qt tries each platform of a list in turn; any other platform (offscreen, vnc)
    // needs no session of ours.
    out.graphical = false;
    const QStringList candidates = platform.isEmpty() ? QStringList {QStringLiteral("xcb")}
                                                      : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& p : candidates) {
        if (p.startsWith(QLatin1String("xcb")) ? x11 : p.startsWith(QLatin1String("wayland")) ? wayland : true)
            out.graphical = true;
    }

    // Chromium refuses to run as root with its sandbox on; a fresh machine's only
    // user is often root. A process that never starts the engine has nothing to switch off.
    if (webEngine && root && !env.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"))) {
        set("QTWEBENGINE_DISABLE_SANDBOX", "1");
        out.notes << L(QStringLiteral("запуск от root: песочница веб-движка отключена"),
                       QStringLiteral("running as root: the web engine's sandbox is off"));
    }

    // Qt warns in every process it starts when this is missing; set what it would fall back to.
    if (env.value(QStringLiteral("XDG_RUNTIME_DIR")).isEmpty())
        set("XDG_RUNTIME_DIR", QFile::encodeName(defaultRuntimeDir));
    return out;
}

StartupEnvironment StartupEnvironment::prepare(const QProcessEnvironment& env, bool webEngine, int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const uid_t uid = geteuid();
    StartupEnvironment out = decide(env, arguments, uid == 0, webEngine, runtimeDirFor(uid));
    bool sandboxOff = false;
    for (const auto& [name, value] : std::as_const(out.variables)) {
        if (name == "XDG_RUNTIME_DIR")
            ::mkdir(value.constData(), 0700);
        sandboxOff = sandboxOff || name == "QTWEBENGINE_DISABLE_SANDBOX";
        qputenv(name.constData(), value);
    }
    QLoggingCategory::setFilterRules(QString::fromLatin1(quietLoggingRules));
    for (const QString& note : std::as_const(out.notes))
        std::fprintf(stderr, "wrenfold: %s\n", qPrintable(note));
    if (sandboxOff && !passOn)
        passOn = qInstallMessageHandler(withoutEngineSandboxNote);
    return out;
}

int StartupEnvironment::reportNoDisplay()
{
    std::fprintf(stderr, "wrenfold: %s\n",
                 qPrintable(L(QStringLiteral("нет графического сеанса: не задан ни DISPLAY, ни WAYLAND_DISPLAY; "
                                             "scripts/run.sh запускает Wrenfold на виртуальном экране"),
                              QStringLiteral("no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set; "
                                             "scripts/run.sh starts Wrenfold on a virtual display"))));
    return 1;
}
