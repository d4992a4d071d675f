#include "phone_client.h"

#include <QDebug>
#include <QNetworkProxy>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <variant>

#include "client_channel.h"
#include "message_reader.h"
#include "msg.h"
#include "net/secure/secure_frames.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

namespace {

const QString kDefaultMacName = u"PC/Mac"_s;
const QString kSecurePath = u"/secure"_s;

template <typename T>
PendingReplyPtr<T> takeReply(QHash<QString, PendingReplyPtr<T>>& pending, const QString& requestId) {
    return pending.take(requestId);
}

// Removes the entry only when it is still this reply; a newer request may have taken the id.
template <typename T>
void dropReply(QHash<QString, PendingReplyPtr<T>>& pending, const QString& requestId,
               const PendingReplyPtr<T>& reply) {
    const auto it = pending.constFind(requestId);
    if (it != pending.constEnd() && *it == reply) pending.erase(it);
}

}  // namespace

PhoneClient::PhoneClient(Callbacks callbacks, Limits limits)
    : m_callbacks(std::move(callbacks)),
      m_limits(limits),
      m_name(kDefaultMacName),
      m_keepAlive(std::make_unique<QTimer>()) {
    m_keepAlive->setSingleShot(true);
    QObject::connect(m_keepAlive.get(), &QTimer::timeout, m_keepAlive.get(), [this] { keepAliveExpired(); });
}

PhoneClient::~PhoneClient() {
    // Waiters resumed from here see the client gone and touch nothing of it.
    m_alive.reset();
    if (m_opening) std::exchange(m_opening, {})->answer(false);
    if (QWebSocket* socket = m_socket) {
        forget(socket);
        socket->abort();
        socket->deleteLater();
    }
}

bool PhoneClient::isConnected() const {
    return m_socket && m_open;
}

bool PhoneClient::isPaired() const {
    return isConnected() && m_paired;
}

bool PhoneClient::isSecure() const {
    return isConnected() && m_channel && m_channel->isSecure();
}

std::optional<QString> PhoneClient::connectedHost() const {
    return isPaired() ? std::optional<QString>(m_host) : std::nullopt;
}

QCoro::Task<PairOutcome> PhoneClient::connectAndPairSecurely(secure::IdentityKey identity, QString code,
                                                             std::optional<QString> fingerprint,
                                                             QCborMap device, QString host, quint16 port) {
    // The code went into the handshake; the computer is only told who the phone is.
    // Named, not a temporary of the co_await expression, which GCC 12 may destroy twice.
    Opening opening{secure::PhoneChannel::pairWithCode(identity, code.trimmed(), std::move(fingerprint)),
                    QCborMap{{u"type"_s, u"pair"_s}, {u"device"_s, device}}, std::nullopt};
    co_return co_await connectAndAsk(std::move(opening), host, port);
}

QCoro::Task<PairOutcome> PhoneClient::connectAndResumeSecurely(secure::IdentityKey identity,
                                                               QByteArray computerKey, QString host,
                                                               quint16 port) {
    Opening opening{secure::PhoneChannel::resume(identity, computerKey), std::nullopt, std::nullopt};
    co_return co_await connectAndAsk(std::move(opening), host, port);
}

QCoro::Task<PairOutcome> PhoneClient::connectAndPair(QString code, QCborMap device, QString host,
                                                     quint16 port) {
    Opening opening{std::nullopt, Msg::pair(code, device), std::nullopt};
    co_return co_await connectAndAsk(std::move(opening), host, port);
}

QCoro::Task<PairOutcome> PhoneClient::connectAndResume(QString deviceId, QString token,
                                                       std::optional<QString> macAddress, QString host,
                                                       quint16 port) {
    Opening opening{std::nullopt, Msg::resume(deviceId, token), macAddress};
    co_return co_await connectAndAsk(std::move(opening), host, port);
}

