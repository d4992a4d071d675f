#include "mac_server.h"

#include <algorithm>

#include <QCoroSignal>
#include <QDebug>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include "core/action_config.h"
#include "http_head.h"
#include "message_reader.h"
#include "msg.h"
#include "request_head_reader.h"
#include "request_host_check.h"
#include "server_channel.h"
#include "web_app_files.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

namespace {

constexpr auto kCloseWait = std::chrono::milliseconds(1000);
const QString kSecurePath = u"/secure"_s;

// Everything but "pair", "resume" and "ping" needs a connection that has paired.
bool needsPairing(const PhoneMessage& message) {
    return !std::holds_alternative<PairRequest>(message) && !std::holds_alternative<ResumeRequest>(message) &&
           !std::holds_alternative<Ping>(message);
}

}  // namespace

const QString MacServer::kEncryptedOnly =
    u"This computer accepts only encrypted phones. Update the phone app, or turn on 'Allow phones without "
    u"encryption' on the computer."_s;

struct MacServer::Client {
    ConnectionId id = 0;
    QWebSocket* socket = nullptr;  // owned by the server; deleted later when the client is dropped
    std::unique_ptr<ServerChannel> channel;
    // Secure: the code handed to this connection's pairing attempt, and the key of a phone that proved
    // it and may now send "pair" once.
    QString codeTried;
    QByteArray provenKey;
    // Unpaired: runs from the opening until the connection pairs. Paired: restarts with every frame
    // and measures the silence.
    QTimer* idle = nullptr;
    bool paired = false;
    bool spoke = false;           // a frame came from the peer
    bool probed = false;          // a "ping" went out for the current silence
    bool watchingScreen = false;  // secure: the phone's viewer takes screen frames on this connection
    std::optional<QString> deviceId;
};

MacServer::MacServer(std::optional<QString> macAddress, QString macName, Callbacks callbacks, Limits limits,
                     QObject* parent)
    : QObject(parent),
      m_macAddress(std::move(macAddress)),
      m_macName(std::move(macName)),
      m_callbacks(std::move(callbacks)),
      m_limits(limits),
      m_hello(Msg::encode(Msg::hello(m_macName, m_macAddress))),
      m_heads(new RequestHeadReader(
          {m_limits.headBytes, m_limits.headTimeout, m_limits.pendingHeads, m_limits.pendingHeadsPerAddress},
          [this](QTcpSocket* socket, const HttpHead& head) { onHead(socket, head); }, this)) {}

MacServer::~MacServer() {
    abort();
}

std::optional<quint16> MacServer::start(const QList<quint16>& ports, const QHostAddress& address) {
    if (isListening()) return m_port;
    m_stopping = false;
    auto* tcp = new QTcpServer(this);
    bool bound = false;
    for (quint16 port : ports) {
        if (tcp->listen(address, port)) {
            bound = true;
            break;
        }
    }
    if (!bound) {
        delete tcp;
        m_error = u"Could not bind a port for Corvanta"_s;
        return std::nullopt;
    }
    m_tcp = tcp;
    m_port = m_tcp->serverPort();
    if (!m_hostCheck) m_hostCheck = std::make_shared<RequestHostCheck>();
    m_error.clear();
    connect(m_tcp, &QTcpServer::newConnection, this, &MacServer::acceptTcp);

    m_webSockets = new QWebSocketServer(u"Corvanta"_s, QWebSocketServer::NonSecureMode, this);
    connect(m_webSockets, &QWebSocketServer::newConnection, this, &MacServer::acceptWebSocket);
    return m_port;
}

bool MacServer::isListening() const {
    return m_tcp && m_tcp->isListening();
}

void MacServer::acceptTcp() {
    while (m_tcp && m_tcp->hasPendingConnections()) {
        QTcpSocket* socket = m_tcp->nextPendingConnection();
        socket->setParent(this);
        m_heads->add(socket);
    }
}

