#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QCborMap>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include "messages.h"
#include "net/secure/identity_key.h"
#include "net/secure/phone_channel.h"
#include "pending_reply.h"

class QTimer;
class QWebSocket;

namespace corvanta::net {

class ClientChannel;

// The computer's answer to a pairing, or the client's own failure.
struct PairOutcome {
    bool ok = false;
    std::optional<QString> error;
    QString macName;
    std::optional<QString> macAddress;
    // The computer itself answered (a refusal is final), rather than the client giving up.
    bool answered = false;
    // After a pairing with a code: what a later connection resumes with (a plain pairing's token).
    std::optional<QString> deviceId;
    std::optional<QString> token;
    // Secure link: the computer's static key, which it proved to hold.
    QByteArray computerKey;
    // Secure link: the computer did not prove it is the one expected (another key than the pinned one
    // or the pairing link's fingerprint); nothing of the phone's was sent to it.
    bool unproven = false;
    // The computer refused for now only (too many attempts from this address): try again after this
    // many seconds, keeping the pairing.
    std::optional<int> retryAfterSeconds;
    bool operator==(const PairOutcome&) const = default;
};

// The outcome of one run: the message to show and "success", "failed" or "offline".
struct RunOutcome {
    QString message;
    QString status;
    bool operator==(const RunOutcome&) const = default;
};

// How long the client waits: for the connection to open, and for each kind of answer; and how large a
// message from the computer may be (the computer's own limit for the phone's: decks with their
// pictures stay far below it; a larger one closes the connection rather than the phone's memory).
struct PhoneClientLimits {
    std::chrono::milliseconds connect{6000};
    std::chrono::milliseconds pair{8000};
    std::chrono::milliseconds run{12000};
    std::chrono::milliseconds icon{5000};
    // Once paired: after this long without a frame from the computer the client sends "ping", and a
    // computer that then stays silent for pongWait counts as lost.
    std::chrono::milliseconds pingInterval{15000};
    std::chrono::milliseconds pongWait{5000};
    // The longest question on the computer a run waits for, whatever the computer says.
    std::chrono::milliseconds longestQuestion{std::chrono::minutes(10)};
    quint64 messageBytes = kMaxMessageBytes;  // JSON text; a sealed message may carry its framing on top
};

// The phone's end of the link: opens the connection to the computer, pairs on it, sends requests,
// matches the answers to waiting requests by request id, and hands the computer's announcements to
// its callbacks. A new connection starts with a pairing, by code or by what an earlier one left
// (the computer's pinned key on the secure link, a token on the plain one); reconnecting is its
// owner's decision. The connection's ClientChannel does the framing, plain or secure.
class PhoneClient {
public:
    using Limits = PhoneClientLimits;
    struct Callbacks {
        std::function<void(const QString& name, const std::optional<QString>& macAddress)> onHello;
        std::function<void()> onDisconnected;
        std::function<void(const QJsonArray& decks, const QString& activeDeckId)> onDeckSync;
        std::function<void(const QString& deckId)> onForceDeck;
        std::function<void(const QMap<QString, QString>& values)> onLiveData;
        // A message from the computer for the user ("notice").
        std::function<void(const QString& message)> onNotice;
        std::function<void(int port, int width, int height)> onScreenShareStarted;
        // `reason` is empty when the share was simply stopped.
        std::function<void(const QString& reason)> onScreenShareStopped;
        // Secure link: a screen frame for the viewer.
        std::function<void(const QByteArray& jpeg)> onScreenFrame;
    };

    explicit PhoneClient(Callbacks callbacks, Limits limits = {});
    ~PhoneClient();
    PhoneClient(const PhoneClient&) = delete;
    PhoneClient& operator=(const PhoneClient&) = delete;

