/*
 * Turns the page's callback and signal interfaces into blocking calls for tests. Each helper
 * starts the work, then spins the event loop until the answer arrives or a timeout passes.
 */
#include "webfixture.h"

#include "sources/web/musicpage.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

namespace WebFixture {

bool load(MusicPage& page, const QUrl& url)
{
    // The spy is connected before load() so the finishing signal cannot be missed.
    QSignalSpy finished(page.page(), &QWebEnginePage::loadFinished);
    page.page()->load(url);
    // False on a timeout as well as when the page reports a failed load.
    return finished.wait(30000) && finished.last().at(0).toBool();
}

QVariant eval(MusicPage& page, const QString& script)
{
    QVariant result;
    bool done = false;
    page.evaluate(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("page script gave no answer in time");
    return result;
}

QVariant await(MusicPage& page, const QString& expression)
{
    std::optional<QVariant> result;
    bool done = false;
    page.callAsync(QStringLiteral("return await (") + expression + QStringLiteral(");"), {},
                   [&](const std::optional<QVariant>& value) {
                       result = value;
                       done = true;
                   });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("page script gave no answer in time");
    // A failed call and a timeout both come back as an invalid QVariant; only the timeout also
    // logs a warning.
    return result.value_or(QVariant());
}

} // namespace WebFixture
