#pragma once

#include "drawer/controls/layercache.h"
#include "drawer/controls/rescaling.h"
#include "drawer/controls/shadow.h"
#include "platform/framedriver.h"
#include "skins/softshadow.h"

#include <QCoreApplication>
#include <QTest>

// What the process has drawn so far, for tests that count what an animation draws: still
// layers, blurred shadows, soft-shadow pictures.
struct DrawnPictures {
    int layers = LayerCache::totalDraws();
    int blurs = Shadow::blurs();
    int soft = SoftShadow::made();

    DrawnPictures since(const DrawnPictures& before) const
    {
        DrawnPictures d = *this;
        d.layers -= before.layers;
        d.blurs -= before.blurs;
        d.soft -= before.soft;
        return d;
    }
};

// Whatever earlier steps left moving has stopped, and its settling has been told.
inline bool settleMotions()
{
    const bool still = QTest::qWaitFor(
        [] { return FrameDriver::shared().idle() && !Rescaling::shared().active(); }, 5000);
    QCoreApplication::processEvents();
    return still;
}
