#pragma once

#include "player/sourcekind.h"

#include <QString>

// The scripted probes of the web players. Each makes its probe, starts it and runs the event loop
// until the probe ends the process; the result is the exit status should the loop return.
// The application object must exist.
int runSiteProbe(SourceKind kind);
int runVideoProbe(const QString& video);
