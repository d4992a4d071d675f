#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

namespace corvanta {

namespace platform {
class SecretProtector;
}

// Seals the credential values of tile configurations for storage and opens them again on reading:
// the smart-home access token and the webhook headers (which may carry an Authorization header),
// also inside macro steps; and single credential texts of the settings. Sealed values carry a tag, so clear
// text from older documents still reads.
class CredentialCodec {
public:
    explicit CredentialCodec(platform::SecretProtector& protector) : m_protector(protector) {}

    // The configuration with every credential sealed, or nullopt when sealing failed (see errorText).
    std::optional<QJsonObject> seal(const QJsonObject& config);
    // The configuration with every sealed credential opened. A value that cannot be opened (another
    // user's key, damaged data) is kept as stored, so saving again does not lose it.
    QJsonObject open(const QJsonObject& config);
    // The same for one credential kept outside a tile (an API key of the settings).
    std::optional<QString> sealText(const QString& value);
    QString openText(const QString& value);

    static bool isSealed(const QString& value);
    QString errorText() const { return m_error; }

private:
    platform::SecretProtector& m_protector;
    QString m_error;
};

}  // namespace corvanta
