#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;

// The one clock that drives every view animation. Frames fall on a 1/120 s grid; the driver wakes
// only for frames some animation is due on, and sleeps while none runs. Animations that redraw
// less often (a marquee at 60 Hz, the equaliser at 24 Hz) share the grid, so their frames
// coincide and paint together.
class FrameDriver final : public QObject {
    Q_OBJECT
public:
    static constexpr int framesPerSecond = 120;

    static FrameDriver& shared();

    // Calls step with the frame's time on the media clock on every frame, or on frames at least
    // minInterval seconds apart, while it returns true and owner lives. The first call comes on
    // the next frame.
    void run(QObject* owner, std::function<bool(double now)> step, double minInterval = 0);
    bool idle() const { return m_clients.isEmpty(); }

private:
    FrameDriver();
    void tick();
    void schedule();
    long long frameAt(double time) const;
    double timeOf(long long frame) const;

    struct Client {
        QPointer<QObject> owner;
        std::function<bool(double)> step;
        long long every; // frames between steps
        long long due; // the frame of the next step
    };
    QList<Client> m_clients;
    QTimer* m_timer;
    double m_origin;
};
