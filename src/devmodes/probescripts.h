#pragma once

#include <QString>

// The probes' page scripts, compiled in as resources.
namespace ProbeScripts {
// Video probe: the all-frames mute script, the video check expression and the
// playlist search body (the YouTube Music helpers first).
QString mute();
QString videoCheck();
QString playlistSearch();
// Site probe: the check body, the request recorder, the search navigation
// for a text and the network summary expression.
QString siteCheck();
QString netRecorder();
QString searchNavigation(const QString& text);
QString netSummary();
} // namespace ProbeScripts
