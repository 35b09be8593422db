#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;

// The one clock that drives every view animation. It ticks only while some animation runs and
// sleeps otherwise.
class FrameDriver final : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 8;

    static FrameDriver& shared();

    // Calls step with the media clock on every frame while it returns true and owner lives.
    void run(QObject* owner, std::function<bool(double now)> step);
    bool idle() const { return m_clients.isEmpty(); }

private:
    FrameDriver();
    void tick();

    struct Client {
        QPointer<QObject> owner;
        std::function<bool(double)> step;
    };
    QList<Client> m_clients;
    QTimer* m_timer;
};
