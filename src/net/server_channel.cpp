#include "server_channel.h"

#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace corvanta::net {

ServerChannel::ServerChannel(QWebSocket* socket, Handlers handlers)
    : m_socket(socket), m_handlers(std::move(handlers)) {
    connectSocket();
}

ServerChannel::ServerChannel(QWebSocket* socket, secure::ComputerChannel channel, Handlers handlers)
    : m_socket(socket), m_secure(std::move(channel)), m_handlers(std::move(handlers)) {
    connectSocket();
}

ServerChannel::~ServerChannel() {
    m_alive.reset();
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
}

void ServerChannel::connectSocket() {
    m_connections = {
        QObject::connect(m_socket, &QWebSocket::textMessageReceived, m_socket,
                         [this](const QString& text) { onText(text); }),
        QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, m_socket,
                         [this](const QByteArray& bytes) { onBinary(bytes); }),
        QObject::connect(m_socket, &QWebSocket::bytesWritten, m_socket, [this] { writeWaitingFrame(); }),
    };
}

QByteArray ServerChannel::peerKey() const {
    return m_secure ? m_secure->peerStaticKey() : QByteArray();
}

void ServerChannel::greet(const QString& helloJson) {
    if (m_secure) {
        m_socket->sendBinaryMessage(m_secure->hello());
    } else {
        m_socket->sendTextMessage(helloJson);
    }
}

void ServerChannel::send(const QString& json) {
    if (m_socket->state() != QAbstractSocket::ConnectedState) return;
    if (!m_secure) {
        m_socket->sendTextMessage(json);
        return;
    }
    if (const std::optional<QByteArray> sealed = m_secure->sealText(json))
        m_socket->sendBinaryMessage(*sealed);
}

void ServerChannel::sendScreenFrame(const QByteArray& jpeg) {
    if (!m_secure || !m_secure->isEstablished() || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_waitingFrame = jpeg;
    writeWaitingFrame();
}

void ServerChannel::writeWaitingFrame() {
    if (m_waitingFrame.isNull() || m_socket->bytesToWrite() > 0) return;
    if (m_socket->state() != QAbstractSocket::ConnectedState) return;
    const QByteArray frame = std::exchange(m_waitingFrame, {});
    if (const std::optional<QByteArray> sealed = m_secure->sealFrame(frame))
        m_socket->sendBinaryMessage(*sealed);
}

void ServerChannel::limitMessages(quint64 jsonBytes) {
    m_jsonLimit = jsonBytes;
    applyLimit();
}

void ServerChannel::applyLimit() {
    // A larger message closes the connection with 1009 before it is held in memory.
    quint64 bytes = m_jsonLimit;
    if (m_secure) {
        bytes = m_secure->isEstablished() ? m_jsonLimit + quint64(secure::kMinDataMessageBytes)
                                          : quint64(secure::kMaxHandshakeMessageBytes);
    }
    m_socket->setMaxAllowedIncomingMessageSize(bytes);
    m_socket->setMaxAllowedIncomingFrameSize(bytes);
}

void ServerChannel::onText(const QString& text) {
    if (m_secure) {
        close(QWebSocketProtocol::CloseCodeDatatypeNotSupported, u"Binary messages only"_s);
        return;
    }
    if (m_handlers.onMessage) m_handlers.onMessage(text);
}

void ServerChannel::onBinary(const QByteArray& bytes) {
    if (!m_secure || m_secure->hasFailed()) return;
    const std::weak_ptr<int> alive = m_alive;
    const bool wasEstablished = m_secure->isEstablished();
    const secure::ChannelStep step = m_secure->receive(bytes);
    for (const QByteArray& message : step.outgoing) m_socket->sendBinaryMessage(message);
    if (!wasEstablished && m_secure->isEstablished()) applyLimit();
    for (const secure::ChannelEvent& event : step.events) {
        if (m_handlers.onEvent) m_handlers.onEvent(event);
        if (alive.expired()) return;
    }
    if (step.failure) {
        close(QWebSocketProtocol::CloseCodeProtocolError, u"Secure link ended"_s);
        return;
    }
    if (step.message && m_handlers.onMessage) {
        // The computer's end never delivers a screen frame.
        if (const auto* text = std::get_if<secure::TextMessage>(&*step.message))
            m_handlers.onMessage(text->json);
    }
}

void ServerChannel::close(QWebSocketProtocol::CloseCode code, const QString& reason) {
    if (m_socket->state() == QAbstractSocket::ConnectedState) m_socket->close(code, reason);
}

}  // namespace corvanta::net
