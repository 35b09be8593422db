#include "platform/settings.h"

#include <QSettings>

#include <cmath>

namespace {

QVariant stored(const QString& key)
{
    QSettings settings(QStringLiteral("wrenfold"), QStringLiteral("wrenfold"));
    return settings.value(key);
}

} // namespace

namespace Settings {

QString text(const QString& key, const QString& fallback)
{
    const QVariant v = stored(key);
    return v.typeId() == QMetaType::QString ? v.toString() : fallback;
}

long long integer(const QString& key, long long fallback)
{
    bool ok = false;
    const long long value = stored(key).toLongLong(&ok);
    return ok ? value : fallback;
}

double number(const QString& key, double fallback)
{
    bool ok = false;
    const double value = stored(key).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

bool flag(const QString& key, bool fallback)
{
    const QVariant v = stored(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // The ini format hands booleans back as text.
    const QString s = v.toString();
    if (s == QLatin1String("true"))
        return true;
    if (s == QLatin1String("false"))
        return false;
    return fallback;
}

bool contains(const QString& key)
{
    QSettings settings(QStringLiteral("wrenfold"), QStringLiteral("wrenfold"));
    return settings.contains(key);
}

void set(const QString& key, const QVariant& value)
{
    QSettings settings(QStringLiteral("wrenfold"), QStringLiteral("wrenfold"));
    settings.setValue(key, value);
}

void remove(const QString& key)
{
    QSettings settings(QStringLiteral("wrenfold"), QStringLiteral("wrenfold"));
    settings.remove(key);
}

} // namespace Settings
