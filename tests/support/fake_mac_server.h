#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWebSocketProtocol>

#include <map>
#include <memory>

#include "net/secure/identity_key.h"

class QWebSocket;
class QWebSocketServer;

namespace corvanta::net {
class ServerChannel;
}

namespace corvanta::testing {

// A scripted stand-in for the computer's host server on 127.0.0.1 with a port of the system's
// choice. It greets, answers pairing and sync requests as told, records every frame it receives,
// and leaves runs and icon requests to the test unless told to answer them. At "/secure" it speaks
// the secure link with its own identity: a phone pairs with `code`, and resumes when its key paired
// here before.
class FakeMacServer : public QObject {
    Q_OBJECT

public:
    enum class PairReply { accept, refuse, silent };

    FakeMacServer();
    ~FakeMacServer() override;

    quint16 port() const;

    // Behaviour, read at the moment it is needed.
    bool greet = true;
    QString name = QStringLiteral("Desk");
    std::optional<QString> macAddress;
    PairReply pairReply = PairReply::accept;
    QString refusal = QStringLiteral("Code didn\u2019t match.");
    // Sent with a refusal of a resume: it is a pause of this many seconds.
    std::optional<int> refusalRetryAfter;
    // The frame sent in answer to "requestSync"; none sends nothing.
    std::optional<QString> syncFrame =
        QStringLiteral("{\"type\":\"deckSync\",\"decks\":[],\"activeDeckId\":\"\"}");
    // Answer every "run" at once with "success" and "Ran <label>".
    bool answerRuns = false;
    // Answer every "ping" with "pong", as the companion does.
    bool answerPings = false;
    // The secure link.
    QString code = QStringLiteral("123456");
    net::secure::IdentityKey identity = net::secure::IdentityKey::generate();
    QList<QByteArray> pairedPhones;  // static keys that may resume
    // Every binary message received at "/secure", in order.
    QList<QByteArray> binaryMessages;

    // Every text frame received, in order, and the messages among them.
    QStringList frames;
    QList<QJsonObject> messages(const QString& type = {}) const;
    int connectionCount() const { return int(m_sockets.size()); }
    // The close code of the last connection the phone closed, if any.
    std::optional<QWebSocketProtocol::CloseCode> lastCloseCode;

    // To every open connection.
    void sendText(const QString& frame);
    void sendBinary(const QByteArray& frame);
    void closeConnections();
    // Takes no new connections, as a computer that went away.
    void stopListening();
    // Listens again on the same port, as the computer back; false when the port was taken meanwhile.
    bool listenAgain();

signals:
    void messageReceived(const QJsonObject& message);

private:
    void onConnection();
    void onText(QWebSocket* socket, const QString& frame);
    void reply(QWebSocket* socket, const QString& frame);

    QWebSocketServer* m_server;
    quint16 m_port = 0;
    QList<QWebSocket*> m_sockets;
    std::map<QWebSocket*, std::unique_ptr<net::ServerChannel>> m_channels;
};

}  // namespace corvanta::testing
