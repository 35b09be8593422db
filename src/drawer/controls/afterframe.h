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
    enum class Gap {
        shared, // the first work due after a frame takes its gap
        first, // a gap after a frame it asked in goes to it, before any other's (a motion's pictures)
    };

    explicit AfterFrame(Work work, Gap gap = Gap::shared);
    ~AfterFrame();

    // The work, once, after the frame painter draws in (the latest ask of a frame counts), unless
    // another's work takes that gap; under device instead of the painter's, if given.
    void ask(const QPainter& painter) { ask(painter, painter.deviceTransform()); }
    void ask(const QPainter& painter, const QTransform& device);

    // While one lives, paints draw a picture, not a frame (a moving view drawn as one picture,
    // often in a gap itself): they neither free the gap after a frame nor ask for work in it.
    class InPicture {
    public:
        InPicture();
        ~InPicture();
        InPicture(const InPicture&) = delete;
        InPicture& operator=(const InPicture&) = delete;
    };

private:
    void run();

    std::unique_ptr<QTimer> m_timer;
    Gap m_gap;
    QTransform m_device;
    QPainter::RenderHints m_hints;
    Work m_work;
};