    // Closes any connection, opens one to ws://host:port/secure, pairs by code in the handshake (a
    // computer whose key lacks `fingerprint`, when given, is refused before anything is sent), then
    // describes the phone with "pair".
    QCoro::Task<PairOutcome> connectAndPairSecurely(secure::IdentityKey identity, QString code,
                                                    std::optional<QString> fingerprint, QCborMap device,
                                                    QString host, quint16 port);
    // The same, resuming with the computer whose static key was pinned when pairing; the computer's
    // "pairResult" follows its proof.
    QCoro::Task<PairOutcome> connectAndResumeSecurely(secure::IdentityKey identity, QByteArray computerKey,
                                                      QString host, quint16 port);
    // The plain protocol: ws://host:port, "pair" with the code.
    QCoro::Task<PairOutcome> connectAndPair(QString code, QCborMap device, QString host, quint16 port);
    // The same with "resume". When the computer's hardware address is known, the token is sent only
    // to a computer whose greeting names that address.
    QCoro::Task<PairOutcome> connectAndResume(QString deviceId, QString token,
                                              std::optional<QString> macAddress, QString host, quint16 port);
    // Sends "run" with the tile's JSON form and waits for its "result", at most `limit` (the run
    // limit when none). When the computer says a question on its screen holds the run, `onWaiting` is
    // told and the wait lasts the question's life plus the run limit.
    QCoro::Task<RunOutcome> runTile(QCborMap tile, std::optional<std::chrono::milliseconds> limit = {},
                                    std::function<void()> onWaiting = {});
    // The icon bytes of a program or shortcut on the computer, or none.
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(QString appPath);
    void sendRequestSync();
    // Closes the connection normally. Waiting requests end by their time-outs.
    QCoro::Task<> disconnect();
    // Sends one message when a connection is open; otherwise drops it.
    void send(const QCborMap& message);

    // A connection is open (paired or not).
    bool isConnected() const;
    // A connection is open and a pairing on it succeeded.
    bool isPaired() const;
    // The connection is the secure link, which carries the screen frames itself (after "watchScreen").
    bool isSecure() const;
    // The host the paired connection was opened to; none while not paired.
    std::optional<QString> connectedHost() const;
    // The computer's name as last announced ("PC/Mac" until then).
    QString macName() const { return m_name; }
    const Limits& limits() const { return m_limits; }

private:
    // How a connection opens: its secure end (none: plain), the request that pairs it (none: the
    // computer answers by itself, as after a secure resume), and the hardware address a plain
    // computer's greeting must name.
    struct Opening {
        std::optional<secure::PhoneChannel> secure;
        std::optional<QCborMap> request;
        std::optional<QString> macAddress;
    };
    // How the secure handshake ended: the computer's key, or why not.
    using HandshakeEnd = std::variant<QByteArray, secure::Failure>;

    QCoro::Task<PairOutcome> connectAndAsk(Opening opening, QString host, quint16 port);
    PairOutcome handshakeFailed(const secure::Failure& failure, bool resuming, const QString& host,
                                quint16 port) const;
    void onFrame(QWebSocket* socket, const QString& frame);
    void keepAliveExpired();
    void lose(QWebSocket* socket);
    void onDone(QWebSocket* socket);
    void handle(const Hello& message);
    void handle(const PairResult& message);
    void handle(const DeckSync& message);
    void handle(const RunResult& message);
    void handle(const RunWaiting& message);
    void handle(const AppIconResult& message);
    void handle(const ForceDeck& message);
    void handle(const LiveData& message);
    void handle(const ScreenShareStarted& message);
    void handle(const ScreenShareStopped& message);
    void handle(const Pong& message);
    void handle(const Notice& message);
    void handle(const Ping& message);
    // Detaches the socket from the client; the caller closes and releases it.
    void forget(QWebSocket* socket);
    void sendFrame(const QString& frame);
    QString nextRequestId();

    Callbacks m_callbacks;
    Limits m_limits;
    QWebSocket* m_socket = nullptr;
    QString m_host;  // where m_socket was opened to
    std::unique_ptr<ClientChannel> m_channel;
    QList<QMetaObject::Connection> m_subscription;
    PendingReplyPtr<bool> m_opening;  // the connection being opened
    bool m_open = false;
    bool m_paired = false;
    QString m_name;
    QHash<QString, PendingReplyPtr<RunOutcome>> m_pendingRuns;
    QHash<QString, std::function<void()>> m_runWaiters;  // by request id, for runs that asked for one
    QHash<QString, PendingReplyPtr<std::optional<QByteArray>>> m_pendingIcons;
    PendingReplyPtr<PairOutcome> m_pendingPair;
    PendingReplyPtr<HandshakeEnd> m_pendingHandshake;
    QByteArray m_computerKey;  // secure: the key the computer proved
    PendingReplyPtr<bool> m_pendingHello;
    std::optional<std::optional<QString>> m_helloMacAddress;  // the greeting's, once it came
    std::unique_ptr<QTimer> m_keepAlive;
    bool m_awaitingPong = false;
    qint64 m_lastRequestMicros = 0;
    // Coroutines that outlive the client see it expired and touch nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace corvanta::net
