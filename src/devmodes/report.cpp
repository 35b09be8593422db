/*
 * Carries out the renderers' file operations and reports how they went. The free functions return
 * a Written that holds the failure text, and Report turns a failed one into a status line on
 * standard output and a reason on standard error.
 */
#include "devmodes/report.h"

#include "shared/lang.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <filesystem>

namespace Render {

Written write(const QString& path, const QByteArray& data)
{
    // Refusing empty data here leaves any file already at the path untouched.
    if (data.isEmpty())
        return {L(QStringLiteral("нечего записать"), QStringLiteral("nothing to write"))};
    return writeWhole(path, data);
}

Written makeDirectory(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    // Only the error code counts: a directory that already exists is no error.
    if (error)
        return {QString::fromLocal8Bit(error.message())};
    return {};
}

Written move(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    if (error)
        return {QString::fromLocal8Bit(error.message())};
    return {};
}

void say(const QString& label, const QString& text)
{
    // Flushing at once keeps this line ahead of the reason that check then sends to standard
    // error.
    const QByteArray line = (label + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
}

Report::Report(const QString& failure)
    : m_failure(failure)
{
}

bool Report::write(const QString& name, const QString& path, const QByteArray& data)
{
    return check(name, path, Render::write(path, data));
}

bool Report::check(const QString& name, const QString& path, const Written& outcome)
{
    if (outcome)
        return true;
    say(m_failure, name);
    reason(path, outcome.failure);
    return false;
}

void Report::makeDirectory(const QString& path)
{
    if (const Written made = Render::makeDirectory(path); !made)
        reason(path, made.failure);
}

void Report::reason(const QString& path, const QString& failure)
{
    // Nothing clears this flag, so one failure marks the whole run.
    m_failed = true;
    std::fprintf(stderr, "wrenfold: %s: %s\n", qPrintable(path), qPrintable(failure));
}

} // namespace Render
