/*
 * Picks the playback script for a source kind and turns a command script into a call the page can
 * evaluate. The texts come through scriptResource, which reads a path once and keeps it. A command
 * call joins the script, a name and the digits of a number into one expression.
 */
#include "sources/web/pagescripts.h"

#include "sources/web/scriptresource.h"

#include <charconv>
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
    // The name goes between the quotes unescaped, so it must hold no quote, backslash or line
    // break.
    return QLatin1Char('(') + command(kind) + QStringLiteral(")(\"") + name + QStringLiteral("\", ")
        + numberText(number) + QLatin1Char(')');
}

QString numberText(double number)
{
    if (!std::isfinite(number))
        number = 0;
    // Plain positional digits, the fewest that read back exactly: never an exponent.
    char digits[400];
    // 400 characters are enough for the longest fixed form, under 330 for the tiniest doubles, so
    // the error code is not looked at.
    const auto end = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed).ptr;
    QString text = QString::fromLatin1(digits, end - digits);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace PageScripts
