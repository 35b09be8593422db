#pragma once

#include <QApplication>
#include <QList>
#include <QRegion>
#include <functional>

class QWidget;

// The main-thread work for one picture on screen, or a burst that held the loop past a display
// frame: from the first event handled after the event loop last waited (or after the picture
// before it in the same burst), through the paints and the backing store's flush, to the X server
// having taken every request sent (a round trip).
struct Frame {
    double start = 0; // seconds on the clock's own timer
    double ms = 0;
    bool background = false; // only the steady animations of a playing track painted
    bool presented = false; // it put a picture on screen (a stall that drew nothing did not)
};

// Times frames for the whole application: every event passes through notify, and the event
// dispatcher says when the loop is about to wait. Needs the plain Unix dispatcher (QT_NO_GLIB=1):
// it emits aboutToBlock only when nothing is left to do, so one burst is one frame.
class FrameClock final : public QApplication {
public:
    FrameClock(int& argc, char** argv);

    double now() const;
    // The bench's own work ends here: the frame under way starts now, so a step that starts an
    // animation is not timed as part of the frames it causes. Returns that start, which the
    // step's own frame is then found by.
    double startHere();
    // Decides, after a frame's timing ends, whether what it painted was only the steady
    // animations; the regions are in each viewport's coordinates.
    std::function<bool(const QList<QPair<QWidget*, QRegion>>& paints)> isBackground;
    const QList<Frame>& frames() const { return m_frames; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void waitNext();
    // Records the frame under way (a picture handed to the server, or a stall) and starts the next.
    void endFrame(bool stalled);
    void roundTrip();

    QList<Frame> m_frames;
    QList<QPair<QWidget*, QRegion>> m_paints;
    bool m_busy = false;
    bool m_drew = false;
    bool m_other = false; // a window other than a graphics view's painted or moved
    double m_start = 0;
};