QCoro::Task<PairOutcome> PhoneClient::connectAndAsk(Opening opening, QString host, quint16 port) {
    const std::weak_ptr<int> alive = m_alive;
    const PairOutcome unreachable{
        false, u"Couldn\u2019t reach the PC/Mac at "_s + host + u':' + QString::number(port), kDefaultMacName,
        std::nullopt};
    co_await disconnect();
    if (alive.expired()) co_return unreachable;

    const bool secure = opening.secure.has_value();
    auto* socket = new QWebSocket;
    socket->setProxy(QNetworkProxy::NoProxy);
    const quint64 messageBytes =
        m_limits.messageBytes + (secure ? quint64(secure::kMinDataMessageBytes) : quint64(0));
    socket->setMaxAllowedIncomingMessageSize(messageBytes);
    socket->setMaxAllowedIncomingFrameSize(messageBytes);
    m_socket = socket;
    m_host = host;
    m_open = false;
    m_paired = false;
    m_helloMacAddress.reset();
    m_computerKey.clear();
    const auto connecting = std::make_shared<PendingReply<bool>>();
    m_opening = connecting;
    const auto handshake = std::make_shared<PendingReply<HandshakeEnd>>();
    if (secure) m_pendingHandshake = handshake;
    const auto pairing = std::make_shared<PendingReply<PairOutcome>>();
    // A resumed computer answers right after its proof, perhaps in the same read.
    if (!opening.request) m_pendingPair = pairing;
    ClientChannel::Handlers handlers{
        .onMessage = [this, socket](const QString& frame) { onFrame(socket, frame); },
        .onScreenFrame =
            [this, socket](const QByteArray& jpeg) {
                if (socket == m_socket && m_paired && m_callbacks.onScreenFrame)
                    m_callbacks.onScreenFrame(jpeg);
            },
        .onEstablished =
            [this, socket](const QByteArray& key) {
                if (socket == m_socket && m_pendingHandshake)
                    std::exchange(m_pendingHandshake, {})->answer(key);
            },
        .onFailure =
            [this, socket](const secure::Failure& failure) {
                if (socket == m_socket && m_pendingHandshake)
                    std::exchange(m_pendingHandshake, {})->answer(failure);
            },
    };
    m_channel = secure ? std::make_unique<ClientChannel>(socket, std::move(*opening.secure), handlers)
                       : std::make_unique<ClientChannel>(socket, handlers);
    // Listen before opening: the greeting can arrive in the same read as the handshake's answer.
    m_subscription = QList<QMetaObject::Connection>{
        QObject::connect(socket, &QWebSocket::connected, socket,
                         [this, socket] {
                             if (socket == m_socket && m_opening) m_opening->answer(true);
                         }),
        QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket] { onDone(socket); }),
        QObject::connect(socket, &QWebSocket::aboutToClose, socket,
                         [this, socket] {
                             if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
                                 qWarning().noquote() << u"Refused a message from the PC/Mac over "_s +
                                                             QString::number(m_limits.messageBytes) +
                                                             u" bytes; the connection closes"_s;
                         }),
        QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
                         [this, socket] { onDone(socket); }),
    };
    QUrl url;
    url.setScheme(u"ws"_s);
    url.setHost(host);
    url.setPort(port);
    if (secure) url.setPath(kSecurePath);
    socket->open(url);

    const auto giveUp = [this, socket] {
        if (m_socket != socket) return;
        forget(socket);
        socket->abort();
        socket->deleteLater();
    };
    const bool opened = (co_await connecting->wait(m_limits.connect)).value_or(false);
    if (alive.expired()) co_return unreachable;
    if (m_opening == connecting) m_opening.reset();
    if (!opened || m_socket != socket) {
        giveUp();
        co_return unreachable;
    }
    m_open = true;

    const PairOutcome noAnswer{false, u"The PC/Mac didn\u2019t respond. Check the code and Wi-Fi."_s,
                               kDefaultMacName, std::nullopt};
    if (secure) {
        // Nothing of the phone's goes out before the computer has proved who it is.
        const std::optional<HandshakeEnd> end = co_await handshake->wait(m_limits.pair);
        if (alive.expired()) co_return noAnswer;
        if (m_pendingHandshake == handshake) m_pendingHandshake.reset();
        if (!end || m_socket != socket || std::holds_alternative<secure::Failure>(*end)) {
            giveUp();
            if (m_pendingPair == pairing) m_pendingPair.reset();
            if (!end || !std::holds_alternative<secure::Failure>(*end)) co_return noAnswer;
            co_return handshakeFailed(std::get<secure::Failure>(*end), !opening.request, host, port);
        }
        m_computerKey = std::get<QByteArray>(*end);
    } else if (opening.macAddress && !opening.macAddress->isEmpty()) {
        // A beacon or a stored address may lead to another machine; it must not learn the token.
        if (!m_helloMacAddress) {
            const auto greeting = std::make_shared<PendingReply<bool>>();
            m_pendingHello = greeting;
            co_await greeting->wait(m_limits.pair);
            if (alive.expired()) co_return noAnswer;
        }
        if (m_socket != socket || !m_helloMacAddress ||
            m_helloMacAddress->value_or(QString()) != *opening.macAddress) {
            giveUp();
            co_return PairOutcome{false,
                                  u"Another computer answers at "_s + host + u':' + QString::number(port),
                                  kDefaultMacName, std::nullopt};
        }
    }

    if (opening.request) {
        m_pendingPair = pairing;
        send(*opening.request);
    }
    const std::optional<PairOutcome> answer = co_await pairing->wait(m_limits.pair);
    if (answer) co_return *answer;
    if (!alive.expired() && m_pendingPair == pairing) m_pendingPair.reset();
    co_return noAnswer;
}

