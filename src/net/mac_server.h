#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QString>

#include "messages.h"
#include "net/secure/computer_channel.h"
#include "net/secure/identity_key.h"

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;
class QTimer;

namespace corvanta::net {

class HttpHead;
class RequestHeadReader;
class RequestHostCheck;
class WebAppFiles;
class ServerChannel;

// Bounds on what a peer on the network can make the host server hold. When every unpaired place is
// taken, a newcomer takes the place of the oldest one that has not completed a handshake, from the
// address that holds the most.
struct MacServerLimits {
    qint64 headBytes = 16 * 1024;                       // request line and header fields
    std::chrono::milliseconds headTimeout{5000};        // for the whole head to arrive
    int pendingHeads = 64;                              // sockets still sending their head
    int pendingHeadsPerAddress = 8;                     // of those, from one peer address
    quint64 messageBytes = kMaxMessageBytes;            // one incoming WebSocket message, once paired
    quint64 unpairedMessageBytes = 64 * 1024;           // the same before: a pairing request is small
    int unpairedConnections = 32;                       // open connections that have not paired
    int unpairedPerAddress = 4;                         // of those, from one peer address
    std::chrono::milliseconds unpairedLifetime{30000};  // those are closed this long after opening
    std::chrono::milliseconds unpairedFirstWord{3000};  // or this long after it, having sent nothing
    // A paired connection silent this long is asked for a sign of life with "ping" (every phone
    // answers "pong"), and closed when it stays silent until pairedSilence; so a phone that vanished
    // without closing does not keep the computer "connected".
    std::chrono::milliseconds pairedProbe{30000};
    std::chrono::milliseconds pairedSilence{45000};
};

// The computer's host server: plain HTTP and WebSocket on one TCP port. Plain requests get a short
// status text; upgrades become connections that speak the link protocol, in the clear or, at the path
// "/secure", through the secure link (each connection's ServerChannel). A plain connection is greeted
// with "hello"; only "pair", "resume" and "ping" are acted upon before a connection has paired, and
// "pair" and "resume" only while the owner allows plain phones. A secure connection pairs by its
// handshake: a phone that proved the code then sends "pair" without one, and a resumed phone is
// paired at once.
class MacServer : public QObject {
    Q_OBJECT

public:
    // Identifies an open connection; stays unique for the life of the server, so an answer that
    // arrives after its connection closed finds nothing and is dropped.
    using ConnectionId = quint64;
    using Limits = MacServerLimits;

    // What the computer answers to a pairing request.
    struct PairOutcome {
        bool ok = false;
        std::optional<QString> error;
        // On success: the device the connection now speaks for; its new resume token after a
        // pairing with a code (none after a resume); its name when the request did not carry it.
        std::optional<QString> deviceId;
        std::optional<QString> token;
        std::optional<QString> deviceName;
        // On a refusal that is only a pause: when to try again, in whole seconds.
        std::optional<int> retryAfterSeconds;
    };
    // What running a tile produced; goes back to the phone as "result".
    struct RunOutcome {
        QString message;
        QString status;
        QString tileId;
    };

    // Given to a run: tells the phone that asked that a question on the computer's screen holds the
    // run, for at most `questionLife`.
    using RunWaiting = std::function<void(std::chrono::milliseconds questionLife)>;

