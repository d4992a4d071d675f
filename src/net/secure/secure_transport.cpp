#include "net/secure/secure_transport.h"

#include <utility>

namespace corvanta::net::secure {

namespace {

const QByteArray& dataAd() {
    static const QByteArray ad(1, char(MessageKind::data));
    return ad;
}

}  // namespace

SecureTransport::SecureTransport(CipherState send, CipherState receive)
    : m_send(std::move(send)), m_receive(std::move(receive)) {}

std::optional<QByteArray> SecureTransport::seal(ContentType type, QByteArrayView body) {
    if (body.size() > kMaxDataBodyBytes) return std::nullopt;
    QByteArray plaintext;
    plaintext.reserve(1 + body.size());
    plaintext.append(char(type));
    plaintext.append(body);
    const std::optional<QByteArray> sealed = m_send.encrypt(dataAd(), plaintext);
    if (!sealed) return std::nullopt;
    return writeSecureMessage(DataMessage{*sealed});
}

std::variant<AppMessage, FailureReason> SecureTransport::open(const DataMessage& message) {
    const std::optional<QByteArray> plaintext = m_receive.decrypt(dataAd(), message.sealed);
    if (!plaintext || plaintext->isEmpty()) return FailureReason::frameRejected;
    const QByteArrayView body = QByteArrayView(*plaintext).sliced(1);
    switch (ContentType(quint8(plaintext->at(0)))) {
        case ContentType::json:
            return TextMessage{QString::fromUtf8(body)};
        case ContentType::screenFrame:
            return ScreenFrame{body.toByteArray()};
    }
    return FailureReason::malformed;
}

}  // namespace corvanta::net::secure
