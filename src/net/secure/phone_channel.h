#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "net/secure/channel_step.h"
#include "net/secure/identity_key.h"
#include "net/secure/random_source.h"

// The phone's end of one secure connection, without the socket: it is fed each binary message the
// computer sends and says what to send back, what arrived and how the handshake went. It speaks
// only after the computer's ServerHello, with a pairing by code or a resume, chosen up front.
namespace corvanta::net::secure {

class PhoneChannel {
public:
    // Pairing by code. `pinnedFingerprint` is the pairing link's "fp" when the code came with one:
    // a computer whose static key does not match it is refused before anything else.
    static PhoneChannel pairWithCode(const IdentityKey& identity, const QString& code,
                                     std::optional<QString> pinnedFingerprint = std::nullopt,
                                     RandomSource random = systemRandom());
    // A later connection to the computer whose static key was pinned when pairing.
    static PhoneChannel resume(const IdentityKey& identity, const QByteArray& computerStaticKey,
                               RandomSource random = systemRandom());

    PhoneChannel(PhoneChannel&&) noexcept;
    PhoneChannel& operator=(PhoneChannel&&) noexcept;
    ~PhoneChannel();

    ChannelStep receive(QByteArrayView message);

    // The Data message to send; none before the handshake is done or after a failure.
    std::optional<QByteArray> sealText(const QString& json);

    bool isEstablished() const;
    bool hasFailed() const;
    // The computer's static key once established.
    QByteArray peerStaticKey() const;

private:
    struct State;
    explicit PhoneChannel(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

}  // namespace corvanta::net::secure