PairOutcome PhoneClient::handshakeFailed(const secure::Failure& failure, bool resuming, const QString& host,
                                         quint16 port) const {
    using secure::FailureReason;
    PairOutcome outcome{false, std::nullopt, kDefaultMacName, std::nullopt};
    switch (failure.reason) {
        case FailureReason::fingerprintMismatch:
        case FailureReason::resumeFailed:
            outcome.unproven = true;
            break;
        case FailureReason::refused:
            // A refusal before the handshake is done is anyone's word. On a resume it comes from a
            // computer that could not read the phone's message, made for the pinned key: not the
            // paired computer, or one that lost its key.
            if (resuming && failure.code == secure::HandshakeErrorCode::notPaired) {
                outcome.unproven = true;
            } else {
                outcome.answered = !resuming;
                outcome.error = failure.text;
            }
            break;
        case FailureReason::wrongCode:
            outcome.answered = true;
            outcome.error = u"Code didn\u2019t match."_s;
            break;
        case FailureReason::versionNotSupported:
            outcome.answered = !resuming;
            outcome.error = u"The computer at "_s + host +
                            u" speaks another version of the encrypted connection. "
                            u"Update Corvanta on both."_s;
            break;
        default:
            outcome.error = u"The connection to the PC/Mac at "_s + host + u':' + QString::number(port) +
                            u" failed. Try again."_s;
            break;
    }
    if (outcome.unproven)
        outcome.error = u"The computer at "_s + host + u" could not prove who it is; nothing was sent."_s;
    if (!outcome.error || outcome.error->isEmpty()) outcome.error = u"The PC/Mac refused the connection."_s;
    return outcome;
}

QCoro::Task<RunOutcome> PhoneClient::runTile(QCborMap tile, std::optional<std::chrono::milliseconds> limit,
                                             std::function<void()> onWaiting) {
    if (!isConnected()) co_return RunOutcome{u"Not connected to the PC/Mac"_s, u"offline"_s};
    const std::weak_ptr<int> alive = m_alive;
    const QString requestId = nextRequestId();
    const auto reply = std::make_shared<PendingReply<RunOutcome>>();
    m_pendingRuns.insert(requestId, reply);
    if (onWaiting) m_runWaiters.insert(requestId, std::move(onWaiting));
    sendFrame(Msg::run(requestId, tile));
    const std::optional<RunOutcome> answer = co_await reply->wait(limit.value_or(m_limits.run));
    if (!alive.expired()) m_runWaiters.remove(requestId);
    if (answer) co_return *answer;
    if (!alive.expired()) dropReply(m_pendingRuns, requestId, reply);
    co_return RunOutcome{u"Timed out waiting for the PC/Mac"_s, u"failed"_s};
}

