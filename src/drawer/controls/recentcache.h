#pragma once

#include <QHash>
#include <algorithm>
#include <limits>

// A bounded cache of pictures: when full, the least recently used entry makes room, never the
// whole cache at once (a full cache cleared would be drawn again all together, mid-animation).
template <class Key, class Value>
class RecentCache {
public:
    explicit RecentCache(qsizetype capacity) : m_capacity(capacity) {}

    // The entry for key, now the most recent; null if there is none.
    Value* find(const Key& key)
    {
        const auto found = m_entries.find(key);
        return found == m_entries.end() ? nullptr : use(*found);
    }

    // The entry for key, made by make() and kept if there is none; now the most recent.
    template <class Make>
    Value& obtain(const Key& key, const Make& make)
    {
        if (Value* found = find(key))
            return *found;
        return insert(key, make());
    }

    // The entry whose key is nearest by distance (negative: not a candidate), now the most
    // recent; null if there is none.
    template <class Distance>
    Value* nearest(const Distance& distance)
    {
        Entry* best = nullptr;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            const double d = distance(it.key());
            if (d >= 0 && d < bestDistance) {
                best = &*it;
                bestDistance = d;
            }
        }
        return best ? use(*best) : nullptr;
    }

    // Keeps value for key as the most recent entry.
    Value& insert(const Key& key, Value value)
    {
        if (m_entries.size() >= m_capacity && !m_entries.contains(key)) {
            const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                                 [](const Entry& a, const Entry& b) { return a.used < b.used; });
            m_entries.erase(oldest);
        }
        return *use(m_entries.insert(key, {std::move(value), 0}).value());
    }

    // Drops every entry whose key matches.
    template <class Match>
    void eraseIf(const Match& match)
    {
        m_entries.removeIf([&](const auto& entry) { return match(entry.key()); });
    }

private:
    struct Entry {
        Value value;
        quint64 used;
    };

    Value* use(Entry& entry)
    {
        entry.used = ++m_clock;
        return &entry.value;
    }

    qsizetype m_capacity;
    QHash<Key, Entry> m_entries;
    quint64 m_clock = 0;
};
