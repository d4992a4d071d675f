#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace corvanta::platform {

// Per-user protection of credentials at rest (Windows: DPAPI; elsewhere: a secret box whose key lives
// in a file only the user can read). Only the same user on the same machine can undo it.
class SecretProtector {
public:
    virtual ~SecretProtector() = default;

    // The protected bytes, or nullopt when protection is not possible right now (errorText says why).
    virtual std::optional<QByteArray> protect(const QByteArray& clear) = 0;
    // The clear bytes, or nullopt when the data was not protected by this user's key or was altered.
    virtual std::optional<QByteArray> unprotect(const QByteArray& protectedData) = 0;
    // Why the last call failed; never contains the data itself.
    virtual QString errorText() const = 0;
};

}  // namespace corvanta::platform