QCoro::Task<std::optional<QByteArray>> PhoneClient::fetchAppIcon(QString appPath) {
    if (!isConnected()) co_return std::nullopt;
    const std::weak_ptr<int> alive = m_alive;
    const QString requestId = nextRequestId() + u"_icon"_s;
    const auto reply = std::make_shared<PendingReply<std::optional<QByteArray>>>();
    m_pendingIcons.insert(requestId, reply);
    QCborMap request;
    request.insert(u"type"_s, u"getAppIcon"_s);
    request.insert(u"requestId"_s, requestId);
    request.insert(u"appPath"_s, appPath);
    send(request);
    const auto answer = co_await reply->wait(m_limits.icon);
    if (answer) co_return *answer;
    if (!alive.expired()) dropReply(m_pendingIcons, requestId, reply);
    co_return std::nullopt;
}

void PhoneClient::sendRequestSync() {
    send(Msg::requestSync());
}

void PhoneClient::send(const QCborMap& message) {
    if (isConnected()) sendFrame(Msg::encode(message));
}

void PhoneClient::sendFrame(const QString& frame) {
    if (isConnected()) m_channel->send(frame);
}

QCoro::Task<> PhoneClient::disconnect() {
    QWebSocket* socket = m_socket;
    if (!socket) co_return;
    forget(socket);
    // A connection still opening ends now; its pairing answers as unreachable.
    if (m_opening) std::exchange(m_opening, {})->answer(false);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        co_return;
    }
    // From here on only the socket is touched: the client may be gone when the close completes.
    const auto closed = std::make_shared<PendingReply<bool>>();
    QObject::connect(socket, &QWebSocket::disconnected, socket, [closed] { closed->answer(true); });
    socket->close(QWebSocketProtocol::CloseCodeNormal);
    // A computer that never completes the closing handshake does not hold the phone up for long.
    if (socket->state() != QAbstractSocket::UnconnectedState) co_await closed->wait(m_limits.connect);
    socket->abort();
    socket->deleteLater();
}

void PhoneClient::forget(QWebSocket* socket) {
    for (const QMetaObject::Connection& connection : std::as_const(m_subscription))
        QObject::disconnect(connection);
    m_subscription.clear();
    if (m_socket == socket) {
        m_channel.reset();
        m_socket = nullptr;
        m_open = false;
        m_paired = false;
        m_keepAlive->stop();
        m_awaitingPong = false;
        if (m_pendingHello) std::exchange(m_pendingHello, {})->answer(false);
    }
}

void PhoneClient::keepAliveExpired() {
    if (!isPaired()) return;
    if (m_awaitingPong) {
        lose(m_socket);
        return;
    }
    m_awaitingPong = true;
    send(Msg::ping());
    m_keepAlive->start(m_limits.pongWait);
}

void PhoneClient::lose(QWebSocket* socket) {
    // The computer stopped answering without closing: the connection is given up at once, as if it
    // had closed.
    forget(socket);
    socket->abort();
    socket->deleteLater();
    if (m_callbacks.onDisconnected) m_callbacks.onDisconnected();
}

void PhoneClient::onFrame(QWebSocket* socket, const QString& frame) {
    if (socket != m_socket) return;
    if (m_paired) {
        m_awaitingPong = false;
        m_keepAlive->start(m_limits.pingInterval);
    }
    const std::optional<MacMessage> message = readMacMessage(frame);
    if (!message) return;
    std::visit([this](const auto& m) { handle(m); }, *message);
}

