#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

// Whether a compositing manager runs on the screen, followed as one starts or stops. Without
// one a translucent window's clear pixels show black, so windows cut themselves to what they
// draw. On X11 the compositor owns the _NET_WM_CM_S<screen> selection; elsewhere the desktop
// is taken to composite.
class CompositorWatch final : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit CompositorWatch(QObject* parent = nullptr);
    ~CompositorWatch() override;

    bool active() const { return m_active; }

signals:
    void activeChanged(bool active);

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool ownerPresent() const;

    bool m_active = true;
    bool m_watching = false;
    uint32_t m_selection = 0;
    uint8_t m_notifyEvent = 0;
};
