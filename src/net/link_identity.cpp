#include "link_identity.h"

#include <QDebug>

#include "core/app_store.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

}  // namespace

QString keyText(const QByteArray& key) {
    return QString::fromLatin1(key.toBase64(kBase64Url));
}

std::optional<QByteArray> keyFromText(const QString& text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != secure::IdentityKey::kKeyBytes) return std::nullopt;
    return decoded.decoded;
}

secure::IdentityKey ownIdentity(AppStore& store) {
    const QString& stored = store.persisted().identityKey;
    if (!stored.isEmpty()) {
        if (const std::optional<QByteArray> secret = keyFromText(stored)) {
            if (std::optional<secure::IdentityKey> key = secure::IdentityKey::fromBytes(*secret)) return *key;
        }
        // Sealed with a key this user cannot open, or damaged: only a new identity lets the link work.
        qWarning().noquote() << u"The stored secure-link identity cannot be read; a new one is made"_s;
    }
    const secure::IdentityKey made = secure::IdentityKey::generate();
    store.replaceIdentityKey(keyText(made.toBytes()));
    return made;
}

}  // namespace corvanta::net
