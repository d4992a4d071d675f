#pragma once

#include <optional>
#include <variant>

#include <QByteArray>
#include <QList>
#include <QString>

#include "net/secure/secure_frames.h"

// What one end of the secure link hands back to its owner for each message it is fed.
namespace corvanta::net::secure {

struct TextMessage {
    QString json;  // one protocol message, as the plain link would carry it
    bool operator==(const TextMessage&) const = default;
};
struct ScreenFrame {
    QByteArray jpeg;
    bool operator==(const ScreenFrame&) const = default;
};
using AppMessage = std::variant<TextMessage, ScreenFrame>;

// Pairing by code is done: the phone pins the computer's static key, the computer records the
// phone's as a paired device.
struct Paired {
    QByteArray peerStaticKey;
    bool operator==(const Paired&) const = default;
};
// A resume is done with the peer whose static key this is.
struct Resumed {
    QByteArray peerStaticKey;
    bool operator==(const Resumed&) const = default;
};
// The computer answered a pairing attempt for the code on screen: one guess at the code is spent,
// whatever follows. Paired follows only if the phone then proves it knew the code.
struct GuessConsumed {
    bool operator==(const GuessConsumed&) const = default;
};
using ChannelEvent = std::variant<Paired, Resumed, GuessConsumed>;

enum class FailureReason {
    malformed,            // a message that does not read, or comes out of turn
    versionNotSupported,  // the computer speaks another version, or the phone sent a kind unknown here
    refused,              // phone: the computer sent HandshakeError (see code and text)
    wrongCode,            // phone: PairReply does not open; computer: PairFinish does not open
    fingerprintMismatch,  // phone: the computer's key is not the one the pairing link named
    resumeFailed,         // the resume handshake does not open (another key, a replay, tampering)
    unknownPhone,         // computer: a resume from a key that is not paired
    pairingUnavailable,   // computer: a pairing attempt the owner refused (no code, too many attempts)
    frameRejected,        // a data message that does not open: altered, replayed, reordered or cut
};

struct Failure {
    FailureReason reason = FailureReason::malformed;
    // For `refused`: what the computer said, for the phone to show.
    HandshakeErrorCode code = HandshakeErrorCode::malformed;
    QString text;
    bool operator==(const Failure&) const = default;
};

struct ChannelStep {
    QList<QByteArray> outgoing;  // binary messages to send now, in order
    QList<ChannelEvent> events;
    std::optional<AppMessage> message;
    // Set when the connection is over: send `outgoing` (a HandshakeError at most), then close.
    std::optional<Failure> failure;
};

}  // namespace corvanta::net::secure
