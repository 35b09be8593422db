/*
 * Reads the developer mode from environment variables and runs it to an exit status. choose()
 * settles the mode and keeps the variable's raw value; refuseBlankOutput() judges that value for
 * the modes that write files; runDevMode() creates the application object and hands the value to
 * the renderer or probe. runDevMode() does not call the blank check itself, so a caller has to do
 * that first.
 */
#include "devmodes/devmode.h"

#include "devmodes/probes.h"
#include "devmodes/promo.h"
#include "devmodes/snapshot.h"
#include "player/sourcekind.h"
#include "shared/lang.h"

#include <QApplication>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

constexpr char snapshotVariable[] = "WRENFOLD_SNAPSHOT";
constexpr char probeVariable[] = "WRENFOLD_PROBE";
constexpr char promoVariable[] = "WRENFOLD_PROMO";
constexpr char iconVariable[] = "WRENFOLD_ICON";

// The variable whose value is where a renderer writes; none for the probes.
const char* outputVariable(DevMode::Kind kind)
{
    switch (kind) {
    case DevMode::Kind::snapshot:
        return snapshotVariable;
    case DevMode::Kind::promo:
        return promoVariable;
    case DevMode::Kind::icon:
        return iconVariable;
    // No mode and both probes end up here, which exempts them from the blank path check.
    default:
        return nullptr;
    }
}

int exitStatus(bool allWritten)
{
    return allWritten ? 0 : 1;
}

} // namespace

DevMode DevMode::choose(const QProcessEnvironment& env)
{
    const auto set = [&env](const char* name) { return env.contains(QLatin1String(name)); };
    const auto value = [&env](const char* name) { return env.value(QLatin1String(name)); };
    // The order of these tests is the precedence: with both the snapshot and the promo variable
    // set, the snapshot wins.
    if (set(snapshotVariable))
        return {Kind::snapshot, value(snapshotVariable)};
    if (set(probeVariable)) {
        const QString probe = value(probeVariable);
        const auto kind = SourceKind::fromRaw(probe);
        // A known source other than youtube gets the site probe. The word youtube, an unknown word
        // and an empty value all go to the video probe, which receives the text as its video.
        return {kind && *kind != SourceKind::youtube ? Kind::siteProbe : Kind::videoProbe, probe};
    }
    if (set(promoVariable))
        return {Kind::promo, value(promoVariable)};
    if (set(iconVariable))
        return {Kind::icon, value(iconVariable)};
    return {};
}

bool DevMode::runsWebEngine() const
{
    return kind == Kind::none || kind == Kind::siteProbe || kind == Kind::videoProbe;
}

// Paths are built by appending "/" and a name, so an empty one would write into the filesystem
// root, and a blank one into the working directory.
bool refuseBlankOutput(const DevMode& mode)
{
    const char* variable = outputVariable(mode.kind);
    // Trimming serves only this test; the mode keeps its value with the blanks around it.
    if (!variable || !mode.value.trimmed().isEmpty())
        return false;
    std::fprintf(stderr, "wrenfold: %s\n",
                 qPrintable(L(QStringLiteral("%1 не задаёт путь (пусто или одни пробелы): ничего не записано"),
                              QStringLiteral("%1 names no path (it is empty or blank): nothing was written"))
                                .arg(QLatin1String(variable))));
    return true;
}

int runDevMode(const DevMode& mode, int& argc, char** argv)
{
    // Renderers draw the same pixels on any desktop, and probes never show their page.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads this attribute and the platform variable while the application object is being
    // built, so both must be set before it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("wrenfold"));
    app.setOrganizationName(QStringLiteral("wrenfold"));

    switch (mode.kind) {
    case DevMode::Kind::none:
        break;
    case DevMode::Kind::snapshot:
        return exitStatus(Snapshot::render(mode.value));
    case DevMode::Kind::siteProbe:
        // The dereference relies on choose(), which picks this kind only after fromRaw() has
        // recognised the same value. A mode put together by hand must keep to that.
        return runSiteProbe(*SourceKind::fromRaw(mode.value));
    case DevMode::Kind::videoProbe:
        return runVideoProbe(mode.value);
    case DevMode::Kind::promo:
        return exitStatus(Promo::exportTo(mode.value));
    case DevMode::Kind::icon:
        return exitStatus(Snapshot::icon(mode.value));
    }
    return 0;
}
