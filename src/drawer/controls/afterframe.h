#pragma once

#include <QPainter>
#include <QTransform>
#include <functional>
#include <memory>

class QTimer;

// Drawing for the time between frames: asked for from a paint, it runs just after that frame has
// gone out to the screen, before the next is due, under the painter's device transform and render
// hints. A picture drawn there ahead of its first showing delays no frame. Only one such piece of
// work runs in a gap; whatever else was asked for waits for the owner's next ask.
class AfterFrame {
public:
    using Work = std::function<void(const QTransform& device, QPainter::RenderHints hints)>;

    explicit AfterFrame(Work work);
    ~AfterFrame();

    // The work, once, after the frame painter draws in (the latest ask of a frame counts), unless
    // another's work takes that gap; under device instead of the painter's, if given.
    void ask(const QPainter& painter) { ask(painter, painter.deviceTransform()); }
    void ask(const QPainter& painter, const QTransform& device);

private:
    std::unique_ptr<QTimer> m_timer;
    QTransform m_device;
    QPainter::RenderHints m_hints;
    Work m_work;
};
