#include "platform/loginitem.h"

#include "shared/written.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace LoginItem {
namespace {

// Exec= takes a quoted argument: backslash, quote, backtick and dollar are escaped,
// and a literal percent sign is doubled, so the path is never read as a field code.
// Then the value itself is escaped as a desktop-entry string: its backslashes, and
// line breaks and tabs as \n, \r, \t, so a path can never start a line of its own.
// Other control characters have no escape there: such a path is refused.
std::optional<QString> quotedExec(const QString& path)
{
    QString quoted;
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    QString value = QStringLiteral("\"");
    for (QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        default:
            if (c.category() == QChar::Other_Control)
                return std::nullopt;
            value += c;
        }
    }
    return value + QLatin1Char('"');
}

} // namespace

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/wrenfold.desktop");
}

bool enabled()
{
    return QFileInfo::exists(entryPath());
}

bool setEnabled(bool on, const QString& executable)
{
    const QString path = entryPath();
    if (!on)
        return !QFileInfo::exists(path) || QFile::remove(path);
    const std::optional<QString> exec = quotedExec(executable);
    if (!exec) {
        qWarning("Launch at login: the program's path holds a control character that an autostart entry cannot hold");
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Wrenfold\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(*exec);
    const Written written = writeWhole(path, entry.toUtf8());
    if (!written)
        qWarning("Launch at login: %s: %s", qPrintable(path), qPrintable(written.failure));
    return bool(written);
}

} // namespace LoginItem
