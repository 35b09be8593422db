#include "frameclock.h"

#include <QAbstractEventDispatcher>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QMenu>
#include <QWidget>
#include <xcb/xcb.h>

#include <ctime>

namespace {
constexpr double stall = 1.0 / 60;
} // namespace

FrameClock::FrameClock(int& argc, char** argv)
    : QApplication(argc, argv)
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &FrameClock::waitNext);
}

double FrameClock::now() const
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double FrameClock::startHere()
{
    const double start = now();
    if (m_busy)
        m_start = start;
    return start;
}

bool FrameClock::notify(QObject* receiver, QEvent* event)
{
    if (!m_busy) {
        m_busy = true;
        m_start = now();
    }
    auto* widget = receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
    if (widget) {
        switch (event->type()) {
        case QEvent::Paint:
            m_drew = true;
            if (qobject_cast<QGraphicsView*>(widget->parentWidget()))
                m_paints.append({widget, static_cast<QPaintEvent*>(event)->region()});
            else if (qobject_cast<QMenu*>(widget->window()))
                m_other = true; // a menu is never a steady frame
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (widget->isWindow() && widget->isVisible()) {
                m_drew = true;
                m_other = true;
            }
            break;
        default:
            break;
        }
    }
    const bool handled = QApplication::notify(receiver, event);
    // A window's repaint hands its picture to the server: a burst that goes on to paint again
    // without waiting (a frame due meanwhile) presents two pictures, each a frame of its own.
    if (event->type() == QEvent::UpdateRequest && m_drew && receiver->isWidgetType()
        && static_cast<QWidget*>(receiver)->isWindow())
        endFrame(false);
    return handled;
}

// The flush only queued the picture: the round trip waits until the server has put it on screen.
void FrameClock::roundTrip()
{
    auto* x11 = nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void FrameClock::waitNext()
{
    if (!m_busy)
        return;
    m_busy = false;
    // A burst that drew nothing yet held the loop past a display frame is a frame the user lost.
    const bool stalled = now() - m_start > stall;
    if (m_drew || stalled)
        endFrame(stalled);
}

void FrameClock::endFrame(bool stalled)
{
    roundTrip();
    Frame frame;
    frame.start = m_start;
    frame.ms = (now() - m_start) * 1000;
    frame.background = !stalled && !m_other && isBackground && isBackground(m_paints);
    frame.presented = m_drew;
    m_frames.append(frame);
    m_drew = false;
    m_other = false;
    m_paints.clear();
    m_start = now(); // what the burst does next is the next frame's
}