void MacServer::onHead(QTcpSocket* socket, const HttpHead& head) {
    // A page of another site can reach this port under a name of its own that resolves here (DNS
    // rebinding); the browser then sends that name.
    const QByteArray host = head.header("host");
    const bool hostAllowed = m_hostCheck && m_hostCheck->allowsHost(host);
    if (head.hasHeader("host") && !hostAllowed) {
        m_heads->reply(socket, "403 Forbidden");
        return;
    }
    if (!head.isWebSocketUpgrade()) {
        if (WebAppFiles::isAppTarget(head.target())) {
            if (!m_webApp || !hostAllowed)
                m_heads->reply(socket, "404 Not Found");
            else
                m_heads->reply(socket, m_webApp->answer(head));
            return;
        }
        // A HEAD answer carries no body; a client would read it as the start of the next answer.
        m_heads->reply(socket, "200 OK",
                       head.method() == "HEAD" ? QByteArray() : "Corvanta companion is running.");
        return;
    }
    // A web page's script may reach this port too; browsers always name their origin, phones do not.
    // Only the page this computer serves may connect, and only over the secure link.
    if (head.hasHeader("origin")) {
        const qsizetype query = head.target().indexOf('?');
        const QByteArray path = query < 0 ? head.target() : head.target().left(query);
        const bool ownPage = m_webApp && path == kSecurePath.toLatin1() &&
                             m_hostCheck->allowsOrigin(head.header("origin"), host);
        if (!ownPage) {
            m_heads->reply(socket, "403 Forbidden");
            return;
        }
    }
    // What the handshake itself would refuse is refused here, so no socket is left to it half-open.
    if (!head.hasHeader("host") || head.header("sec-websocket-key").isEmpty() ||
        head.header("sec-websocket-version") != "13") {
        m_heads->reply(socket, "400 Bad Request");
        return;
    }
    if (!unpairedRoomFor(socket->peerAddress())) {
        m_heads->reply(socket, "503 Service Unavailable");
        return;
    }
    // The handshake reads the head again: it was only peeked at.
    m_heads->release(socket);
    m_webSockets->handleConnection(socket);
}

void MacServer::acceptWebSocket() {
    while (m_webSockets && m_webSockets->hasPendingConnections()) {
        QWebSocket* socket = m_webSockets->nextPendingConnection();
        socket->setParent(this);
        socket->setMaxAllowedIncomingMessageSize(m_limits.unpairedMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(m_limits.unpairedMessageBytes);
        // Several upgrades may pass the head check before any of them is open.
        const bool secure = socket->requestUrl().path() == kSecurePath;
        if (m_stopping || !unpairedRoomFor(socket->peerAddress()) || (secure && !m_identity)) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, u"Too many connections"_s);
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        // A crowd that keeps every place taken must not keep a phone from pairing: the newcomer takes
        // the place of a connection that has got nowhere.
        if (unpairedCount() >= m_limits.unpairedConnections) {
            if (const std::optional<ConnectionId> taken = placeToTake(socket->peerAddress()))
                closeUnpaired(*taken, u"Too many connections"_s);
        }

        auto client = std::make_unique<Client>();
        const ConnectionId id = m_nextId++;
        client->id = id;
        client->socket = socket;
        client->idle = new QTimer(socket);
        client->idle->setSingleShot(true);
        // Not restarted by what the peer sends: a phone pairs in seconds, and pings must not keep a
        // guesser's connection open.
        client->idle->setInterval(m_limits.unpairedLifetime);
        connect(client->idle, &QTimer::timeout, this, [this, id] { silenceExpired(id); });
        client->idle->start();
        QTimer::singleShot(m_limits.unpairedFirstWord, socket, [this, id] { firstWordExpired(id); });
        const auto spoke = [this, id] {
            if (Client* speaking = find(id)) speaking->spoke = true;
        };
        connect(socket, &QWebSocket::textFrameReceived, this, spoke);
        connect(socket, &QWebSocket::binaryFrameReceived, this, spoke);
        client->channel = makeChannel(id, socket);
        // Until it pairs, a peer is anyone on the network: it may send a pairing request and pings.
        // A larger message closes the connection with 1009.
        client->channel->limitMessages(m_limits.unpairedMessageBytes);
        ServerChannel& channel = *client->channel;
        m_byId.insert(id, client.get());
        m_clients.push_back(std::move(client));

        connect(socket, &QWebSocket::disconnected, this, [this, id] { drop(id, true); });
        connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [socket] {
            if (socket->state() != QAbstractSocket::ConnectedState) socket->abort();
        });
        channel.greet(m_hello);
    }
}

