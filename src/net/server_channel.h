#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWebSocketProtocol>

#include "net/secure/computer_channel.h"

class QWebSocket;

namespace corvanta::net {

// How one connection to the host server carries the protocol's JSON messages: as WebSocket text on the
// plain path, or sealed in the secure link's binary messages on "/secure" (docs/secure-link.md). The
// server above it sees whole JSON messages and the outcomes of the secure handshake, never the framing.
class ServerChannel {
public:
    struct Handlers {
        std::function<void(const QString& json)> onMessage;
        // Secure connections: what the handshake established, in order.
        std::function<void(const secure::ChannelEvent& event)> onEvent;
    };

    // Plain: text messages both ways; binary messages are ignored.
    ServerChannel(QWebSocket* socket, Handlers handlers);
    // Secure: binary messages only. A text message, or anything the link refuses, closes the connection.
    ServerChannel(QWebSocket* socket, secure::ComputerChannel channel, Handlers handlers);
    ~ServerChannel();
    ServerChannel(const ServerChannel&) = delete;
    ServerChannel& operator=(const ServerChannel&) = delete;

    bool isSecure() const { return m_secure.has_value(); }
    // A secure handshake completed on it; never for a plain connection, which has none.
    bool isEstablished() const { return m_secure && m_secure->isEstablished(); }
    // The phone's static key once a secure handshake is done; empty otherwise.
    QByteArray peerKey() const;

    // The connection's first message: the plain protocol's "hello", or the secure link's ServerHello
    // in its place.
    void greet(const QString& helloJson);
    // One JSON message; dropped on a secure connection whose handshake is not done.
    void send(const QString& json);
    // One screen frame, sealed; nothing on a plain connection or before the handshake is done. A frame
    // is written only once everything sent before it has left: meanwhile a newer frame replaces the
    // one waiting, so a slow phone gets fewer and fresher pictures, and its answers never queue
    // behind old ones.
    void sendScreenFrame(const QByteArray& jpeg);
    // The largest JSON message taken from now on. Until its handshake is done, a secure connection
    // takes nothing larger than a handshake message whatever this says.
    void limitMessages(quint64 jsonBytes);

private:
    void connectSocket();
    void onText(const QString& text);
    void onBinary(const QByteArray& bytes);
    void applyLimit();
    void writeWaitingFrame();
    void close(QWebSocketProtocol::CloseCode code, const QString& reason);

    QWebSocket* m_socket;
    std::optional<secure::ComputerChannel> m_secure;
    Handlers m_handlers;
    quint64 m_jsonLimit = 0;
    QByteArray m_waitingFrame;
    QList<QMetaObject::Connection> m_connections;
    // Handlers may end the connection and this channel with it; what runs after them checks this.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace corvanta::net
