#include "instance_lock.h"

#include "platform/common/private_files.h"

#ifndef Q_OS_WIN
#include <sys/file.h>
#endif

namespace corvanta {

#ifdef Q_OS_WIN

InstanceLock::InstanceLock(const QString& path) : m_file(path) {
    m_file.setStaleLockTime(0);  // a lock left by a copy that crashed is detected by its process id
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock() {
    return m_file.tryLock(0);
}

QString InstanceLock::path() const {
    return m_file.fileName();
}

#else

InstanceLock::InstanceLock(const QString& path) : m_file(path) {}

InstanceLock::~InstanceLock() = default;  // closing the file lets go of the lock

bool InstanceLock::tryLock() {
    if (!m_file.isOpen() && !platform::openPrivateFile(m_file, QIODevice::ReadWrite)) return false;
    return ::flock(m_file.handle(), LOCK_EX | LOCK_NB) == 0;
}

QString InstanceLock::path() const {
    return m_file.fileName();
}

#endif

}  // namespace corvanta
