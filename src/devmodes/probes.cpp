#include "devmodes/probes.h"

#include "devmodes/probe.h"
#include "devmodes/siteprobe.h"

#include <QCoreApplication>

// The probe ends the loop; returning from here tears its pages down before
// the web profile goes.
int runSiteProbe(SourceKind kind)
{
    SiteProbe probe(kind);
    probe.start();
    return QCoreApplication::exec();
}

int runVideoProbe(const QString& video)
{
    Probe probe(video);
    probe.start();
    return QCoreApplication::exec();
}
