#pragma once

#include <QList>
#include <QString>
#include <optional>

// The four music services behind the one source interface.
class SourceKind {
public:
    enum Kind { youtube, spotify, apple, yandex };

    constexpr SourceKind(Kind kind) : m_kind(kind) {}
    constexpr operator Kind() const { return m_kind; }

    static QList<SourceKind> allCases();
    static std::optional<SourceKind> fromRaw(const QString& raw);

    QString rawValue() const;
    QString name() const;
    // What the digital player's screen shows.
    QString shortName() const;
    // Only the Music app has one.
    std::optional<QString> bundleID() const;
    // Asked of the platform on every read.
    bool installed() const;

private:
    Kind m_kind;
};

inline size_t qHash(SourceKind kind, size_t seed = 0) noexcept
{
    return static_cast<size_t>(SourceKind::Kind(kind)) ^ seed;
}
