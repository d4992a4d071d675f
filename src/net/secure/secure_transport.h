#pragma once

#include <optional>
#include <variant>

#include <QByteArray>
#include <QByteArrayView>

#include "net/secure/channel_step.h"
#include "net/secure/cipher_state.h"

// The established link: Data messages sealed and opened with one CipherState per direction. The
// AEAD's associated data is the kind byte; the plaintext is a content type byte and the body.
namespace corvanta::net::secure {

class SecureTransport {
public:
    SecureTransport(CipherState send, CipherState receive);

    // The whole Data message; none for a body over kMaxDataBodyBytes or once the counter is used up.
    std::optional<QByteArray> seal(ContentType type, QByteArrayView body);
    // The message inside, or why there is none: frameRejected when it does not open under the next
    // counter, malformed for a content type this version does not know.
    std::variant<AppMessage, FailureReason> open(const DataMessage& message);

private:
    CipherState m_send;
    CipherState m_receive;
};

}  // namespace corvanta::net::secure
