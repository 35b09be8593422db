/*
 * Runs script texts and keeps their compiled form under the exact text, so a repeated query such
 * as the state poll is compiled once. Failures at any step come out as an empty optional, without
 * the reason. Two helpers quote text going into a script and split a reply line coming out.
 */
#include "sources/music-app/scriptbridge.h"

std::shared_ptr<CompiledScript> ScriptBridge::compile(const QString& source)
{
    if (const auto cached = m_scripts.constFind(source); cached != m_scripts.constEnd())
        return cached.value();
    // Texts carrying values add an entry each; empty the whole cache rather than evict singly.
    if (m_scripts.size() >= cacheLimit)
        m_scripts.clear();
    std::shared_ptr<CompiledScript> script = ScriptHost::current().compile(source);
    // A failed compile isn't stored, so the same text is compiled again on the next call.
    if (!script)
        return nullptr;
    m_scripts.insert(source, script);
    return script;
}

std::optional<ScriptDescriptor> ScriptBridge::exec(const QString& source)
{
    const std::shared_ptr<CompiledScript> script = compile(source);
    if (!script)
        return std::nullopt;
    ScriptRun run = script->execute();
    if (run.error)
        return std::nullopt;
    return std::move(run.result);
}

std::optional<QString> ScriptBridge::text(const QString& source)
{
    const std::optional<ScriptDescriptor> reply = exec(source);
    if (!reply)
        return std::nullopt;
    return reply->text;
}

QString appleScriptString(const QString& s)
{
    QString escaped = s;
    // Backslashes first, so the ones added for quotes stay single.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // With both steps done, a\b"c becomes "a\\b\"c", outer quotes included.
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QStringList tabFields(const QString& line)
{
    return line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
}
