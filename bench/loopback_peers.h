#pragma once

#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>

#include "net/mac_server.h"

// The peers the link benchmarks measure against or through, on loopback.

// A WebSocket server that sends every text message straight back: the bare limit of a round trip.
// Listens on a port the system picks; a server that cannot listen ends the benchmark.
inline void startEchoServer(QWebSocketServer& server) {
    if (!server.listen(QHostAddress::LocalHost, 0)) qFatal("echo server could not listen");
    QObject::connect(&server, &QWebSocketServer::newConnection, &server, [&server] {
        QWebSocket* peer = server.nextPendingConnection();
        QObject::connect(peer, &QWebSocket::textMessageReceived, peer,
                         [peer](const QString& text) { peer->sendTextMessage(text); });
        QObject::connect(peer, &QWebSocket::disconnected, peer, &QObject::deleteLater);
    });
}

// Host-server callbacks that let every phone in: plain phones pair and resume whatever they send,
// secure phones pair with `code` and resume with any key. Runs are the caller's.
inline corvanta::net::MacServer::Callbacks acceptingEveryPhone(const QString& code) {
    using corvanta::net::MacServer;
    using corvanta::net::secure::Refusal;
    const MacServer::PairOutcome paired{true, std::nullopt, QStringLiteral("phone"), QStringLiteral("token")};
    MacServer::Callbacks callbacks;
    callbacks.plainAllowed = [] { return true; };
    callbacks.onPair = [paired](const QString&, const QJsonObject&, const QHostAddress&) { return paired; };
    callbacks.onResume = [paired](const QString&, const QString&, const QHostAddress&) { return paired; };
    callbacks.pairingCode = [code](const QHostAddress&) { return std::variant<QString, Refusal>(code); };
    callbacks.onSecurePair = [paired](const QByteArray&, const QString&, const QJsonObject&,
                                      const QHostAddress&) { return paired; };
    callbacks.isPairedPhone = [](const QByteArray&) { return true; };
    callbacks.onSecureResume = [paired](const QByteArray&, const QHostAddress&) { return paired; };
    return callbacks;
}