std::unique_ptr<ServerChannel> MacServer::makeChannel(ConnectionId id, QWebSocket* socket) {
    ServerChannel::Handlers handlers{
        .onMessage = [this, id](const QString& json) { dispatch(id, json); },
        .onEvent = [this, id](const secure::ChannelEvent& event) { onSecureEvent(id, event); },
    };
    if (socket->requestUrl().path() != kSecurePath) return std::make_unique<ServerChannel>(socket, handlers);
    const QHostAddress peer = socket->peerAddress();
    auto code = [this, id, peer]() -> std::variant<QString, secure::Refusal> {
        std::variant<QString, secure::Refusal> answer =
            m_callbacks.pairingCode ? m_callbacks.pairingCode(peer)
                                    : std::variant<QString, secure::Refusal>(secure::Refusal{});
        if (Client* client = find(id); client && std::holds_alternative<QString>(answer))
            client->codeTried = std::get<QString>(answer);
        return answer;
    };
    auto isPaired = [this](const QByteArray& key) {
        return m_callbacks.isPairedPhone && m_callbacks.isPairedPhone(key);
    };
    return std::make_unique<ServerChannel>(socket, secure::ComputerChannel(*m_identity, code, isPaired),
                                           handlers);
}

void MacServer::onSecureEvent(ConnectionId id, const secure::ChannelEvent& event) {
    Client* client = find(id);
    if (!client) return;
    const QHostAddress peer = client->socket->peerAddress();
    if (std::holds_alternative<secure::GuessConsumed>(event)) {
        if (m_callbacks.onGuessSpent) m_callbacks.onGuessSpent(peer);
    } else if (const auto* paired = std::get_if<secure::Paired>(&event)) {
        client->provenKey = paired->peerStaticKey;
        if (m_callbacks.onGuessRight) m_callbacks.onGuessRight(peer);
    } else if (const auto* resumed = std::get_if<secure::Resumed>(&event)) {
        const PairOutcome answer = m_callbacks.onSecureResume
                                       ? m_callbacks.onSecureResume(resumed->peerStaticKey, peer)
                                       : PairOutcome{false, secure::ComputerChannel::notPairedText()};
        answerPairing(id, answer, u"Phone"_s, false);
        if (Client* refused = find(id); refused && !answer.ok)
            refused->socket->close(QWebSocketProtocol::CloseCodePolicyViolated, u"Not paired"_s);
    }
}

bool MacServer::plainAllowed() const {
    return m_callbacks.plainAllowed && m_callbacks.plainAllowed();
}

void MacServer::dispatch(ConnectionId id, const QString& frame) {
    Client* client = find(id);
    if (!client) return;
    // A connection the computer is closing (a forgotten phone) is heard no more.
    if (client->socket->state() != QAbstractSocket::ConnectedState) return;
    if (client->paired) heard(*client);
    const std::optional<PhoneMessage> message = readPhoneMessage(frame);
    if (!message) return;
    if (!client->paired && needsPairing(*message)) {
        // A plain phone that would work with plain phones allowed learns why nothing happens.
        const auto* run = std::get_if<RunRequest>(&*message);
        if (run && !client->channel->isSecure() && !plainAllowed())
            sendTo(id, Msg::result(run->requestId, textForm(run->tile.value("id"_L1)), u"failed"_s,
                                   kEncryptedOnly));
        return;
    }
    std::visit([this, id](const auto& typed) { handle(id, typed); }, *message);
}

void MacServer::handle(ConnectionId id, const PairRequest& message) {
    Client* asking = find(id);
    if (!asking) return;
    const QJsonValue name = message.device.value("name"_L1);
    const QString requestName = name.isUndefined() || name.isNull() ? u"Phone"_s : textForm(name);
    if (asking->channel->isSecure()) {
        // Only once, from the phone that has just proved the code in this connection's handshake.
        if (asking->provenKey.isEmpty() || !m_callbacks.onSecurePair) return;
        const QByteArray key = std::exchange(asking->provenKey, {});
        const PairOutcome answer =
            m_callbacks.onSecurePair(key, asking->codeTried, message.device, asking->socket->peerAddress());
        answerPairing(id, answer, requestName, true);
        return;
    }
    if (!plainAllowed()) {
        answerPairing(id, PairOutcome{false, kEncryptedOnly}, requestName, false);
        return;
    }
    if (!m_callbacks.onPair) return;
    const PairOutcome answer =
        m_callbacks.onPair(message.code, message.device, asking->socket->peerAddress());
    answerPairing(id, answer, requestName, answer.token.has_value());
}

