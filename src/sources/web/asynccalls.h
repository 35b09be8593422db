#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWebEnginePage;

// How an async call settled: its value, or none and the text of what the body
// threw (its message, else the value as text). The text is empty when there is
// nothing to tell: the call could not run, its document went away, time ran
// out, or the thrown value has no text.
struct AsyncOutcome {
    std::optional<QVariant> value;
    QString error;
};

// Calls an async function body in a page and hands back its settled value.
// The page cannot hand a promise back directly, so the call leaves its result
// in a page-side slot that is collected until it settles, the document goes
// away, or a minute passes.
class AsyncCalls final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const AsyncOutcome&)>;

    explicit AsyncCalls(QWebEnginePage& page);

    // Each argument becomes a parameter of that name; its value travels as
    // JSON data, never as script source.
    void call(const QString& body, const QVariantMap& arguments, Done done);

    // The script that starts call `id`; none when an argument name is not a
    // plain identifier.
    static std::optional<QString> startScript(int id, const QString& body,
                                              const QVariantMap& arguments);

private:
    void collect(int id, Done done, qint64 deadline);

    QWebEnginePage& m_page;
    int m_nextId = 0;
};
