#pragma once

class QWebEngineProfile;

namespace WebEngine {
// The one persistent profile ("wrenfold") every web-player page shares, so a
// sign-in survives restarts. The first call also keeps hidden pages from being
// throttled: it adds Chromium's background switches before the engine starts.
QWebEngineProfile* profile();
} // namespace WebEngine