void MacServer::handle(ConnectionId id, const ResumeRequest& message) {
    const Client* asking = find(id);
    // A secure connection resumes by its handshake.
    if (!asking || asking->channel->isSecure()) return;
    if (!plainAllowed()) {
        answerPairing(id, PairOutcome{false, kEncryptedOnly}, u"Phone"_s, false);
        return;
    }
    if (!m_callbacks.onResume) return;
    const PairOutcome answer =
        m_callbacks.onResume(message.deviceId, message.token, asking->socket->peerAddress());
    answerPairing(id, answer, u"Phone"_s, false);
}

void MacServer::answerPairing(ConnectionId id, const PairOutcome& answer, const QString& requestName,
                              bool tellDevice) {
    std::optional<Msg::ResumeGrant> grant;
    if (answer.ok && answer.deviceId && tellDevice) grant = Msg::ResumeGrant{*answer.deviceId, answer.token};
    sendTo(id, Msg::encode(Msg::pairResult(answer.ok, answer.error, m_macName, m_macAddress, grant,
                                           answer.retryAfterSeconds)));
    if (!answer.ok) return;
    Client* client = find(id);  // the callback may have closed connections
    if (!client) return;
    client->paired = true;
    client->deviceId = answer.deviceId;
    client->channel->limitMessages(m_limits.messageBytes);
    heard(*client);
    emit pairedConnectionsChanged();
    if (m_callbacks.onConnectionChanged)
        m_callbacks.onConnectionChanged(true, answer.deviceName.value_or(requestName));
}

void MacServer::heard(Client& client) {
    client.probed = false;
    client.idle->start(m_limits.pairedProbe);
}

void MacServer::silenceExpired(ConnectionId id) {
    Client* client = find(id);
    if (!client) return;
    if (!client->paired) {
        client->socket->close(QWebSocketProtocol::CloseCodePolicyViolated, u"Not paired"_s);
        return;
    }
    if (!client->probed) {
        client->probed = true;
        client->idle->start(
            std::max(m_limits.pairedSilence - m_limits.pairedProbe, std::chrono::milliseconds(0)));
        static const QString ping = Msg::encode(Msg::ping());
        sendTo(id, ping);
        return;
    }
    client->socket->close(QWebSocketProtocol::CloseCodeGoingAway, u"Silent"_s);
}

int MacServer::closeDevice(const QString& deviceId) {
    QList<QPointer<QWebSocket>> sockets;
    for (const auto& client : m_clients) {
        if (client->paired && client->deviceId == deviceId) sockets.append(client->socket);
    }
    for (const QPointer<QWebSocket>& socket : sockets) {
        if (socket) socket->close(QWebSocketProtocol::CloseCodePolicyViolated, u"Forgotten"_s);
    }
    return static_cast<int>(sockets.size());
}

int MacServer::closePlainConnections() {
    QList<QPointer<QWebSocket>> sockets;
    for (const auto& client : m_clients) {
        if (client->paired && !client->channel->isSecure()) sockets.append(client->socket);
    }
    for (const QPointer<QWebSocket>& socket : sockets) {
        if (socket) socket->close(QWebSocketProtocol::CloseCodePolicyViolated, u"Encrypted phones only"_s);
    }
    return static_cast<int>(sockets.size());
}

void MacServer::handle(ConnectionId id, const Ping&) {
    static const QString pong = Msg::encode(Msg::pong());
    sendTo(id, pong);
}

void MacServer::handle(ConnectionId id, const RunRequest& message) {
    if (m_callbacks.onRun) answerRun(id, message);  // runs beside later frames
}

void MacServer::handle(ConnectionId id, const GetAppIconRequest& message) {
    answerAppIcon(id, message);
}

void MacServer::handle(ConnectionId id, const RequestSync&) {
    if (m_callbacks.onRequestSync) m_callbacks.onRequestSync(id);
}

void MacServer::handle(ConnectionId, const RequestScreenShare&) {
    if (m_callbacks.onScreenShareRequest) m_callbacks.onScreenShareRequest(true);
}

void MacServer::handle(ConnectionId, const StopScreenShare&) {
    if (m_callbacks.onScreenShareRequest) m_callbacks.onScreenShareRequest(false);
}

