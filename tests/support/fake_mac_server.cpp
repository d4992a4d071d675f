#include "fake_mac_server.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QWebSocket>
#include <QWebSocketServer>

#include "net/msg.h"
#include "net/server_channel.h"

using namespace Qt::StringLiterals;

namespace corvanta::testing {

FakeMacServer::FakeMacServer()
    : m_server(new QWebSocketServer(u"fake"_s, QWebSocketServer::NonSecureMode, this)) {
    if (!m_server->listen(QHostAddress::LocalHost, 0)) qFatal("fake server could not listen");
    m_port = m_server->serverPort();
    connect(m_server, &QWebSocketServer::newConnection, this, &FakeMacServer::onConnection);
}

FakeMacServer::~FakeMacServer() {
    m_channels.clear();
    for (QWebSocket* socket : std::as_const(m_sockets)) {
        socket->disconnect(this);
        socket->abort();
    }
}

quint16 FakeMacServer::port() const {
    return m_port;
}

QList<QJsonObject> FakeMacServer::messages(const QString& type) const {
    QList<QJsonObject> result;
    for (const QString& frame : frames) {
        const QJsonObject message = QJsonDocument::fromJson(frame.toUtf8()).object();
        if (type.isEmpty() || message.value("type"_L1).toString() == type) result << message;
    }
    return result;
}

void FakeMacServer::sendText(const QString& frame) {
    for (QWebSocket* socket : std::as_const(m_sockets)) reply(socket, frame);
}

void FakeMacServer::reply(QWebSocket* socket, const QString& frame) {
    if (const auto channel = m_channels.find(socket); channel != m_channels.end()) {
        channel->second->send(frame);
    } else {
        socket->sendTextMessage(frame);
    }
}

void FakeMacServer::sendBinary(const QByteArray& frame) {
    for (QWebSocket* socket : std::as_const(m_sockets)) socket->sendBinaryMessage(frame);
}

void FakeMacServer::stopListening() {
    m_server->close();
}

bool FakeMacServer::listenAgain() {
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, m_port);
}

void FakeMacServer::closeConnections() {
    for (QWebSocket* socket : std::as_const(m_sockets)) socket->close();
}

void FakeMacServer::onConnection() {
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_sockets << socket;
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            lastCloseCode = socket->closeCode();
            m_sockets.removeAll(socket);
            m_channels.erase(socket);
            socket->deleteLater();
        });
        if (socket->requestUrl().path() != u"/secure"_s) {
            connect(socket, &QWebSocket::textMessageReceived, this,
                    [this, socket](const QString& frame) { onText(socket, frame); });
            if (greet) socket->sendTextMessage(net::Msg::encode(net::Msg::hello(name, macAddress)));
            continue;
        }
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this](const QByteArray& message) { binaryMessages << message; });
        net::ServerChannel::Handlers handlers{
            .onMessage = [this, socket](const QString& frame) { onText(socket, frame); },
            .onEvent =
                [this, socket](const net::secure::ChannelEvent& event) {
                    if (const auto* paired = std::get_if<net::secure::Paired>(&event)) {
                        pairedPhones << paired->peerStaticKey;
                    } else if (std::holds_alternative<net::secure::Resumed>(event) &&
                               pairReply != PairReply::silent) {
                        const bool ok = pairReply == PairReply::accept;
                        reply(socket, net::Msg::encode(net::Msg::pairResult(
                                          ok, ok ? std::nullopt : std::optional<QString>(refusal), name,
                                          macAddress, {}, ok ? std::nullopt : refusalRetryAfter)));
                    }
                },
        };
        net::secure::ComputerChannel channel(
            identity, [this] { return std::variant<QString, net::secure::Refusal>(code); },
            [this](const QByteArray& key) { return pairedPhones.contains(key); });
        auto& made = m_channels[socket] =
            std::make_unique<net::ServerChannel>(socket, std::move(channel), handlers);
        made->limitMessages(64 * 1024 * 1024);
        made->greet(QString());
    }
}

void FakeMacServer::onText(QWebSocket* socket, const QString& frame) {
    frames << frame;
    const QJsonObject message = QJsonDocument::fromJson(frame.toUtf8()).object();
    const QString type = message.value("type"_L1).toString();
    if (type == u"pair"_s && pairReply != PairReply::silent) {
        const bool ok = pairReply == PairReply::accept;
        // A secure pairing is told the id it is known by; its key, not a token, resumes it.
        std::optional<net::Msg::ResumeGrant> grant;
        if (ok && m_channels.count(socket)) grant = net::Msg::ResumeGrant{u"dev_fake"_s, std::nullopt};
        reply(socket, net::Msg::encode(net::Msg::pairResult(
                          ok, ok ? std::nullopt : std::optional<QString>(refusal), name, macAddress, grant)));
    } else if (type == u"requestSync"_s && syncFrame) {
        reply(socket, *syncFrame);
    } else if (type == u"ping"_s && answerPings) {
        reply(socket, net::Msg::encode(net::Msg::pong()));
    } else if (type == u"run"_s && answerRuns) {
        const QJsonObject tile = message.value("tile"_L1).toObject();
        reply(socket,
              net::Msg::result(message.value("requestId"_L1).toString(), tile.value("id"_L1).toString(),
                               u"success"_s, u"Ran "_s + tile.value("label"_L1).toString()));
    }
    emit messageReceived(message);
}

}  // namespace corvanta::testing
