#pragma once

#include <array>

#include "platform/secret_protector.h"

namespace corvanta::platform {

// Credentials sealed with libsodium's secretbox (XSalsa20-Poly1305). The protected form is the random
// 24-byte nonce followed by the sealed box, so every protection of the same text differs and any
// change to it is detected. The 32-byte key lives in a per-user file created on first protect with
// mode 0600 (its folder 0700 when we create it); a key file of the wrong size, not a regular file,
// owned by someone else or open to other users is refused, never replaced.
class SodiumSecretProtector : public SecretProtector {
public:
    // The per-user key file, see defaultKeyPath().
    SodiumSecretProtector();
    explicit SodiumSecretProtector(const QString& keyPath);
    ~SodiumSecretProtector() override;

    SodiumSecretProtector(const SodiumSecretProtector&) = delete;
    SodiumSecretProtector& operator=(const SodiumSecretProtector&) = delete;

    // <GenericConfigLocation>/Corvanta/secret.key
    static QString defaultKeyPath();
    const QString& keyPath() const { return m_keyPath; }

    std::optional<QByteArray> protect(const QByteArray& clear) override;
    std::optional<QByteArray> unprotect(const QByteArray& protectedData) override;
    QString errorText() const override { return m_error; }

private:
    // Loads the key once (creating the file first when allowed); the error text when that failed.
    std::optional<QString> ensureKey(bool createIfMissing);
    std::optional<QString> readKeyFile();
    std::optional<QString> createKeyFile();

    QString m_keyPath;
    QString m_error;
    std::array<unsigned char, 32> m_key{};
    bool m_haveKey = false;
};

}  // namespace corvanta::platform