void MacServer::handle(ConnectionId id, const WatchScreen& message) {
    // A plain phone reads the stream port; frames travel on a connection only when sealed.
    Client* client = find(id);
    if (!client || !client->channel->isSecure() || client->watchingScreen == message.watching) return;
    client->watchingScreen = message.watching;
    emit screenWatchersChanged(screenWatcherCount());
}

void MacServer::handle(ConnectionId, const RemoteInput& message) {
    if (m_callbacks.onRemoteInput) m_callbacks.onRemoteInput(message);
}

void MacServer::handle(ConnectionId, const TileEdit& message) {
    if (m_callbacks.onTileEdit) m_callbacks.onTileEdit(message);
}

QCoro::Task<> MacServer::answerRun(ConnectionId id, RunRequest request) {
    QPointer<MacServer> self(this);
    const RunWaiting waiting = [self, id, requestId = request.requestId](std::chrono::milliseconds life) {
        if (self) self->sendTo(id, Msg::encode(Msg::runWaiting(requestId, int(life.count()))));
    };
    // A tile that cannot be read gets no answer; the phone's wait ends by its time limit.
    const std::optional<RunOutcome> answer = co_await m_callbacks.onRun(request.tile, waiting);
    if (!self || !answer) co_return;
    sendTo(id, Msg::result(request.requestId, answer->tileId, answer->status, answer->message));
}

QCoro::Task<> MacServer::answerAppIcon(ConnectionId id, GetAppIconRequest request) {
    QPointer<MacServer> self(this);
    std::optional<QByteArray> bytes;
    if (m_callbacks.onGetAppIcon) bytes = co_await m_callbacks.onGetAppIcon(request.appPath);
    if (!self) co_return;
    sendTo(id, Msg::encode(Msg::appIconResult(request.requestId, request.appPath, bytes)));
}

void MacServer::broadcast(const QString& text) {
    // Collected first: a failing send may close its connection and change the list.
    QList<ConnectionId> targets;
    for (const auto& client : m_clients) {
        if (client->paired) targets.append(client->id);
    }
    for (ConnectionId id : targets) sendTo(id, text);
}

void MacServer::sendScreenFrame(const QByteArray& jpeg) {
    // Collected first, as for broadcast.
    QList<ConnectionId> targets;
    for (const auto& client : m_clients) {
        if (client->paired && client->watchingScreen) targets.append(client->id);
    }
    for (ConnectionId id : targets) {
        if (Client* client = find(id)) client->channel->sendScreenFrame(jpeg);
    }
}

int MacServer::screenWatcherCount() const {
    return static_cast<int>(std::count_if(m_clients.begin(), m_clients.end(), [](const auto& client) {
        return client->paired && client->watchingScreen &&
               client->socket->state() == QAbstractSocket::ConnectedState;
    }));
}

void MacServer::sendTo(ConnectionId connection, const QString& text) {
    if (Client* client = find(connection)) client->channel->send(text);
}

void MacServer::drop(ConnectionId id, bool report) {
    Client* client = find(id);
    if (!client) return;
    const bool wasPaired = client->paired;
    const bool wasWatching = client->watchingScreen;
    m_byId.remove(id);
    disconnect(client->socket, nullptr, this, nullptr);
    client->idle->stop();
    client->socket->deleteLater();
    std::erase_if(m_clients, [id](const auto& c) { return c->id == id; });
    if (wasWatching) emit screenWatchersChanged(screenWatcherCount());
    if (wasPaired) emit pairedConnectionsChanged();
    // Only paired phones make the computer "connected": the last of them leaving ends that, and an
    // unpaired connection that stays open does not keep it up.
    const bool lastPairedLeft = wasPaired && pairedCount() == 0;
    if (report && !m_stopping && (lastPairedLeft || m_clients.empty()) && m_callbacks.onConnectionChanged) {
        m_callbacks.onConnectionChanged(false, std::nullopt);
    }
}

QCoro::Task<> MacServer::stop() {
    QPointer<MacServer> self(this);
    m_stopping = true;
    if (m_tcp) m_tcp->pauseAccepting();
    const QList<ConnectionId> open = connections();
    for (ConnectionId id : open) {
        Client* client = find(id);
        if (!client) continue;
        QPointer<QWebSocket> socket = client->socket;
        if (socket->state() != QAbstractSocket::UnconnectedState) {
            socket->close();
            if (socket->state() != QAbstractSocket::UnconnectedState) {
                co_await qCoro(socket.get(), &QWebSocket::disconnected, kCloseWait);
            }
        }
        if (!self) co_return;
        drop(id, false);
    }
    abort();
}