void PhoneClient::onDone(QWebSocket* socket) {
    if (socket != m_socket) return;
    if (!m_open) {
        // Still opening: the opening coroutine cleans up and answers the pairing.
        if (m_opening) std::exchange(m_opening, {})->answer(false);
        return;
    }
    // A computer that closes in the middle of the secure handshake has answered nothing.
    const PendingReplyPtr<HandshakeEnd> handshake = std::exchange(m_pendingHandshake, {});
    forget(socket);
    socket->deleteLater();
    if (m_callbacks.onDisconnected) m_callbacks.onDisconnected();
    if (handshake) handshake->answer(secure::Failure{secure::FailureReason::malformed});
}

void PhoneClient::handle(const Hello& message) {
    m_name = message.name.value_or(kDefaultMacName);
    m_helloMacAddress = message.macAddress;
    if (m_pendingHello) std::exchange(m_pendingHello, {})->answer(true);
    if (m_callbacks.onHello) m_callbacks.onHello(m_name, message.macAddress);
}

void PhoneClient::handle(const PairResult& message) {
    if (message.name) m_name = *message.name;
    if (!m_pendingPair) return;
    // The secure link has no "hello": the computer's answer is where it first names itself.
    if (message.name && m_channel && m_channel->isSecure() && m_callbacks.onHello)
        m_callbacks.onHello(m_name, message.macAddress);
    if (message.ok) {
        m_paired = true;
        m_awaitingPong = false;
        m_keepAlive->start(m_limits.pingInterval);
    }
    std::exchange(m_pendingPair, {})
        ->answer(PairOutcome{message.ok, message.error, m_name, message.macAddress, true, message.deviceId,
                             message.token, m_computerKey, false,
                             message.ok ? std::nullopt : message.retryAfterSeconds});
}

void PhoneClient::handle(const DeckSync& message) {
    if (m_callbacks.onDeckSync) m_callbacks.onDeckSync(message.decks, message.activeDeckId);
}

void PhoneClient::handle(const RunResult& message) {
    if (const auto reply = takeReply(m_pendingRuns, message.requestId))
        reply->answer(RunOutcome{message.message, message.status});
}

void PhoneClient::handle(const RunWaiting& message) {
    const PendingReplyPtr<RunOutcome> reply = m_pendingRuns.value(message.requestId);
    if (!reply) return;
    // The question's life, then the run itself once it is answered.
    const auto question = std::clamp(std::chrono::milliseconds(message.waitMs), std::chrono::milliseconds(0),
                                     m_limits.longestQuestion);
    reply->extend(question + m_limits.run);
    if (const auto waiter = m_runWaiters.value(message.requestId)) waiter();
}

void PhoneClient::handle(const AppIconResult& message) {
    if (const auto reply = takeReply(m_pendingIcons, message.requestId)) reply->answer(message.iconBytes);
}

void PhoneClient::handle(const ForceDeck& message) {
    if (m_callbacks.onForceDeck) m_callbacks.onForceDeck(message.deckId);
}

void PhoneClient::handle(const Notice& message) {
    if (m_callbacks.onNotice && !message.message.isEmpty()) m_callbacks.onNotice(message.message);
}

void PhoneClient::handle(const LiveData& message) {
    if (m_callbacks.onLiveData) m_callbacks.onLiveData(message.values);
}

void PhoneClient::handle(const ScreenShareStarted& message) {
    if (m_callbacks.onScreenShareStarted)
        m_callbacks.onScreenShareStarted(message.port, message.width, message.height);
}

void PhoneClient::handle(const ScreenShareStopped& message) {
    if (m_callbacks.onScreenShareStopped) m_callbacks.onScreenShareStopped(message.reason);
}

void PhoneClient::handle(const Pong&) {}

void PhoneClient::handle(const Ping&) {
    send(Msg::pong());
}

QString PhoneClient::nextRequestId() {
    // Microseconds since the epoch, kept strictly increasing so that two requests in the same
    // microsecond (or across a clock step back) never share an id and steal each other's answer.
    const qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    m_lastRequestMicros = std::max(now, m_lastRequestMicros + 1);
    return QString::number(m_lastRequestMicros);
}

}  // namespace corvanta::net
