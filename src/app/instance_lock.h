#pragma once

#include <QString>

#ifdef Q_OS_WIN
#include <QLockFile>
#else
#include <QFile>
#endif

namespace corvanta {

// A lock file held for as long as this process runs: the system lets go of it when the process ends,
// crashed or not, so a leftover file never keeps a new copy out. On Unix the file is owner-only.
class InstanceLock {
public:
    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process holds the lock now; false while another holds it.
    bool tryLock();
    QString path() const;

private:
#ifdef Q_OS_WIN
    QLockFile m_file;
#else
    QFile m_file;
#endif
};

}  // namespace corvanta
