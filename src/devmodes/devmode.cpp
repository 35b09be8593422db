#include "devmodes/devmode.h"

#include "devmodes/probes.h"
#include "devmodes/promo.h"
#include "devmodes/snapshot.h"
#include "player/sourcekind.h"

#include <QApplication>
#include <QProcessEnvironment>

DevMode DevMode::choose(const QProcessEnvironment& env)
{
    const auto set = [&env](const char* name) { return env.contains(QLatin1String(name)); };
    const auto value = [&env](const char* name) { return env.value(QLatin1String(name)); };
    if (set("WRENFOLD_SNAPSHOT"))
        return {Kind::snapshot, value("WRENFOLD_SNAPSHOT")};
    if (set("WRENFOLD_PROBE")) {
        const QString probe = value("WRENFOLD_PROBE");
        const auto kind = SourceKind::fromRaw(probe);
        return {kind && *kind != SourceKind::youtube ? Kind::siteProbe : Kind::videoProbe, probe};
    }
    if (set("WRENFOLD_PROMO"))
        return {Kind::promo, value("WRENFOLD_PROMO")};
    if (set("WRENFOLD_ICON"))
        return {Kind::icon, value("WRENFOLD_ICON")};
    return {};
}

int runDevMode(const DevMode& mode, int& argc, char** argv)
{
    // Renderers draw the same pixels on any desktop, and probes never show their page.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("wrenfold"));
    app.setOrganizationName(QStringLiteral("wrenfold"));

    switch (mode.kind) {
    case DevMode::Kind::none:
        break;
    case DevMode::Kind::snapshot:
        Snapshot::render(mode.value);
        break;
    case DevMode::Kind::siteProbe:
        return runSiteProbe(*SourceKind::fromRaw(mode.value));
    case DevMode::Kind::videoProbe:
        return runVideoProbe(mode.value);
    case DevMode::Kind::promo:
        Promo::exportTo(mode.value);
        break;
    case DevMode::Kind::icon:
        Snapshot::icon(mode.value);
        break;
    }
    return 0;
}
