// Feeds arbitrary frames to the message reader and, over a real loopback connection, to the host
// server's dispatch table. The first byte picks the connection (paired or not) and the frame kind
// (text or binary); every frame is followed by a ping whose pong proves the connection survived.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWebSocket>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "net/mac_server.h"
#include "net/message_reader.h"

using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

QCoro::Task<std::optional<MacServer::RunOutcome>> answerRun(QJsonObject tile) {
    co_return MacServer::RunOutcome{u"ok"_s, u"success"_s, tile.value("id"_L1).toString()};
}
QCoro::Task<std::optional<QByteArray>> answerIcon(QString path) {
    if (path.isEmpty()) co_return std::nullopt;
    co_return path.toUtf8();
}

template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Peer {
    std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
    int pongs = 0;
};

struct World {
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<MacServer> server;
    quint16 port = 0;
    Peer peers[2];  // unpaired, paired
};

World* world = nullptr;

void connectPeer(Peer& peer, bool pair) {
    peer.socket = std::make_unique<QWebSocket>();
    peer.pongs = 0;
    QObject::connect(peer.socket.get(), &QWebSocket::textMessageReceived, [&peer](const QString& text) {
        if (text == u"{\"type\":\"pong\"}"_s) ++peer.pongs;
    });
    peer.socket->open(QUrl(u"ws://127.0.0.1:%1/"_s.arg(world->port)));
    if (!waitUntil([&] { return peer.socket->state() == QAbstractSocket::ConnectedState; })) abort();
    if (pair) {
        const int paired = world->server->pairedCount();
        peer.socket->sendTextMessage(u"{\"type\":\"pair\",\"code\":\"123456\"}"_s);
        if (!waitUntil([&] { return world->server->pairedCount() > paired; })) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    world = new World;
    world->app = std::make_unique<QCoreApplication>(*argc, *argv);
    MacServer::Callbacks callbacks;
    callbacks.onConnectionChanged = [](bool, const std::optional<QString>&) {};
    callbacks.onPair = [](const QString& code, const QJsonObject&, const QHostAddress&) {
        return MacServer::PairOutcome{code == u"123456"_s,
                                      code == u"123456"_s ? std::nullopt : std::optional(u"no"_s)};
    };
    callbacks.onRun = [](const QJsonObject& tile) { return answerRun(tile); };
    callbacks.onRequestSync = [](MacServer::ConnectionId id) {
        world->server->sendTo(id, u"{\"type\":\"deckSync\"}"_s);
    };
    callbacks.onScreenShareRequest = [](bool) {};
    callbacks.onRemoteInput = [](const RemoteInput& input) {
        if (input.type.isEmpty()) abort();
    };
    callbacks.onGetAppIcon = [](const QString& path) { return answerIcon(path); };
    // The unpaired peer is kept for the whole run, and inputs are at most 16 KiB.
    MacServer::Limits limits;
    limits.unpairedLifetime = std::chrono::hours(24);
    world->server = std::make_unique<MacServer>(u"AA-BB-CC-DD-EE-FF"_s, u"Fuzz PC"_s, callbacks, limits);
    world->port = world->server->start({0}, QHostAddress::LocalHost).value_or(0);
    if (!world->port) abort();
    connectPeer(world->peers[0], false);
    connectPeer(world->peers[1], true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QString frame = QString::fromUtf8(bytes);

    // The reader on its own.
    (void)readPhoneMessage(frame);

    // The same frame through a connection; a pair request on the unpaired one may pair it, so it
    // is replaced by a fresh one whenever that happens.
    Peer& peer = world->peers[mode & 1];
    if (mode & 2) {
        peer.socket->sendBinaryMessage(bytes);
    } else {
        peer.socket->sendTextMessage(frame);
    }
    const int pongs = peer.pongs;
    peer.socket->sendTextMessage(u"{\"type\":\"ping\"}"_s);
    if (!waitUntil([&] { return peer.pongs > pongs; })) abort();  // the connection must stay open
    if ((mode & 1) == 0 && world->server->pairedCount() > 1) {
        peer.socket->close();
        waitUntil([&] { return world->server->pairedCount() == 1; });
        connectPeer(peer, false);
    }
    return 0;
}
