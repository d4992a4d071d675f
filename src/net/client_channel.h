#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>

#include "net/secure/phone_channel.h"

class QWebSocket;

namespace corvanta::net {

// How the phone's connection carries the protocol's JSON messages: as WebSocket text on the plain
// path, or sealed in the secure link's binary messages on "/secure" (docs/secure-link.md). The client
// above it sees whole JSON messages and how the secure handshake went, never the framing.
class ClientChannel {
public:
    struct Handlers {
        std::function<void(const QString& json)> onMessage;
        // Secure: one screen frame (JPEG bytes) from the computer.
        std::function<void(const QByteArray& jpeg)> onScreenFrame;
        // Secure: the handshake is done with the computer whose static key this is.
        std::function<void(const QByteArray& computerKey)> onEstablished;
        // Secure: the link failed (the handshake, or a message that did not open); the connection is
        // being closed.
        std::function<void(const secure::Failure& failure)> onFailure;
    };

    // Plain: text messages both ways; binary messages are ignored.
    ClientChannel(QWebSocket* socket, Handlers handlers);
    // Secure: binary messages only; anything else from the computer ends the link.
    ClientChannel(QWebSocket* socket, secure::PhoneChannel channel, Handlers handlers);
    ~ClientChannel();
    ClientChannel(const ClientChannel&) = delete;
    ClientChannel& operator=(const ClientChannel&) = delete;

    bool isSecure() const { return m_secure.has_value(); }
    // One JSON message; dropped on a secure connection whose handshake is not done.
    void send(const QString& json);

private:
    ClientChannel(QWebSocket* socket, std::optional<secure::PhoneChannel> channel, Handlers handlers);
    void onText(const QString& text);
    void onBinary(const QByteArray& bytes);
    void fail(const secure::Failure& failure);

    QWebSocket* m_socket;
    std::optional<secure::PhoneChannel> m_secure;
    Handlers m_handlers;
    QList<QMetaObject::Connection> m_connections;
    // Handlers may end the connection and this channel with it; what runs after them checks this.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace corvanta::net
