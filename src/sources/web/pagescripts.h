#pragma once

#include "player/sourcekind.h"

#include <QString>

// The playback page scripts, built into the binary, and the one way a command
// script is called. Page text never becomes script source: a command carries
// only a fixed name and a number.
namespace PageScripts {
QString hook();
QString pause();
// The state script for a kind: YouTube Music's own, the generic one otherwise.
QString state(SourceKind kind);
QString command(SourceKind kind);
// "(" script ")(" '"' name '"' ", " number ")".
QString commandCall(SourceKind kind, const QString& name, double number);
// Shortest exact decimal text with a fractional part: 0.0, 60.0, 37.5.
// A non-finite value is written as 0.0, so the text is always a number.
QString numberText(double number);
} // namespace PageScripts
