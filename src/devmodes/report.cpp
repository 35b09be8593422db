#include "devmodes/report.h"

#include "shared/lang.h"

#include <QFile>

#include <cstdio>
#include <filesystem>

namespace Render {

Written write(const QString& path, const QByteArray& data)
{
    if (data.isEmpty())
        return {L(QStringLiteral("нечего записать"), QStringLiteral("nothing to write"))};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {file.errorString()};
    // A large write fails at once, and a later clean close would clear its error.
    if (file.write(data) != data.size())
        return {file.errorString()};
    // What is still buffered (all of a small file) fails only when the close flushes it.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return {file.errorString()};
    return {};
}

Written makeDirectory(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (error)
        return {QString::fromLocal8Bit(error.message())};
    return {};
}

void say(const QString& label, const QString& text)
{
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
    m_failed = true;
    std::fprintf(stderr, "wrenfold: %s: %s\n", qPrintable(path), qPrintable(failure));
}

} // namespace Render
