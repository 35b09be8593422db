#pragma once

#include "drawer/controls/rescaling.h"
#include "drawer/controls/subtreepicture.h"

#include <QPainter>
#include <QTimer>
#include <QTransform>
#include <functional>

class QGraphicsItem;

// The end of a motion that leaves an item at a size none of its pictures was drawn at (a resize
// drag): the item goes on showing its pictures stretched while the sharp ones for where it rests
// are drawn in the time between frames, a few at a time, so that no frame draws them all. Then
// the motion settles, and the scene's repaint copies them 1:1. Holds the motion while it lives.
class SharpAhead final {
public:
    // parentDevice: the device transform of the item's parent where it rests, asked at each step.
    SharpAhead(QGraphicsItem& item, std::function<QTransform()> parentDevice, QPainter::RenderHints hints,
               std::function<void()> done);

private:
    void step();

    Rescaling::Token m_motion;
    SubtreePicture m_picture;
    std::function<QTransform()> m_parentDevice;
    QPainter::RenderHints m_hints;
    std::function<void()> m_done;
    QTimer m_timer;
};
