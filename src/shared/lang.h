#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Lang {
// Decided once, on first use: WRENFOLD_LANG wins over the preferred languages.
bool isRussian();
// The rule on its own, for callers that hold the inputs.
bool russianFor(const std::optional<QString>& envValue, const QStringList& preferred);
}

// Every user-facing text is a Russian/English pair.
QString L(const QString& russian, const QString& english);
