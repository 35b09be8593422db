#pragma once

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

// A probe's run: a step every second until it ends. The page's replies reach
// the probe only through reply(), which drops them once the run has ended, so
// nothing follows the last line. A probe keeps its run as its last member:
// destroyed first, the run ends before the page goes, whose teardown answers
// every script still pending.
class ProbeRun final {
public:
    explicit ProbeRun(std::function<void()> step);

    void start();
    // After the last line: no more steps or replies, and the application ends
    // with status 0.
    void end();

    // `handler` as a page reply that is dropped once the run has ended.
    template <typename Handler>
    auto reply(Handler handler) const
    {
        return [going = QPointer<QObject>(m_going.get()), handler](const auto& value) {
            if (going)
                handler(value);
        };
    }

private:
    // Lives while the run goes on.
    std::unique_ptr<QObject> m_going;
    QTimer m_timer;
};
