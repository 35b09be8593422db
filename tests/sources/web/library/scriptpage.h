#pragma once

#include "sources/web/pagescripting.h"

#include <QList>
#include <QObject>
#include <QUrl>

class AsyncCalls;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// A real page holding a fixture under a service's address, with every network
// request blocked. Runs the library scripts as the web source does, async
// bodies through the web source's own call bridge.
class ScriptPage final : public QObject, public PageScripting {
public:
    ScriptPage();
    ~ScriptPage() override;

    // Loads a fixture file from tests/fixtures/library as if served at `base`.
    bool load(const QString& fixture, const QUrl& base);

    // Synchronous forms for the tests.
    QVariant run(const QString& script);
    std::optional<QVariant> call(const QString& body, const QVariantMap& arguments);

    void evaluate(const QString& script, std::function<void(const QVariant&)> done) override;
    void callAsync(const QString& body, const QVariantMap& arguments,
                   std::function<void(const std::optional<QVariant>&)> done) override;
    void open(const QUrl& url, bool autoplay) override;
    QObject* lifetime() override { return this; }

    struct Opened {
        QUrl url;
        bool autoplay;
    };
    QList<Opened> opened;

private:
    QWebEngineProfile* m_profile;
    QWebEngineView* m_view;
    QWebEnginePage* m_page;
    AsyncCalls* m_calls;
};
