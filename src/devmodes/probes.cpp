#include "devmodes/probes.h"

// Placeholders until the probes exist: nothing to run, nothing to report.
int runSiteProbe(SourceKind)
{
    return 0;
}

int runVideoProbe(const QString&)
{
    return 0;
}
