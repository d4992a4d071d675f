#include "client_channel.h"

#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace corvanta::net {

ClientChannel::ClientChannel(QWebSocket* socket, Handlers handlers)
    : ClientChannel(socket, std::nullopt, std::move(handlers)) {}

ClientChannel::ClientChannel(QWebSocket* socket, secure::PhoneChannel channel, Handlers handlers)
    : ClientChannel(socket, std::optional<secure::PhoneChannel>(std::move(channel)), std::move(handlers)) {}

ClientChannel::ClientChannel(QWebSocket* socket, std::optional<secure::PhoneChannel> channel,
                             Handlers handlers)
    : m_socket(socket), m_secure(std::move(channel)), m_handlers(std::move(handlers)) {
    m_connections = {
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                         [this](const QString& text) { onText(text); }),
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket,
                         [this](const QByteArray& bytes) { onBinary(bytes); }),
    };
}

ClientChannel::~ClientChannel() {
    m_alive.reset();
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
}

void ClientChannel::send(const QString& json) {
    if (!m_secure) {
        m_socket->sendTextMessage(json);
        return;
    }
    if (const std::optional<QByteArray> sealed = m_secure->sealText(json))
        m_socket->sendBinaryMessage(*sealed);
}

void ClientChannel::onText(const QString& text) {
    if (!m_secure) {
        if (m_handlers.onMessage) m_handlers.onMessage(text);
        return;
    }
    // Nothing of the link travels as text: whoever sends it is not following the protocol.
    if (!m_secure->hasFailed()) fail(secure::Failure{secure::FailureReason::malformed});
}

void ClientChannel::onBinary(const QByteArray& bytes) {
    if (!m_secure || m_secure->hasFailed()) return;
    const std::weak_ptr<int> alive = m_alive;
    const bool wasEstablished = m_secure->isEstablished();
    const secure::ChannelStep step = m_secure->receive(bytes);
    for (const QByteArray& message : step.outgoing) m_socket->sendBinaryMessage(message);
    if (step.failure) {
        fail(*step.failure);
        return;
    }
    if (!wasEstablished && m_secure->isEstablished() && m_handlers.onEstablished) {
        m_handlers.onEstablished(m_secure->peerStaticKey());
        if (alive.expired()) return;
    }
    if (!step.message) return;
    if (const auto* text = std::get_if<secure::TextMessage>(&*step.message)) {
        if (m_handlers.onMessage) m_handlers.onMessage(text->json);
    } else if (const auto* frame = std::get_if<secure::ScreenFrame>(&*step.message)) {
        if (m_handlers.onScreenFrame) m_handlers.onScreenFrame(frame->jpeg);
    }
}

void ClientChannel::fail(const secure::Failure& failure) {
    const std::weak_ptr<int> alive = m_alive;
    if (m_handlers.onFailure) m_handlers.onFailure(failure);
    if (alive.expired()) return;
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->close(QWebSocketProtocol::CloseCodeProtocolError, u"Secure link ended"_s);
}

}  // namespace corvanta::net
