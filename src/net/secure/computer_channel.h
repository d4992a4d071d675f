#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "net/secure/channel_step.h"
#include "net/secure/identity_key.h"
#include "net/secure/random_source.h"

// The computer's end of one secure connection, without the socket. It sends ServerHello when the
// connection opens, then answers the phone's pairing by code or resume, and refuses with a
// HandshakeError what it cannot accept. What it needs to know is asked from its owner.
namespace corvanta::net::secure {

// Why the computer will not go on, in the words the phone shows.
struct Refusal {
    HandshakeErrorCode code = HandshakeErrorCode::noActiveCode;
    QString text;
};

// Asked when a phone starts pairing: the six digits on screen, or why there are none to try now
// (no code, code expired, too many attempts).
using PairingCodeLookup = std::function<std::variant<QString, Refusal>()>;
// Asked when a phone resumes: whether this static key is one of the paired phones.
using PairedPhoneLookup = std::function<bool(const QByteArray& phoneStaticKey)>;

class ComputerChannel {
public:
    ComputerChannel(const IdentityKey& identity, PairingCodeLookup pairingCode,
                    PairedPhoneLookup isPairedPhone, RandomSource random = systemRandom());
    ComputerChannel(ComputerChannel&&) noexcept;
    ComputerChannel& operator=(ComputerChannel&&) noexcept;
    ~ComputerChannel();

    // ServerHello, to send as soon as the connection is open.
    QByteArray hello() const;

    ChannelStep receive(QByteArrayView message);

    // The Data message to send; none before the handshake is done or after a failure.
    std::optional<QByteArray> sealText(const QString& json);
    std::optional<QByteArray> sealFrame(QByteArrayView jpeg);

    bool isEstablished() const;
    bool hasFailed() const;
    // The phone's static key once established.
    QByteArray peerStaticKey() const;

    // What the phone is told when its static key is not (or no longer) paired: the text, and the
    // protocol message that carries it sealed after a resume from such a key.
    static QString notPairedText();
    static QString notPairedMessage();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace corvanta::net::secure
