#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>

class QObject;

// What the library operations need of the loaded web player: evaluating
// expressions, calling async bodies with named arguments, and opening an
// address. MusicPage provides it; tests can stand in a fake.
class PageScripting {
public:
    virtual ~PageScripting() = default;

    // Evaluates an expression in the page; `done` gets what it returned
    // (an invalid QVariant when nothing came back).
    virtual void evaluate(const QString& script, std::function<void(const QVariant&)> done) = 0;
    // Calls `body` as the body of an async function in the page, each argument
    // a variable of that name; nullopt when the body threw or the call failed.
    virtual void callAsync(const QString& body, const QVariantMap& arguments,
                           std::function<void(const std::optional<QVariant>&)> done) = 0;
    // Loads an address in the page; with autoplay, playback starts once it loaded.
    virtual void open(const QUrl& url, bool autoplay) = 0;
    // Completions and delayed refreshes are tied to this object's life.
    virtual QObject* lifetime() = 0;
};
