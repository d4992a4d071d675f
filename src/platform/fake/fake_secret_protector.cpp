#include "fake_secret_protector.h"

#include <algorithm>

namespace corvanta::platform {

namespace {
constexpr char kMarker[] = "fake-protected:";
}

std::optional<QByteArray> FakeSecretProtector::protect(const QByteArray& clear) {
    if (failProtect) {
        m_error = QStringLiteral("protection refused by the test");
        return std::nullopt;
    }
    QByteArray reversed = clear;
    std::reverse(reversed.begin(), reversed.end());
    return QByteArray(kMarker) + reversed;
}

std::optional<QByteArray> FakeSecretProtector::unprotect(const QByteArray& protectedData) {
    if (!protectedData.startsWith(kMarker)) {
        m_error = QStringLiteral("not protected by this key");
        return std::nullopt;
    }
    QByteArray clear = protectedData.mid(static_cast<qsizetype>(sizeof(kMarker) - 1));
    std::reverse(clear.begin(), clear.end());
    return clear;
}

}  // namespace corvanta::platform
