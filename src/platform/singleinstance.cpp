#include "platform/singleinstance.h"

#include "shared/lang.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

namespace {

// A process of that number still exists (possibly another user's).
bool processExists(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

SingleInstance::SingleInstance(const QString& identifier, const QString& directory)
{
    QString dir = directory;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    const QString path = dir + QLatin1Char('/') + identifier + QStringLiteral(".lock");
    m_lock = std::make_unique<QLockFile>(path);
    // A lock left by a crashed instance is taken over once its process is gone.
    m_acquired = m_lock->tryLock(0);
    if (m_acquired)
        return;
    qint64 pid = 0;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        // Only a live holder is another instance; a stale lock that could not
        // be removed (another user's file) is a problem like any other.
        if (!m_lock->getLockInfo(&pid, nullptr, nullptr))
            m_problem = path + L(": файл блокировки не читается", ": the lock file cannot be read");
        else if (!processExists(pid))
            m_problem = path + L(": старый файл блокировки не удаляется", ": a stale lock file cannot be removed");
        else
            m_heldByAnother = true;
        return;
    case QLockFile::PermissionError:
        m_problem = path + L(": файл блокировки не создаётся", ": the lock file cannot be created");
        return;
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    m_problem = path + L(": файл блокировки недоступен", ": the lock file cannot be used");
}

SingleInstance::~SingleInstance() = default;
