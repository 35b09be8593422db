#pragma once

#include "platform/musicapp.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Compiles script texts once and runs them, all on the main thread.
class ScriptBridge {
public:
    // The cache is emptied before a new text is added to this many entries.
    static constexpr int cacheLimit = 61;

    // The cached compiled script for the text; compiled and stored on a miss.
    std::shared_ptr<CompiledScript> compile(const QString& source);
    // Compiles and runs; nothing when either step fails or the run raised an error.
    std::optional<ScriptDescriptor> exec(const QString& source);
    // Reads the reply as text; a missing reply or one without text gives nothing.
    std::optional<QString> text(const QString& source);

    int cacheSize() const { return int(m_scripts.size()); }
    bool isCached(const QString& source) const { return m_scripts.contains(source); }

private:
    QHash<QString, std::shared_ptr<CompiledScript>> m_scripts;
};

// The text as a quoted literal of the scripting language.
QString appleScriptString(const QString& s);
// The fields of one reply line, empty ones included.
QStringList tabFields(const QString& line);
