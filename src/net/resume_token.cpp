#include "resume_token.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace corvanta::net::ResumeToken {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
constexpr int kTokenBytes = 32;

QByteArray digest(const QString& token) {
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace

QString generate() {
    std::array<quint32, kTokenBytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), kTokenBytes);
    return QString::fromLatin1(bytes.toBase64(kBase64Url));
}

QString hashOf(const QString& token) {
    return QString::fromLatin1(digest(token).toBase64(kBase64Url));
}

bool matches(const QString& token, const QString& storedHash) {
    const QByteArray presented = digest(token);
    const QByteArray stored = QByteArray::fromBase64(storedHash.toLatin1(), kBase64Url);
    // Both are digests of fixed length; a stored value of another length is damaged and never matches.
    if (stored.size() != presented.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < presented.size(); ++i)
        difference |= static_cast<unsigned char>(presented[i] ^ stored[i]);
    return difference == 0;
}

}  // namespace corvanta::net::ResumeToken
