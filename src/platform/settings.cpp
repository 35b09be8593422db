#include "platform/settings.h"

#include <QHash>
#include <QSettings>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

QSettings& opened(std::optional<QSettings>& settings)
{
    if (!settings)
        settings.emplace(QStringLiteral("wrenfold"), QStringLiteral("wrenfold"));
    return *settings;
}

// Saving the settings file syncs it to disk, which can take from a frame to a tenth of a second,
// and values are set from the middle of animations (a skin change, a drag's end). So changes are
// held here, read back from here, and written on a thread of their own, in order.
class Writer {
public:
    Writer()
    {
        // Qt's settings cache comes to life before this writer, so it outlives the last write.
        const QSettings cache(QStringLiteral("wrenfold"), QStringLiteral("wrenfold"));
        m_thread = std::thread([this] { run(); });
    }

    ~Writer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // A change still to be written: the value, or nothing for a removal.
    std::optional<std::optional<QVariant>> pending(const QString& key)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_pending.constFind(key);
        if (it == m_pending.cend())
            return std::nullopt;
        return it->value;
    }

    void change(const QString& key, const std::optional<QVariant>& value)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_pending.insert(key, Change {value, ++m_changes});
        }
        m_wake.notify_all();
    }

    void flush()
    {
        std::unique_lock lock(m_mutex);
        m_written.wait(lock, [this] { return m_pending.isEmpty(); });
    }

private:
    struct Change {
        std::optional<QVariant> value;
        quint64 number;
    };

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.isEmpty(); });
            if (m_pending.isEmpty())
                return;
            const QHash<QString, Change> batch = m_pending;
            lock.unlock();
            write(batch);
            lock.lock();
            // A key changed again meanwhile stays pending with its newer value.
            for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
                if (m_pending.value(it.key()).number == it->number)
                    m_pending.remove(it.key());
            }
            m_written.notify_all();
        }
    }

    static void write(const QHash<QString, Change>& batch)
    {
        std::optional<QSettings> settings;
        for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
            if (it->value)
                opened(settings).setValue(it.key(), *it->value);
            else
                opened(settings).remove(it.key());
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    QHash<QString, Change> m_pending;
    quint64 m_changes = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

Writer& writer()
{
    static Writer w;
    return w;
}

std::optional<QVariant> stored(const QString& key)
{
    if (const auto change = writer().pending(key))
        return *change;
    const QSettings settings(QStringLiteral("wrenfold"), QStringLiteral("wrenfold"));
    if (!settings.contains(key))
        return std::nullopt;
    return settings.value(key);
}

} // namespace

namespace Settings {

QString text(const QString& key, const QString& fallback)
{
    const QVariant v = stored(key).value_or(QVariant());
    return v.typeId() == QMetaType::QString ? v.toString() : fallback;
}

long long integer(const QString& key, long long fallback)
{
    bool ok = false;
    const long long value = stored(key).value_or(QVariant()).toLongLong(&ok);
    return ok ? value : fallback;
}

double number(const QString& key, double fallback)
{
    bool ok = false;
    const double value = stored(key).value_or(QVariant()).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

bool flag(const QString& key, bool fallback)
{
    const QVariant v = stored(key).value_or(QVariant());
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
    return stored(key).has_value();
}

void set(const QString& key, const QVariant& value)
{
    writer().change(key, value);
}

void remove(const QString& key)
{
    writer().change(key, std::nullopt);
}

void flush()
{
    writer().flush();
}

} // namespace Settings
