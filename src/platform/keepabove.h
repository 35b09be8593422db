#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QTimer;
class QWidget;

// Keeps a window the window manager does not manage above the windows it does. Some managers
// raise a window they map or activate over every other, unmanaged ones included: after each
// restack on the screen the window is raised again if a managed window lies above it. Unmanaged
// windows above it (menus, tooltips, notifications, ours or another program's) stay where they are.
class KeepAbove final : public QObject, private QAbstractNativeEventFilter {
public:
    explicit KeepAbove(QWidget& window);
    ~KeepAbove() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void raiseIfCovered();

    QWidget& m_window;
    uint32_t m_root = 0;
    QTimer* m_check; // restacks come in bursts: one look after each burst
};
