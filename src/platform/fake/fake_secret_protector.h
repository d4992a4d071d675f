#pragma once

#include "platform/secret_protector.h"

namespace corvanta::platform {

// A reversible stand-in for the platform's data protection: the bytes are reversed behind a marker,
// so tests can see that stored credentials are not clear text and still read back.
class FakeSecretProtector : public SecretProtector {
public:
    std::optional<QByteArray> protect(const QByteArray& clear) override;
    std::optional<QByteArray> unprotect(const QByteArray& protectedData) override;
    QString errorText() const override { return m_error; }

    bool failProtect = false;

private:
    QString m_error;
};

}  // namespace corvanta::platform
