#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The per-user single-instance rule: a lock in the runtime directory named
// after the application's identifier, held for the life of the process.
class SingleInstance {
public:
    // `directory` overrides the runtime directory (tests).
    explicit SingleInstance(const QString& identifier, const QString& directory = {});
    ~SingleInstance();

    bool acquired() const { return m_acquired; }
    // Another running instance holds the lock.
    bool heldByAnother() const { return m_heldByAnother; }
    // Why the lock could not be taken when no other instance holds it; empty otherwise.
    const QString& problem() const { return m_problem; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
    bool m_heldByAnother = false;
    QString m_problem;
};
