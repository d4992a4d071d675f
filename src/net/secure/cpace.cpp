#include "net/secure/cpace.h"

#include <sodium.h>

#include <algorithm>

#include <QStringBuilder>

namespace corvanta::net::secure::cpace {

namespace {

const unsigned char* bytesOf(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

QByteArray sha512(QByteArrayView message) {
    ensureSodium();
    QByteArray out(crypto_hash_sha512_BYTES, Qt::Uninitialized);
    static const unsigned char kNothing = 0;
    crypto_hash_sha512(reinterpret_cast<unsigned char*>(out.data()),
                       message.isEmpty() ? &kNothing : bytesOf(message), quint64(message.size()));
    return out;
}

}  // namespace

QByteArray dsi() {
    return QByteArrayLiteral("CPaceRistretto255");
}

QByteArray prependLen(QByteArrayView data) {
    QByteArray out;
    quint64 length = quint64(data.size());
    do {
        const auto low = static_cast<unsigned char>(length & 0x7f);
        length >>= 7;
        out.append(char(length ? (low | 0x80) : low));
    } while (length);
    return out + data.toByteArray();
}

QByteArray lvCat(std::initializer_list<QByteArrayView> fields) {
    QByteArray out;
    for (const QByteArrayView field : fields) out += prependLen(field);
    return out;
}

QByteArray generatorString(QByteArrayView dsi, QByteArrayView prs, QByteArrayView ci, QByteArrayView sid,
                           qsizetype sInBytes) {
    const qsizetype zeroPad =
        std::max<qsizetype>(0, sInBytes - 1 - prependLen(prs).size() - prependLen(dsi).size());
    return lvCat({dsi, prs, QByteArray(zeroPad, '\0'), ci, sid});
}

QByteArray transcriptIr(QByteArrayView ya, QByteArrayView adA, QByteArrayView yb, QByteArrayView adB) {
    return lvCat({ya, adA}) + lvCat({yb, adB});
}

QByteArray calculateGenerator(QByteArrayView prs, QByteArrayView ci, QByteArrayView sid) {
    QByteArray genString = generatorString(dsi(), prs, ci, sid, kHashBlockBytes);
    QByteArray hash = sha512(genString);
    QByteArray g(kPointBytes, Qt::Uninitialized);
    crypto_core_ristretto255_from_hash(reinterpret_cast<unsigned char*>(g.data()), bytesOf(hash));
    // Both carry the code.
    sodium_memzero(genString.data(), size_t(genString.size()));
    sodium_memzero(hash.data(), size_t(hash.size()));
    return g;
}

QByteArray sampleScalar(const RandomSource& random) {
    QByteArray scalar(kScalarBytes, Qt::Uninitialized);
    random(std::span(reinterpret_cast<unsigned char*>(scalar.data()), size_t(kScalarBytes)));
    scalar[kScalarBytes - 1] = char(scalar[kScalarBytes - 1] & 0x0f);
    return scalar;
}

std::optional<QByteArray> scalarMult(QByteArrayView scalar, QByteArrayView generator) {
    return scalarMultVfy(scalar, generator);
}

std::optional<QByteArray> scalarMultVfy(QByteArrayView scalar, QByteArrayView point) {
    ensureSodium();
    if (scalar.size() != kScalarBytes || point.size() != kPointBytes) return std::nullopt;
    QByteArray out(kPointBytes, Qt::Uninitialized);
    // libsodium fails both when the point does not decode and when the product is the identity.
    if (crypto_scalarmult_ristretto255(reinterpret_cast<unsigned char*>(out.data()), bytesOf(scalar),
                                       bytesOf(point)) != 0)
        return std::nullopt;
    return out;
}

QByteArray isk(QByteArrayView sid, QByteArrayView k, QByteArrayView ya, QByteArrayView adA, QByteArrayView yb,
               QByteArrayView adB) {
    QByteArray input = lvCat({QByteArray(dsi() + "_ISK"), sid, k}) + transcriptIr(ya, adA, yb, adB);
    QByteArray out = sha512(input);
    sodium_memzero(input.data(), size_t(input.size()));
    return out;
}

}  // namespace corvanta::net::secure::cpace