    // Filled by the owner. Coroutine callbacks should return the task of a member function rather
    // than be coroutine lambdas themselves, whose captures would die with the std::function.
    struct Callbacks {
        // No paired connection is left (false, none): the last paired one closed, or the last
        // connection of any kind; or a phone paired (true, its name).
        std::function<void(bool connected, const std::optional<QString>& deviceName)> onConnectionChanged;
        std::function<PairOutcome(const QString& code, const QJsonObject& device, const QHostAddress& peer)>
            onPair;
        // A phone that paired before asks to pair this connection with its device id and token.
        std::function<PairOutcome(const QString& deviceId, const QString& token, const QHostAddress& peer)>
            onResume;
        std::function<QCoro::Task<std::optional<RunOutcome>>(const QJsonObject& tile,
                                                             const RunWaiting& waiting)>
            onRun;
        std::function<void(ConnectionId connection)> onRequestSync;
        std::function<void(bool start)> onScreenShareRequest;
        std::function<void(const RemoteInput& input)> onRemoteInput;
        // A tile added or changed by a phone's editor.
        std::function<void(const TileEdit& edit)> onTileEdit;
        // The bytes of an application's icon file, or none.
        std::function<QCoro::Task<std::optional<QByteArray>>(const QString& appPath)> onGetAppIcon;

        // Whether plain phones may pair and resume now; unset refuses them.
        std::function<bool()> plainAllowed;
        // The secure link. The code a phone pairing from `peer` must know, or why none can be tried.
        std::function<std::variant<QString, secure::Refusal>(const QHostAddress& peer)> pairingCode;
        // A pairing attempt from `peer` was answered, spending one guess at the code; and one proved
        // the code right, which gives that guess back.
        std::function<void(const QHostAddress& peer)> onGuessSpent;
        std::function<void(const QHostAddress& peer)> onGuessRight;
        // Whether this static key is a paired phone's, asked when a phone resumes.
        std::function<bool(const QByteArray& phoneKey)> isPairedPhone;
        // A phone that proved `code` asks to be recorded with its key and device fields.
        std::function<PairOutcome(const QByteArray& phoneKey, const QString& code, const QJsonObject& device,
                                  const QHostAddress& peer)>
            onSecurePair;
        // A phone resumed with this key: the device it is, or a refusal.
        std::function<PairOutcome(const QByteArray& phoneKey, const QHostAddress& peer)> onSecureResume;
    };

    // What a plain phone is told while the owner allows only encrypted ones.
    static const QString kEncryptedOnly;

    static constexpr quint16 kDefaultPort = 53117;

    MacServer(std::optional<QString> macAddress, QString macName, Callbacks callbacks, Limits limits = {},
              QObject* parent = nullptr);
    ~MacServer() override;

    // Listens on the first of `ports` that binds (0 lets the system choose) and returns the port it
    // got; none when none binds, with errorString() telling why.
    std::optional<quint16> start(const QList<quint16>& ports = {kDefaultPort, 0},
                                 const QHostAddress& address = QHostAddress::AnyIPv4);
    QString errorString() const { return m_error; }
    // The computer's identity on the secure link; without one, "/secure" connections are refused.
    void setIdentity(const secure::IdentityKey& identity) { m_identity = identity; }
    // The phone's web page, served under "/app/"; without it those paths are not found.
    void setWebApp(std::shared_ptr<const WebAppFiles> files) { m_webApp = std::move(files); }
    // Which Host headers name this computer; by default its host name and addresses.
    void setHostCheck(std::shared_ptr<const RequestHostCheck> check) { m_hostCheck = std::move(check); }
    bool isListening() const;
    // The bound port; kDefaultPort before start.
    quint16 port() const { return m_port; }

    // One frame to every paired connection, in the order they opened; connections that are
    // closing are skipped.
    void broadcast(const QString& text);
    // One frame to one connection; nothing when it is gone or closing.
    void sendTo(ConnectionId connection, const QString& text);
    // One screen frame to every paired secure connection whose phone watches the screen ("watchScreen").
    void sendScreenFrame(const QByteArray& jpeg);
    // How many connections that is.
    int screenWatcherCount() const;
    // Closes every connection paired as this device (a forgotten phone); returns how many.
    int closeDevice(const QString& deviceId);
    // Closes every paired plain connection (plain phones are no longer allowed); returns how many.
    int closePlainConnections();
    // Closes every connection in order, waiting for each, then the listening socket.
    QCoro::Task<> stop();
    // The same at once, without waiting for any peer; for teardown.
    void abort();

