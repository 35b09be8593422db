/*
 * Chooses between Russian and English once per process, and L() returns the matching text of each
 * pair.
 */
#include "shared/lang.h"

#include <QLocale>
#include <QProcessEnvironment>

namespace Lang {

bool russianFor(const std::optional<QString>& envValue, const QStringList& preferred)
{
    // A set variable decides alone: "en" gives English even on a Russian system.
    if (envValue)
        return envValue->startsWith(QLatin1String("ru"));
    const QString first = preferred.isEmpty() ? QStringLiteral("en") : preferred.first();
    return first.startsWith(QLatin1String("ru"));
}

bool isRussian()
{
    static const bool russian = [] {
        const auto env = QProcessEnvironment::systemEnvironment();
        std::optional<QString> value;
        // contains() tells an unset variable from a set one; only an unset one lets the system
        // languages decide.
        if (env.contains(QStringLiteral("WRENFOLD_LANG")))
            value = env.value(QStringLiteral("WRENFOLD_LANG"));
        return russianFor(value, QLocale::system().uiLanguages());
    }();
    return russian;
}

} // namespace Lang

QString L(const QString& russian, const QString& english)
{
    return Lang::isRussian() ? russian : english;
}
