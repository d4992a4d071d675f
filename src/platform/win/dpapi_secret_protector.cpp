#include "dpapi_secret_protector.h"

#include <limits>

#include <windows.h>
// After windows.h, whose types it uses.
#include <wincrypt.h>

using namespace Qt::StringLiterals;

namespace corvanta::platform {

namespace {

DATA_BLOB blobOf(const QByteArray& bytes) {
    return DATA_BLOB{static_cast<DWORD>(bytes.size()),
                     reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData()))};
}

// Copies the system's output and frees it; clear bytes are wiped before the memory goes back.
QByteArray takeBlob(DATA_BLOB& blob, bool wipe) {
    QByteArray bytes(reinterpret_cast<const char*>(blob.pbData), static_cast<qsizetype>(blob.cbData));
    if (wipe) SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

bool fitsInBlob(const QByteArray& bytes) {
    return static_cast<quint64>(bytes.size()) <= std::numeric_limits<DWORD>::max();
}

}  // namespace

std::optional<QByteArray> DpapiSecretProtector::protect(const QByteArray& clear) {
    if (!fitsInBlob(clear)) {
        m_error = u"The data is too large to protect"_s;
        return std::nullopt;
    }
    DATA_BLOB in = blobOf(clear);
    DATA_BLOB out{0, nullptr};
    if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        m_error = u"Windows could not protect the data: %1"_s.arg(
            qt_error_string(static_cast<int>(GetLastError())));
        return std::nullopt;
    }
    m_error.clear();
    return takeBlob(out, false);
}

std::optional<QByteArray> DpapiSecretProtector::unprotect(const QByteArray& protectedData) {
    if (!fitsInBlob(protectedData)) {
        m_error = u"The protected data is too large"_s;
        return std::nullopt;
    }
    DATA_BLOB in = blobOf(protectedData);
    DATA_BLOB out{0, nullptr};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        m_error = u"The protected data was altered or belongs to another user: %1"_s.arg(
            qt_error_string(static_cast<int>(GetLastError())));
        return std::nullopt;
    }
    m_error.clear();
    return takeBlob(out, true);
}

}  // namespace corvanta::platform
