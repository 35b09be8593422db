#include "sources/web/pagescripts.h"

#include "sources/web/scriptresource.h"

#include <QLocale>

#include <cmath>

namespace PageScripts {
namespace {
QString resource(const QString& name)
{
    return scriptResource(QStringLiteral(":/web/scripts/") + name);
}
} // namespace

QString hook() { return resource(QStringLiteral("hook.js")); }
QString pause() { return resource(QStringLiteral("pause.js")); }

QString state(SourceKind kind)
{
    return resource(kind == SourceKind::youtube ? QStringLiteral("state.js")
                                                : QStringLiteral("genericstate.js"));
}

QString command(SourceKind kind)
{
    return resource(kind == SourceKind::youtube ? QStringLiteral("command.js")
                                                : QStringLiteral("genericcommand.js"));
}

QString commandCall(SourceKind kind, const QString& name, double number)
{
    return QLatin1Char('(') + command(kind) + QStringLiteral(")(\"") + name + QStringLiteral("\", ")
        + numberText(number) + QLatin1Char(')');
}

QString numberText(double number)
{
    if (!std::isfinite(number))
        number = 0;
    QString text = QLocale::c().toString(number, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace PageScripts
