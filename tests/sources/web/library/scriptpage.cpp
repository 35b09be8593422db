#include "scriptpage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Tests never reach the internet: every network request of the page is refused.
class NoNetwork final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss")
            info.block(true);
    }
};

constexpr int collectMs = 20;
constexpr int waitMs = 30000;

} // namespace

ScriptPage::ScriptPage()
    : m_profile(new QWebEngineProfile(this))
    , m_view(new QWebEngineView)
    , m_page(new QWebEnginePage(m_profile, m_view))
{
    m_profile->setUrlRequestInterceptor(new NoNetwork(m_profile));
    m_view->setPage(m_page);
    // A shown view keeps the page visible, so its timers are not throttled.
    m_view->resize(1000, 700);
    m_view->show();
}

ScriptPage::~ScriptPage()
{
    delete m_view;
}

bool ScriptPage::load(const QString& fixture, const QUrl& base)
{
    QFile file(QStringLiteral(WF_LIBRARY_FIXTURES "/") + fixture);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
    m_page->setHtml(QString::fromUtf8(file.readAll()), base);
    return loaded.wait(waitMs) && loaded.first().first().toBool();
}

QVariant ScriptPage::run(const QString& script)
{
    QVariant result;
    bool done = false;
    evaluate(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, waitMs))
        qWarning("script did not answer");
    return result;
}

std::optional<QVariant> ScriptPage::call(const QString& body, const QVariantMap& arguments)
{
    std::optional<QVariant> result;
    bool done = false;
    callAsync(body, arguments, [&](const std::optional<QVariant>& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, waitMs))
        qWarning("call did not settle");
    return result;
}

void ScriptPage::evaluate(const QString& script, std::function<void(const QVariant&)> done)
{
    m_page->runJavaScript(script, [done](const QVariant& value) { done(value); });
}

void ScriptPage::callAsync(const QString& body, const QVariantMap& arguments,
                           std::function<void(const std::optional<QVariant>&)> done)
{
    const int id = m_nextCall++;
    const QString json = QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(arguments)).toJson(QJsonDocument::Compact));
    QStringList names;
    QStringList values;
    for (const QString& name : arguments.keys()) {
        names << name;
        values << QStringLiteral("args[\"%1\"]").arg(name);
    }
    const QString start =
        QStringLiteral("(function (id, args) { const calls = window.__testCalls || (window.__testCalls = {});"
                       " calls[id] = { state: 'pending' };"
                       " (async function (") + names.join(',') + QStringLiteral(") {\n") + body
        + QStringLiteral("\n})(") + values.join(',')
        + QStringLiteral(").then(v => { calls[id] = { state: 'done', value: v }; },"
                         " e => { calls[id] = { state: 'failed', error: String(e) }; });"
                         " return true; })(")
        + QString::number(id) + QLatin1Char(',') + json + QLatin1Char(')');
    QPointer<ScriptPage> self = this;
    m_page->runJavaScript(start, [self, id, done](const QVariant& started) {
        if (!self)
            return;
        if (!started.toBool()) {
            done(std::nullopt);
            return;
        }
        self->collect(id, done, waitMs / collectMs);
    });
}

void ScriptPage::collect(int id, std::function<void(const std::optional<QVariant>&)> done, int triesLeft)
{
    QPointer<ScriptPage> self = this;
    const QString script =
        QStringLiteral("(function (id) { const r = (window.__testCalls || {})[id]; return r || { state: 'lost' }; })(%1)")
            .arg(id);
    m_page->runJavaScript(script, [self, id, done, triesLeft](const QVariant& reply) {
        if (!self)
            return;
        const QVariantMap result = reply.toMap();
        const QString state = result.value("state").toString();
        if (state == "pending" && triesLeft > 0) {
            QTimer::singleShot(collectMs, self, [self, id, done, triesLeft] {
                self->collect(id, done, triesLeft - 1);
            });
            return;
        }
        if (state == "done")
            done(result.value("value"));
        else
            done(std::nullopt);
    });
}

void ScriptPage::open(const QUrl& url, bool autoplay)
{
    opened.append({url, autoplay});
}
