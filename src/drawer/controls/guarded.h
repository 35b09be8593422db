#pragma once

#include <mutex>
#include <utility>

// A value shared by the main thread and the thread that draws pictures ahead (SkinsAhead): read
// and changed only inside with(), under its lock. What with() runs must be quick (a look-up, an
// insert), never a drawing: the main thread may be waiting for the lock mid-frame.
template <class T>
class Guarded {
public:
    template <class... Args>
    explicit Guarded(Args&&... args) : m_value(std::forward<Args>(args)...) {}

    template <class F>
    decltype(auto) with(F&& f)
    {
        const std::lock_guard lock(m_lock);
        return std::forward<F>(f)(m_value);
    }

private:
    std::mutex m_lock;
    T m_value;
};