    int connectionCount() const { return static_cast<int>(m_clients.size()); }
    int pairedCount() const;
    // The devices of the paired connections, each once, in the order they connected.
    QStringList pairedDeviceIds() const;
    QList<ConnectionId> connections() const;
    bool isPaired(ConnectionId connection) const;
    // Some open connection from this address has paired; IPv4-mapped IPv6 forms count as IPv4.
    bool hasPairedPeer(const QHostAddress& address) const;
    // The same, counting plain connections only.
    bool hasPairedPlainPeer(const QHostAddress& address) const;

signals:
    // A phone on the secure link started or stopped watching, or left while it watched.
    void screenWatchersChanged(int count);
    // A connection paired, or a paired one closed: pairedDeviceIds() may have changed.
    void pairedConnectionsChanged();

private:
    struct Client;

    void acceptTcp();
    void onHead(QTcpSocket* socket, const HttpHead& head);
    void acceptWebSocket();
    std::unique_ptr<ServerChannel> makeChannel(ConnectionId id, QWebSocket* socket);
    void dispatch(ConnectionId id, const QString& frame);
    void onSecureEvent(ConnectionId id, const secure::ChannelEvent& event);
    bool plainAllowed() const;
    void drop(ConnectionId id, bool report);
    Client* find(ConnectionId id) const;
    int unpairedCount() const;
    int unpairedFrom(const QHostAddress& address) const;
    // Whether a newcomer from the address may open a connection, now or by taking another's place.
    bool unpairedRoomFor(const QHostAddress& address) const;
    // The unpaired connection a newcomer from `address` would replace when every unpaired place is
    // taken; none when every one of them has completed a handshake.
    std::optional<ConnectionId> placeToTake(const QHostAddress& address) const;
    void closeUnpaired(ConnectionId id, const QString& reason);
    void firstWordExpired(ConnectionId id);

    // One handler per message the computer acts upon.
    void handle(ConnectionId id, const PairRequest& message);
    void handle(ConnectionId id, const ResumeRequest& message);
    void handle(ConnectionId id, const Ping& message);
    // Sends "pairResult" and, when it is ok, makes the connection paired. `tellDevice` adds the
    // device id (with the token, when there is one) for a pairing by code.
    void answerPairing(ConnectionId id, const PairOutcome& answer, const QString& requestName,
                       bool tellDevice);
    void heard(Client& client);
    void silenceExpired(ConnectionId id);
    void handle(ConnectionId id, const RunRequest& message);
    void handle(ConnectionId id, const GetAppIconRequest& message);
    void handle(ConnectionId id, const RequestSync& message);
    void handle(ConnectionId id, const RequestScreenShare& message);
    void handle(ConnectionId id, const StopScreenShare& message);
    void handle(ConnectionId id, const WatchScreen& message);
    void handle(ConnectionId id, const RemoteInput& message);
    void handle(ConnectionId id, const TileEdit& message);
    QCoro::Task<> answerRun(ConnectionId id, RunRequest request);
    QCoro::Task<> answerAppIcon(ConnectionId id, GetAppIconRequest request);

    const std::optional<QString> m_macAddress;
    const QString m_macName;
    const Callbacks m_callbacks;
    const Limits m_limits;
    const QString m_hello;
    RequestHeadReader* m_heads;
    std::optional<secure::IdentityKey> m_identity;
    std::shared_ptr<const WebAppFiles> m_webApp;
    std::shared_ptr<const RequestHostCheck> m_hostCheck;

    QTcpServer* m_tcp = nullptr;
    QWebSocketServer* m_webSockets = nullptr;
    quint16 m_port = kDefaultPort;
    QString m_error;
    bool m_stopping = false;

    std::vector<std::unique_ptr<Client>> m_clients;  // in the order they opened
    QHash<ConnectionId, Client*> m_byId;
    ConnectionId m_nextId = 1;
};

}  // namespace corvanta::net
