#pragma once

class QString;
class QWebEngineProfile;
class QWebEngineScript;

namespace WebEngine {
// The one persistent profile ("wrenfold") every web-player page shares, so a
// sign-in survives restarts. The first call also keeps hidden pages from being
// throttled: it adds Chromium's background switches before the engine starts.
QWebEngineProfile* profile();

// A script that runs in the page's own world as each document is created, in
// the main frame only or in every frame.
enum class Frames { main, all };
QWebEngineScript documentStartScript(const QString& name, const QString& source, Frames frames);
} // namespace WebEngine
