#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The per-user single-instance rule: a lock in the runtime directory named
// after the application's identifier, held for the life of the process.
class SingleInstance {
public:
    explicit SingleInstance(const QString& identifier);
    ~SingleInstance();

    // False when another instance already holds the lock.
    bool acquired() const { return m_acquired; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};
