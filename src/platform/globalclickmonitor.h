#pragma once

#include <QObject>
#include <QPoint>
#include <memory>

// Tells of mouse-button presses in other applications: presses on this process's own windows
// (menus, the sign-in window, the tray icon) are left out. The plain
// monitor never reports: it stands where no display server offers global input.
class GlobalClickMonitor : public QObject {
    Q_OBJECT
public:
    // The best monitor for the running platform: XInput2 raw presses on X11, else the plain one.
    static std::unique_ptr<GlobalClickMonitor> create();

signals:
    // The pointer's position in Qt's global coordinates when a left or right button went down.
    void pressed(QPoint globalPos);
};
