/*
 * Runs an async function body in a web page and polls for its outcome. call() gives the request an
 * id and injects a script that puts a pending slot under it in window.__wfCalls; settling replaces
 * the slot, and collect() asks every 20 ms until it is no longer pending. A start that fails, a
 * slot that is gone and a timeout all report an outcome with no value and no error text. If this
 * object is destroyed in the meantime, the callback isn't called at all.
 */
#include "sources/web/asynccalls.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEnginePage>

namespace {
constexpr int collectIntervalMs = 20;
constexpr qint64 callTimeoutMs = 60000;

QString collectScript(int id)
{
    // The slot is deleted in the same run that returns it, so finished calls don't pile up in the
    // page. 'lost' is the answer when the document was replaced, since its slots went with it.
    return QStringLiteral(
               "(function (id) {"
               " var calls = window.__wfCalls;"
               " if (!calls || !(id in calls)) return 'lost';"
               " var result = calls[id];"
               " if (result.state === 'pending') return 'pending';"
               " delete calls[id];"
               " return result;"
               "})(%1)")
        .arg(id);
}
} // namespace

AsyncCalls::AsyncCalls(QWebEnginePage& page)
    : QObject(&page)
    , m_page(page)
{
}

std::optional<QString> AsyncCalls::startScript(int id, const QString& body,
                                               const QVariantMap& arguments)
{
    // Names are pasted into the script as source, which is why they are checked while the values,
    // sent as JSON, are not.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    QStringList names;
    QStringList values;
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
        if (!identifier.match(it.key()).hasMatch())
            return std::nullopt;
        // Both lists grow in step, so each parameter meets its own value: the argument "path"
        // becomes the parameter path and receives args['path'].
        names << it.key();
        values << QStringLiteral("args['%1']").arg(it.key());
    }
    const QString json = QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(arguments)).toJson(QJsonDocument::Compact));
    // One substitution pass, so nothing in the body is read as a placeholder.
    return QStringLiteral(
               "(function (id, args) {"
               " var calls = window.__wfCalls || (window.__wfCalls = {});"
               " calls[id] = { state: 'pending' };"
               " (async function (%1) {\n%2\n}).call(null%3).then("
               "  function (value) { calls[id] = { state: 'done', value: value === undefined ? null : value }; },"
               "  function (error) {"
               "   var text = '';"
               // A value with no text of its own (null, undefined, a null message, or a
               // throwing one) leaves it empty.
               "   try {"
               "    if (error !== null && error !== undefined) {"
               "     var message = error.message;"
               "     if (message !== null)"
               "      text = String(message === undefined || message === '' ? error : message);"
               "    }"
               "   } catch (e) {}"
               "   calls[id] = { state: 'failed', error: text };"
               "  });"
               " return true;"
               "})(%4, %5)")
        .arg(names.join(QStringLiteral(", ")), body,
             values.isEmpty() ? QString() : QStringLiteral(", ") + values.join(QStringLiteral(", ")),
             QString::number(id), json);
}

void AsyncCalls::call(const QString& body, const QVariantMap& arguments, Done done)
{
    const int id = m_nextId++;
    const std::optional<QString> script = startScript(id, body, arguments);
    if (!script) {
        done({});
        return;
    }
    // Fixed once and handed through every round of collect(), so the minute covers the whole call
    // and not each round.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + callTimeoutMs;
    QPointer<AsyncCalls> self(this);
    m_page.runJavaScript(*script, [self, id, done, deadline](const QVariant& started) {
        if (!self)
            return;
        if (started.toBool() != true) {
            done({}); // a syntax error in the body, or no document
            return;
        }
        self->collect(id, done, deadline);
    });
}

void AsyncCalls::collect(int id, Done done, qint64 deadline)
{
    QPointer<AsyncCalls> self(this);
    m_page.runJavaScript(collectScript(id), [self, id, done, deadline](const QVariant& reply) {
        if (!self)
            return;
        // A settled slot arrives as a map, whose toString() is empty, so it can't be taken for
        // this word.
        if (reply.toString() == QLatin1String("pending")) {
            // Time is checked only while the slot is pending; a result that is ready is delivered
            // even after the deadline.
            if (QDateTime::currentMSecsSinceEpoch() > deadline) {
                done({});
                return;
            }
            QTimer::singleShot(collectIntervalMs, self, [self, id, done, deadline] {
                self->collect(id, done, deadline);
            });
            return;
        }
        // The plain reply 'lost' converts to an empty map, so it falls to the last branch with an
        // empty error text.
        const QVariantMap result = reply.toMap();
        if (result.value(QStringLiteral("state")).toString() == QLatin1String("done"))
            done({result.value(QStringLiteral("value")), {}});
        else
            done({std::nullopt, result.value(QStringLiteral("error")).toString()});
    });
}
