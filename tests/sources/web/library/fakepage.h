#pragma once

#include "sources/web/pagescripting.h"

#include <QList>
#include <QObject>

#include <memory>

// A page that answers nothing by itself: the test reads what was asked and
// completes each request when it chooses.
class FakePage final : public PageScripting {
public:
    struct Evaluation {
        QString script;
        std::function<void(const QVariant&)> done;
    };
    struct Call {
        QString body;
        QVariantMap arguments;
        std::function<void(const std::optional<QVariant>&)> done;
    };
    struct Opened {
        QUrl url;
        bool autoplay;
    };

    QList<Evaluation> evaluations;
    QList<Call> calls;
    QList<Opened> opened;

    void evaluate(const QString& script, std::function<void(const QVariant&)> done) override
    {
        evaluations.append({script, std::move(done)});
    }
    void callAsync(const QString& body, const QVariantMap& arguments,
                   std::function<void(const std::optional<QVariant>&)> done) override
    {
        calls.append({body, arguments, std::move(done)});
    }
    void open(const QUrl& url, bool autoplay) override { opened.append({url, autoplay}); }
    QObject* lifetime() override { return life.get(); }

    // Reset it to let the page "go away" while the test still reads what was asked.
    std::unique_ptr<QObject> life = std::make_unique<QObject>();

    int requests() const { return int(evaluations.size() + calls.size()); }
};
