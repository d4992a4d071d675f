#include "sodium_secret_protector.h"

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/private_files.h"

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

constexpr qsizetype kNonceBytes = crypto_secretbox_NONCEBYTES;
constexpr qsizetype kMacBytes = crypto_secretbox_MACBYTES;
static_assert(crypto_secretbox_KEYBYTES == 32);

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(strerror(error));
}

// Closes the descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool readFully(int fd, unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool writeFully(int fd, const unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SodiumSecretProtector::SodiumSecretProtector() : SodiumSecretProtector(defaultKeyPath()) {}

SodiumSecretProtector::SodiumSecretProtector(const QString& keyPath) : m_keyPath(keyPath) {}

SodiumSecretProtector::~SodiumSecretProtector() {
    sodium_memzero(m_key.data(), m_key.size());
}

QString SodiumSecretProtector::defaultKeyPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/Corvanta/secret.key"_s;
}

std::optional<QByteArray> SodiumSecretProtector::protect(const QByteArray& clear) {
    if (const auto error = ensureKey(true)) {
        m_error = *error;
        return std::nullopt;
    }
    QByteArray sealed(kNonceBytes + kMacBytes + clear.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, kNonceBytes);
    crypto_secretbox_easy(nonce + kNonceBytes, reinterpret_cast<const unsigned char*>(clear.constData()),
                          static_cast<unsigned long long>(clear.size()), nonce, m_key.data());
    m_error.clear();
    return sealed;
}

std::optional<QByteArray> SodiumSecretProtector::unprotect(const QByteArray& protectedData) {
    if (protectedData.size() < kNonceBytes + kMacBytes) {
        m_error = u"The protected data is too short to be sealed"_s;
        return std::nullopt;
    }
    if (const auto error = ensureKey(false)) {
        m_error = *error;
        return std::nullopt;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(protectedData.constData());
    QByteArray clear(protectedData.size() - kNonceBytes - kMacBytes, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), nonce + kNonceBytes,
                                   static_cast<unsigned long long>(protectedData.size() - kNonceBytes), nonce,
                                   m_key.data()) != 0) {
        m_error = u"The protected data was altered or sealed with another key"_s;
        return std::nullopt;
    }
    m_error.clear();
    return clear;
}

std::optional<QString> SodiumSecretProtector::ensureKey(bool createIfMissing) {
    if (m_haveKey) return std::nullopt;
    if (!sodiumReady()) return u"libsodium could not be initialised"_s;
    if (createIfMissing && !QFileInfo::exists(m_keyPath) && !QFileInfo(m_keyPath).isSymLink()) {
        if (auto error = createKeyFile()) return error;
    }
    return readKeyFile();
}

std::optional<QString> SodiumSecretProtector::readKeyFile() {
    const FileDescriptor fd(::open(QFile::encodeName(m_keyPath).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            return u"There is no key file at %1, so nothing sealed here can be opened"_s.arg(m_keyPath);
        return u"Cannot open the key file %1: %2"_s.arg(m_keyPath, systemError(error));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return u"Cannot inspect the key file %1: %2"_s.arg(m_keyPath, systemError(errno));
    if (!S_ISREG(info.st_mode)) return u"The key file %1 is not a regular file"_s.arg(m_keyPath);
    if (info.st_uid != ::geteuid()) return u"The key file %1 belongs to another user"_s.arg(m_keyPath);
    if ((info.st_mode & 077) != 0)
        return u"The key file %1 is open to other users (mode %2); it must be 0600"_s.arg(
            m_keyPath, QString::number(info.st_mode & 0777, 8).rightJustified(4, u'0'));
    if (info.st_size != static_cast<off_t>(m_key.size()))
        return u"The key file %1 holds %2 bytes instead of %3"_s.arg(m_keyPath)
            .arg(info.st_size)
            .arg(m_key.size());
    if (!readFully(fd.get(), m_key.data(), m_key.size())) {
        sodium_memzero(m_key.data(), m_key.size());
        return u"Cannot read the key file %1"_s.arg(m_keyPath);
    }
    m_haveKey = true;
    return std::nullopt;
}

std::optional<QString> SodiumSecretProtector::createKeyFile() {
    const QString folder = QFileInfo(m_keyPath).absolutePath();
    if (!makePrivateFolder(folder)) return u"Cannot create the folder %1 for the key file"_s.arg(folder);

    // The key is written to a 0600 temporary file (mkstemp's mode) and linked under its name once complete:
    // no reader ever sees a partial key, and a key another process created meanwhile wins.
    QByteArray temporary = QFile::encodeName(m_keyPath + u".XXXXXX"_s);
    const FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) return u"Cannot create the key file %1: %2"_s.arg(m_keyPath, systemError(errno));

    std::array<unsigned char, 32> key{};
    crypto_secretbox_keygen(key.data());
    const bool written = writeFully(fd.get(), key.data(), key.size()) && ::fsync(fd.get()) == 0;
    const int writeError = errno;
    sodium_memzero(key.data(), key.size());
    if (!written) {
        ::unlink(temporary.constData());
        return u"Cannot write the key file %1: %2"_s.arg(m_keyPath, systemError(writeError));
    }
    const bool linked =
        ::link(temporary.constData(), QFile::encodeName(m_keyPath).constData()) == 0 || errno == EEXIST;
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (!linked) return u"Cannot create the key file %1: %2"_s.arg(m_keyPath, systemError(linkError));
    return std::nullopt;
}

}  // namespace corvanta::platform
