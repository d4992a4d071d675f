#include "net/secure/secure_frames.h"

#include <QStringDecoder>

namespace corvanta::net::secure {

namespace {

constexpr qsizetype kSidPartBytes = 16;
constexpr qsizetype kKeyBytes = 32;
constexpr qsizetype kServerHelloBytes = 1 + 1 + kSidPartBytes;
constexpr qsizetype kPairStartBytes = 1 + kSidPartBytes + kKeyBytes + kKeyBytes;
constexpr qsizetype kPairReplyMinBytes = 1 + kKeyBytes + kKeyBytes + kAeadTagBytes;
constexpr qsizetype kPairFinishMinBytes = 1 + kAeadTagBytes;
// Noise IK message 1: e, s and its tag, the payload's tag; message 2: e, the payload's tag.
constexpr qsizetype kResumeStartMinBytes = 1 + kKeyBytes + kKeyBytes + kAeadTagBytes + kAeadTagBytes;
constexpr qsizetype kResumeReplyMinBytes = 1 + kKeyBytes + kAeadTagBytes;
constexpr qsizetype kHandshakeErrorMinBytes = 2;

static_assert(kResumeStartMinBytes + kMaxHandshakePayloadBytes <= kMaxHandshakeMessageBytes);
static_assert(kHandshakeErrorMinBytes + kMaxErrorTextBytes <= kMaxHandshakeMessageBytes);

SecureReading fault(ReadFault why) {
    return {std::nullopt, why};
}

bool withPayloadRoom(qsizetype size, qsizetype minimum) {
    return size >= minimum && size <= minimum + kMaxHandshakePayloadBytes;
}

QByteArray field(QByteArrayView bytes, qsizetype at, qsizetype size) {
    return bytes.sliced(at, size).toByteArray();
}

// The longest prefix of `text`'s UTF-8 that is at most `limit` bytes and ends between characters.
QByteArray utf8Within(const QString& text, qsizetype limit) {
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= limit) return utf8;
    qsizetype end = limit;
    while (end > 0 && (quint8(utf8[end]) & 0xC0) == 0x80) --end;  // back off continuation bytes
    utf8.truncate(end);
    return utf8;
}

}  // namespace

SecureReading readSecureMessage(QByteArrayView bytes) {
    if (bytes.isEmpty()) return fault(ReadFault::empty);
    const qsizetype size = bytes.size();
    const auto kind = MessageKind(quint8(bytes[0]));
    switch (kind) {
        case MessageKind::serverHello: {
            if (size < 2 || size > kMaxHandshakeMessageBytes) return fault(ReadFault::wrongLength);
            const auto version = quint8(bytes[1]);
            // Any other version is reported as such, whatever follows, so the phone can say so.
            if (version != 1) return {ServerHello{version, {}}, ReadFault::none};
            if (size != kServerHelloBytes) return fault(ReadFault::wrongLength);
            return {ServerHello{version, field(bytes, 2, kSidPartBytes)}, ReadFault::none};
        }
        case MessageKind::pairStart:
            if (size != kPairStartBytes) return fault(ReadFault::wrongLength);
            return {PairStart{field(bytes, 1, kSidPartBytes), field(bytes, 1 + kSidPartBytes, kKeyBytes),
                              field(bytes, 1 + kSidPartBytes + kKeyBytes, kKeyBytes)},
                    ReadFault::none};
        case MessageKind::pairReply:
            if (!withPayloadRoom(size, kPairReplyMinBytes)) return fault(ReadFault::wrongLength);
            return {PairReply{field(bytes, 1, kKeyBytes), field(bytes, 1 + kKeyBytes, kKeyBytes),
                              bytes.sliced(1 + 2 * kKeyBytes).toByteArray()},
                    ReadFault::none};
        case MessageKind::pairFinish:
            if (!withPayloadRoom(size, kPairFinishMinBytes)) return fault(ReadFault::wrongLength);
            return {PairFinish{bytes.sliced(1).toByteArray()}, ReadFault::none};
        case MessageKind::resumeStart:
            if (!withPayloadRoom(size, kResumeStartMinBytes)) return fault(ReadFault::wrongLength);
            return {ResumeStart{bytes.sliced(1).toByteArray()}, ReadFault::none};
        case MessageKind::resumeReply:
            if (!withPayloadRoom(size, kResumeReplyMinBytes)) return fault(ReadFault::wrongLength);
            return {ResumeReply{bytes.sliced(1).toByteArray()}, ReadFault::none};
        case MessageKind::handshakeError: {
            if (size < kHandshakeErrorMinBytes || size > kHandshakeErrorMinBytes + kMaxErrorTextBytes)
                return fault(ReadFault::wrongLength);
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = decoder(bytes.sliced(2));
            if (decoder.hasError()) return fault(ReadFault::badText);
            return {HandshakeError{HandshakeErrorCode(quint8(bytes[1])), text}, ReadFault::none};
        }
        case MessageKind::data:
            if (size < kMinDataMessageBytes || size > kMaxDataMessageBytes)
                return fault(ReadFault::wrongLength);
            return {DataMessage{bytes.sliced(1).toByteArray()}, ReadFault::none};
    }
    return fault(ReadFault::unknownKind);
}

QByteArray writeSecureMessage(const SecureMessage& message) {
    struct Writer {
        QByteArray operator()(const ServerHello& m) const {
            Q_ASSERT(m.version != 1 || m.sidC.size() == kSidPartBytes);
            return kindByte(MessageKind::serverHello) + char(m.version) + m.sidC;
        }
        QByteArray operator()(const PairStart& m) const {
            Q_ASSERT(m.sidP.size() == kSidPartBytes && m.share.size() == kKeyBytes &&
                     m.staticKey.size() == kKeyBytes);
            return kindByte(MessageKind::pairStart) + m.sidP + m.share + m.staticKey;
        }
        QByteArray operator()(const PairReply& m) const {
            Q_ASSERT(m.share.size() == kKeyBytes && m.staticKey.size() == kKeyBytes);
            return kindByte(MessageKind::pairReply) + m.share + m.staticKey + m.confirmation;
        }
        QByteArray operator()(const PairFinish& m) const {
            return kindByte(MessageKind::pairFinish) + m.confirmation;
        }
        QByteArray operator()(const ResumeStart& m) const {
            return kindByte(MessageKind::resumeStart) + m.handshake;
        }
        QByteArray operator()(const ResumeReply& m) const {
            return kindByte(MessageKind::resumeReply) + m.handshake;
        }
        QByteArray operator()(const HandshakeError& m) const {
            return kindByte(MessageKind::handshakeError) + char(m.code) +
                   utf8Within(m.text, kMaxErrorTextBytes);
        }
        QByteArray operator()(const DataMessage& m) const { return kindByte(MessageKind::data) + m.sealed; }

        static QByteArray kindByte(MessageKind kind) { return QByteArray(1, char(kind)); }
    };
    return std::visit(Writer{}, message);
}

}  // namespace corvanta::net::secure
