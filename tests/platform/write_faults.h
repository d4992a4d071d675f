#pragma once

// Faults that make writes fail, for tests of the failure paths. They hold for root as well: the suite
// runs as root in CI, where a read-only mode alone would not stop anything.

#include <csignal>

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace corvanta::testing {

// Makes a folder read-only (0555) for this process: for root, CAP_DAC_OVERRIDE leaves the effective
// set while the fault lasts (it stays permitted, so it comes back afterwards).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(QFile::encodeName(folder)) {
        ::chmod(m_folder.constData(), 0555);
        if (::geteuid() == 0) m_droppedOverride = setDacOverride(false);
    }
    ~ReadOnlyFolder() {
        if (m_droppedOverride) setDacOverride(true);
        ::chmod(m_folder.constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when this process can still create files in the folder (the fault cannot be staged here).
    bool holds() const {
        const QByteArray probe = m_folder + "/.probe";
        const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }

private:
    static bool setDacOverride(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) return false;
        constexpr unsigned bit = 1u << CAP_DAC_OVERRIDE;
        data[0].effective = on ? (data[0].effective | bit) : (data[0].effective & ~bit);
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    QByteArray m_folder;
    bool m_droppedOverride = false;
};

// Limits the size of any file this process writes, as a full disk would: writes past the limit come
// back short, then fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

}  // namespace corvanta::testing
