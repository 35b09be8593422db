#pragma once

#include <QPointF>

struct _XDisplay;

// A user's mouse and Escape key through the X server (XTest), on a connection of its own. Points are in the
// application's device-independent screen coordinates; the scale maps them to X pixels.
class XUser {
public:
    explicit XUser(double scale);
    ~XUser();
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;

    bool ok() const { return m_display != nullptr; }
    void move(QPointF at);
    void press(int button = 1);
    void release(int button = 1);
    void click(QPointF at, int button = 1);
    // One notch of the wheel: down scrolls the content up.
    void wheel(bool down);
    void escape();

private:
    void flush();

    _XDisplay* m_display;
    double m_scale;
};
