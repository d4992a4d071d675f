#include "fake_mac_server.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QWebSocket>
#include <QWebSocketServer>

#include "net/msg.h"

using namespace Qt::StringLiterals;

namespace corvanta::testing {

FakeMacServer::FakeMacServer()
    : m_server(new QWebSocketServer(u"fake"_s, QWebSocketServer::NonSecureMode, this)) {
    if (!m_server->listen(QHostAddress::LocalHost, 0)) qFatal("fake server could not listen");
    connect(m_server, &QWebSocketServer::newConnection, this, &FakeMacServer::onConnection);
}

FakeMacServer::~FakeMacServer() {
    for (QWebSocket* socket : std::as_const(m_sockets)) {
        socket->disconnect(this);
        socket->abort();
    }
}

quint16 FakeMacServer::port() const {
    return m_server->serverPort();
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
    for (QWebSocket* socket : std::as_const(m_sockets)) socket->sendTextMessage(frame);
}

void FakeMacServer::sendBinary(const QByteArray& frame) {
    for (QWebSocket* socket : std::as_const(m_sockets)) socket->sendBinaryMessage(frame);
}

void FakeMacServer::closeConnections() {
    for (QWebSocket* socket : std::as_const(m_sockets)) socket->close();
}

void FakeMacServer::onConnection() {
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_sockets << socket;
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& frame) { onText(socket, frame); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            lastCloseCode = socket->closeCode();
            m_sockets.removeAll(socket);
            socket->deleteLater();
        });
        if (greet) socket->sendTextMessage(net::Msg::encode(net::Msg::hello(name, macAddress)));
    }
}

void FakeMacServer::onText(QWebSocket* socket, const QString& frame) {
    frames << frame;
    const QJsonObject message = QJsonDocument::fromJson(frame.toUtf8()).object();
    const QString type = message.value("type"_L1).toString();
    if (type == u"pair"_s && pairReply != PairReply::silent) {
        const bool ok = pairReply == PairReply::accept;
        socket->sendTextMessage(net::Msg::encode(
            net::Msg::pairResult(ok, ok ? std::nullopt : std::optional<QString>(refusal), name, macAddress)));
    } else if (type == u"requestSync"_s && syncFrame) {
        socket->sendTextMessage(*syncFrame);
    } else if (type == u"ping"_s && answerPings) {
        socket->sendTextMessage(net::Msg::encode(net::Msg::pong()));
    } else if (type == u"run"_s && answerRuns) {
        const QJsonObject tile = message.value("tile"_L1).toObject();
        socket->sendTextMessage(net::Msg::result(message.value("requestId"_L1).toString(),
                                                 tile.value("id"_L1).toString(), u"success"_s,
                                                 u"Ran "_s + tile.value("label"_L1).toString()));
    }
    emit messageReceived(message);
}

}  // namespace corvanta::testing
