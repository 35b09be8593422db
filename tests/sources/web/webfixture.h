#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

class MusicPage;

// Helpers shared by the web-source tests: load a fixture page and run
// scripts in it, waiting with generous timeouts.
namespace WebFixture {
// Loads an address in the page and waits until it finished loading.
bool load(MusicPage& page, const QUrl& url);
// Evaluates an expression and waits for its value.
QVariant eval(MusicPage& page, const QString& script);
// Awaits a promise-returning expression through the page's async calls.
QVariant await(MusicPage& page, const QString& expression);
}
