#include "sources/web/webengine.h"

#include <QByteArray>
#include <QWebEngineProfile>

namespace WebEngine {
namespace {
// Chromium reads these once, when the engine starts; a hidden page must keep
// its timers and its playback running at full rate.
void keepBackgroundPagesRunning()
{
    static const char* const switches[] = {
        "--disable-background-timer-throttling",
        "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows",
    };
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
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

} // namespace WebEngine
