/*
 * Drives a real web engine page for the tests. The constructor connects profile, view, page and
 * call bridge, and load() then fills the page with a fixture. evaluate() and callAsync() answer
 * through callbacks; run() and call() wrap them and process events until the callback has come or
 * the wait runs out. open() loads nothing and only records what was asked.
 */
#include "scriptpage.h"

#include "sources/web/asynccalls.h"

#include <QFile>
#include <QSignalSpy>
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
    // Other schemes pass, which setHtml() needs: it hands its content to the page as a data: URL.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss")
            info.block(true);
    }
};

constexpr int waitMs = 30000;

} // namespace

ScriptPage::ScriptPage()
    : m_profile(new QWebEngineProfile(this))
    , m_view(new QWebEngineView)
    , m_page(new QWebEnginePage(m_profile, m_view))
    , m_calls(new AsyncCalls(*m_page))
{
    m_profile->setUrlRequestInterceptor(new NoNetwork(m_profile));
    m_view->setPage(m_page);
    // A shown view keeps the page visible, so its timers are not throttled.
    m_view->resize(1000, 700);
    m_view->show();
}

ScriptPage::~ScriptPage()
{
    // The page is a child of the view and goes with it here, before the QObject destructor deletes
    // the profile. A page must not outlive its profile.
    delete m_view;
}

bool ScriptPage::load(const QString& fixture, const QUrl& base)
{
    QFile file(QStringLiteral(WF_LIBRARY_FIXTURES "/") + fixture);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The spy has to exist before setHtml(), or an early loadFinished could be missed.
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
    // Empty both after a timeout and when the call settled without a value; only the warning tells
    // the two apart.
    return result;
}

void ScriptPage::evaluate(const QString& script, std::function<void(const QVariant&)> done)
{
    m_page->runJavaScript(script, [done](const QVariant& value) { done(value); });
}

void ScriptPage::callAsync(const QString& body, const QVariantMap& arguments,
                           std::function<void(const std::optional<QVariant>&)> done)
{
    m_calls->call(body, arguments, [done = std::move(done)](const AsyncOutcome& outcome) { done(outcome.value); });
}

void ScriptPage::open(const QUrl& url, bool autoplay)
{
    opened.append({url, autoplay});
}
