#include "platform/singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString& identifier)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(dir + QLatin1Char('/') + identifier + QStringLiteral(".lock"));
    // A lock left by a crashed instance is taken over once its process is gone.
    m_acquired = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;
