#pragma once

#include "platform/secret_protector.h"

namespace corvanta::platform {

// Credentials protected with the Windows data protection API under the current user's logon key.
class DpapiSecretProtector : public SecretProtector {
public:
    std::optional<QByteArray> protect(const QByteArray& clear) override;
    std::optional<QByteArray> unprotect(const QByteArray& protectedData) override;
    QString errorText() const override { return m_error; }

private:
    QString m_error;
};

}  // namespace corvanta::platform