void MacServer::abort() {
    m_stopping = true;
    m_heads->abortAll();
    while (!m_clients.empty()) {
        QWebSocket* socket = m_clients.front()->socket;
        drop(m_clients.front()->id, false);
        socket->abort();
    }
    if (m_webSockets) {
        m_webSockets->close();
        m_webSockets->deleteLater();
        m_webSockets = nullptr;
    }
    if (m_tcp) {
        m_tcp->close();
        m_tcp->deleteLater();
        m_tcp = nullptr;
    }
}

int MacServer::pairedCount() const {
    return static_cast<int>(
        std::count_if(m_clients.begin(), m_clients.end(), [](const auto& c) { return c->paired; }));
}

QStringList MacServer::pairedDeviceIds() const {
    QStringList ids;
    for (const auto& client : m_clients) {
        if (client->paired && client->deviceId && !ids.contains(*client->deviceId)) ids.append(*client->deviceId);
    }
    return ids;
}

bool MacServer::hasPairedPeer(const QHostAddress& address) const {
    return std::any_of(m_clients.begin(), m_clients.end(), [&](const auto& client) {
        return client->paired && client->socket->state() == QAbstractSocket::ConnectedState &&
               client->socket->peerAddress().isEqual(address, QHostAddress::TolerantConversion);
    });
}

bool MacServer::hasPairedPlainPeer(const QHostAddress& address) const {
    return std::any_of(m_clients.begin(), m_clients.end(), [&](const auto& client) {
        return client->paired && !client->channel->isSecure() &&
               client->socket->state() == QAbstractSocket::ConnectedState &&
               client->socket->peerAddress().isEqual(address, QHostAddress::TolerantConversion);
    });
}

int MacServer::unpairedCount() const {
    return connectionCount() - pairedCount();
}

int MacServer::unpairedFrom(const QHostAddress& address) const {
    return static_cast<int>(std::count_if(m_clients.begin(), m_clients.end(), [&](const auto& client) {
        return !client->paired &&
               client->socket->peerAddress().isEqual(address, QHostAddress::TolerantConversion);
    }));
}

bool MacServer::unpairedRoomFor(const QHostAddress& address) const {
    return unpairedFrom(address) < m_limits.unpairedPerAddress &&
           (unpairedCount() < m_limits.unpairedConnections || placeToTake(address));
}

std::optional<MacServer::ConnectionId> MacServer::placeToTake(const QHostAddress& address) const {
    // From the address holding the most places, the newcomer counted with its own: a crowd cannot
    // push out a phone alone on its address, and an address that comes and goes takes its own places.
    // The oldest of those, which had the longest to get somewhere. A connection that completed a
    // handshake is on its way to pairing and keeps its place.
    const Client* chosen = nullptr;
    int chosenHeld = 0;
    for (const auto& client : m_clients) {  // oldest first
        if (client->paired || client->channel->isEstablished()) continue;
        const QHostAddress from = client->socket->peerAddress();
        const int held =
            unpairedFrom(from) + (from.isEqual(address, QHostAddress::TolerantConversion) ? 1 : 0);
        if (held > chosenHeld) {
            chosen = client.get();
            chosenHeld = held;
        }
    }
    return chosen ? std::optional<ConnectionId>(chosen->id) : std::nullopt;
}

void MacServer::closeUnpaired(ConnectionId id, const QString& reason) {
    Client* client = find(id);
    if (!client || client->paired) return;
    // Its place is free at once, whether or not the peer ever answers the close.
    QWebSocket* socket = client->socket;
    drop(id, true);
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, reason);
}

void MacServer::firstWordExpired(ConnectionId id) {
    const Client* client = find(id);
    if (client && !client->paired && !client->spoke) closeUnpaired(id, u"Silent"_s);
}

QList<MacServer::ConnectionId> MacServer::connections() const {
    QList<ConnectionId> ids;
    for (const auto& client : m_clients) ids.append(client->id);
    return ids;
}

bool MacServer::isPaired(ConnectionId connection) const {
    const Client* client = find(connection);
    return client && client->paired;
}

MacServer::Client* MacServer::find(ConnectionId id) const {
    return m_byId.value(id, nullptr);
}

}  // namespace corvanta::net
