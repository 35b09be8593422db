#include "sources/web/scriptresource.h"

#include <QFile>
#include <QHash>

QString scriptResource(const QString& path)
{
    static QHash<QString, QString> cache;
    if (const auto found = cache.constFind(path); found != cache.constEnd())
        return *found;
    QFile file(path);
    // The scripts are compiled in; a missing one is a build fault.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("page script %s is missing", qPrintable(path));
    return *cache.insert(path, QString::fromUtf8(file.readAll()));
}
