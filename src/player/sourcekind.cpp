/*
 * Maps each music service to its stored name, display names and platform facts. fromRaw() finds a
 * kind by comparing rawValue() across allCases(), so a new service must appear in both. Only the
 * Apple kind depends on an installed application; the others count as installed at all times.
 */
#include "player/sourcekind.h"

#include "shared/lang.h"
#include "platform/musicapp.h"

QList<SourceKind> SourceKind::allCases()
{
    return {youtube, spotify, apple, yandex};
}

std::optional<SourceKind> SourceKind::fromRaw(const QString& raw)
{
    for (SourceKind kind : allCases())
        if (kind.rawValue() == raw)
            return kind;
    return std::nullopt;
}

// These strings are read back from the settings and must stay the same; display text belongs in
// name().
QString SourceKind::rawValue() const
{
    switch (m_kind) {
    case youtube: return QStringLiteral("youtube");
    case spotify: return QStringLiteral("spotify");
    case apple: return QStringLiteral("apple");
    case yandex: return QStringLiteral("yandex");
    }
    return {};
}

QString SourceKind::name() const
{
    switch (m_kind) {
    case youtube: return QStringLiteral("YouTube Music");
    case spotify: return QStringLiteral("Spotify");
    case apple: return QStringLiteral("Apple Music");
    case yandex: return L("Яндекс Музыка", "Yandex Music");
    }
    return {};
}

QString SourceKind::shortName() const
{
    switch (m_kind) {
    case youtube: return QStringLiteral("YT");
    case spotify: return QStringLiteral("SPOT");
    case apple: return QStringLiteral("APPLE");
    case yandex: return L("ЯМ", "YM");
    }
    return {};
}

std::optional<QString> SourceKind::bundleID() const
{
    if (m_kind == apple)
        return QStringLiteral("com.apple.Music");
    return std::nullopt;
}

bool SourceKind::installed() const
{
    // The short circuit means the platform is queried for the Apple kind alone.
    return m_kind != apple || MusicAppWorkspace::current().installed();
}
