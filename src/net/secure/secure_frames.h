#pragma once

#include <optional>
#include <variant>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The binary WebSocket messages of the secure link ("/secure"): the first byte is the kind, the
// rest a fixed layout (docs/secure-link.md). The reader takes nothing on trust: a message of a
// kind it does not know, or outside its kind's length, reads as a fault.
namespace corvanta::net::secure {

enum class MessageKind : quint8 {
    serverHello = 0x01,
    pairStart = 0x02,
    pairReply = 0x03,
    pairFinish = 0x04,
    resumeStart = 0x05,
    resumeReply = 0x06,
    handshakeError = 0x07,
    data = 0x10,
};

// Why the computer refuses a handshake. A code the phone does not know still reads, as its number:
// the phone shows the text that comes with it.
enum class HandshakeErrorCode : quint8 {
    versionNotSupported = 0x01,
    noActiveCode = 0x02,     // no code on screen, or it expired
    tooManyAttempts = 0x03,  // the text says when to try again
    notPaired = 0x04,        // the computer does not know (or no longer knows) this phone
    malformed = 0x05,        // a message the computer could not use
};

// What a data message's plaintext carries after its first byte.
enum class ContentType : quint8 {
    json = 0x01,         // one protocol message, UTF-8 JSON text
    screenFrame = 0x02,  // one screen frame, JPEG bytes (computer to phone)
};

inline constexpr qsizetype kMaxHandshakeMessageBytes = 1024;
// Room for a small payload inside the encrypted handshake messages; version 1 sends none.
inline constexpr qsizetype kMaxHandshakePayloadBytes = 256;
inline constexpr qsizetype kMaxErrorTextBytes = 512;
inline constexpr qsizetype kMaxDataBodyBytes = 64 * 1024 * 1024;
inline constexpr qsizetype kAeadTagBytes = 16;
// Kind, tag, content type, body.
inline constexpr qsizetype kMinDataMessageBytes = 1 + kAeadTagBytes + 1;
inline constexpr qsizetype kMaxDataMessageBytes = kMinDataMessageBytes + kMaxDataBodyBytes;

struct ServerHello {
    quint8 version = 0;
    QByteArray sidC;  // 16 bytes for version 1; empty for any other version
    bool operator==(const ServerHello&) const = default;
};
struct PairStart {
    QByteArray sidP;       // 16
    QByteArray share;      // Ya, 32
    QByteArray staticKey;  // the phone's X25519 public key, 32
    bool operator==(const PairStart&) const = default;
};
struct PairReply {
    QByteArray share;         // Yb, 32
    QByteArray staticKey;     // the computer's X25519 public key, 32
    QByteArray confirmation;  // AEAD ciphertext ‖ tag, 16 to 16 + 256
    bool operator==(const PairReply&) const = default;
};
struct PairFinish {
    QByteArray confirmation;  // AEAD ciphertext ‖ tag, 16 to 16 + 256
    bool operator==(const PairFinish&) const = default;
};
struct ResumeStart {
    QByteArray handshake;  // Noise IK message 1, 96 to 96 + 256
    bool operator==(const ResumeStart&) const = default;
};
struct ResumeReply {
    QByteArray handshake;  // Noise IK message 2, 48 to 48 + 256
    bool operator==(const ResumeReply&) const = default;
};
struct HandshakeError {
    HandshakeErrorCode code = HandshakeErrorCode::malformed;
    QString text;  // at most 512 bytes of UTF-8
    bool operator==(const HandshakeError&) const = default;
};
struct DataMessage {
    QByteArray sealed;  // AEAD ciphertext ‖ tag of content type ‖ body
    bool operator==(const DataMessage&) const = default;
};

using SecureMessage = std::variant<ServerHello, PairStart, PairReply, PairFinish, ResumeStart, ResumeReply,
                                   HandshakeError, DataMessage>;

enum class ReadFault {
    none,
    empty,
    unknownKind,
    wrongLength,  // not a length this kind can have
    badText,      // a HandshakeError whose text is not UTF-8
};

struct SecureReading {
    std::optional<SecureMessage> message;  // none when the reader refused it
    ReadFault fault = ReadFault::none;
};

SecureReading readSecureMessage(QByteArrayView bytes);

// The message's bytes. Fields must have their sizes; a HandshakeError's text is cut to 512 bytes
// at a character boundary.
QByteArray writeSecureMessage(const SecureMessage& message);

}  // namespace corvanta::net::secure
