#include "sources/web/webengine.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace WebEngine {
namespace {
// The Chromium switches after --webEngineArgs on the command line. Qt reads
// them only while QTWEBENGINE_CHROMIUM_FLAGS is unset, so once we set it they
// must travel in it too (where a blank splits them, as with any flag there).
QByteArray commandLineSwitches()
{
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).compare(QLatin1String("--webEngineArgs"), Qt::CaseInsensitive) == 0)
            return arguments.mid(i + 1).join(QLatin1Char(' ')).toLocal8Bit();
    }
    return {};
}

// Chromium reads these once, when the engine starts; a hidden page must keep
// its timers and its playback running at full rate.
void keepBackgroundPagesRunning()
{
    static const char* const switches[] = {
        "--disable-background-timer-throttling",
        "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows",
    };
    QByteArray flags = qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")
        ? qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")
        : commandLineSwitches();
    for (const char* flag : switches) {
        if (!flags.contains(flag))
            flags += (flags.isEmpty() ? "" : " ") + QByteArray(flag);
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
} // namespace

QWebEngineProfile* profile()
{
    static QWebEngineProfile* const shared = [] {
        keepBackgroundPagesRunning();
        auto* made = new QWebEngineProfile(QStringLiteral("wrenfold"));
        made->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
        return made;
    }();
    return shared;
}

QWebEngineScript documentStartScript(const QString& name, const QString& source, Frames frames)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(frames == Frames::all);
    return script;
}

} // namespace WebEngine
