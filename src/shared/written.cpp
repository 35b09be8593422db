#include "shared/written.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Every byte, through to the file. A short write (a disk filling up) gives no reason of its own, so
// the rest is written again until it all went or a write says why; what is still buffered (all of a
// small file) fails only when flushed, and QSaveFile::commit() would not report that.
bool writeAll(QFileDevice& file, const QByteArray& data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 wrote = file.write(data.constData() + done, data.size() - done);
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return file.flush();
}

Written direct(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !writeAll(file, data))
        return {file.errorString()};
    file.close();
    if (file.error() != QFileDevice::NoError)
        return {file.errorString()};
    return {};
}

} // namespace

Written writeWhole(const QString& path, const QByteArray& data)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return direct(path, data);
    // Destroyed without commit(), the temporary file goes and the earlier file stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, data) || !file.commit())
        return {file.errorString()};
    return {};
}
