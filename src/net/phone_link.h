#pragma once

#include <memory>
#include <optional>

#include <QCborMap>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "core/device.h"
#include "core/role_services.h"
#include "core/tile.h"
#include "discovery_browser.h"
#include "net/secure/identity_key.h"
#include "phone_client.h"
#include "wake_on_lan.h"

namespace corvanta {
class AppStore;
}

namespace corvanta::net {

// The answer of a pairing: ok, or why not.
struct PairingResult {
    bool ok = false;
    std::optional<QString> error;
    bool operator==(const PairingResult&) const = default;
};

// How the phone retries a lost link: waits of firstRetry, doubling up to lastRetry, each stretched or
// shrunk at random by up to `jitter` so phones do not return in step; a beacon of the computer heard
// while waiting tries at once, at most every beaconRetryGap. Where beacons do not arrive, a wait
// longer than knockEvery is cut short by knocking on the computer's port that often: once it takes
// the knock, the phone tries at once and starts again from firstRetry.
struct ReconnectPolicy {
    std::chrono::milliseconds firstRetry{500};
    std::chrono::milliseconds lastRetry{30000};
    double jitter = 0.2;
    std::chrono::milliseconds beaconRetryGap{1000};
    std::chrono::milliseconds knockEvery{2000};
    // How long a tile tapped while the link is away waits for it before it ends "offline".
    std::chrono::milliseconds queuedRunWait{30000};
};

struct PhoneLinkOptions {
    PhoneClientLimits limits;
    ReconnectPolicy reconnect;
    UdpTarget discovery = DiscoveryBrowser::defaultEndpoint();  // where beacons are heard
    UdpTarget wakeTarget = defaultWakeTarget();
    QString osVersion;  // the phone's operating-system version; the system's own when empty
};

// The phone role's services: the client to the computer and the discovery browser, and the store's
// phone operations built on them (pairing, running tiles with their run states, received decks,
// the link's state, waking the computer).
class PhoneLink : public QObject, public RoleServices {
    Q_OBJECT

public:
    using Options = PhoneLinkOptions;

    explicit PhoneLink(AppStore& store, Options options = {});
    ~PhoneLink() override;

    // Creates the client and the browser; a browser that cannot listen leaves the phone without
    // discovery, nothing more.
    QCoro::Task<> start() override;
    void stateChanged() override {}
    QCoro::Task<> goOffline() override;
    void dispose() override;
    // Asks the computer while the phone is connected; none otherwise.
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString& appPath) override;

    // Connects to the computer at host:port over the secure link and pairs with the code; the store's
    // link state follows. With the pairing link's `fingerprint`, only the computer that has it is
    // accepted.
    QCoro::Task<PairingResult> submitPairing(QString code, QString host, quint16 port,
                                             std::optional<QString> fingerprint = std::nullopt);
    // Runs the tile on the computer, with the tile's run state and a local activity entry. `onWaiting`
    // hears that the computer is asking its user first (the tile shows "waiting"); the run then waits
    // for the answer. Tapped while reconnecting, the tile shows "queued" and `onQueued` hears it at
    // once; it runs when the link is back, or ends "offline" after queuedRunWait.
    QCoro::Task<RunOutcome> runTile(Tile tile, std::function<void()> onWaiting = {},
                                    std::function<void()> onQueued = {});
    // Resumes the link with the paired computer's pinned key; without one, re-reads the link's state
    // after a short wait and opens no connection.
    QCoro::Task<> reconnectPhone();
    // Closes the connection and stops reconnecting until reconnectPhone; the paired computer stays in
    // the device list.
    QCoro::Task<> disconnectPhone();
    // Sends the magic packet to the paired computer's hardware address.
    WakeOutcome wakeMac();

    // Pointer, scroll, text and shortcut messages for the computer; dropped unless connected.
    void requestRemoteInput(const QCborMap& message);
    // Tells the computer about a tile the phone's editor added or changed, so its decks (and every
    // phone's) follow; dropped unless connected.
    void sendTileEdit(bool isNew, const QString& deckId, const Tile& tile);
    // Asks the computer to start its screen stream; it answers with "screenShareStarted".
    void requestScreenShare();
    // Leaves the stream: forgets that one runs and asks the computer to stop it.
    void stopPhoneScreenShare();
    // The link is the secure one, which carries the screen frames itself: the viewer takes them from
    // screenFrameReceived after watchScreen(true) instead of reading the stream port.
    bool carriesScreenFrames() const;
    // Starts or stops the frames on the link; dropped unless connected securely.
    void watchScreen(bool watching);

    // The address the paired computer was last reached or heard at, when known.
    const std::optional<QString>& pairedHost() const { return m_pairedHost; }
    // The host the open, paired connection reached; none while not connected. Unlike pairedHost, no
    // beacon changes it.
    std::optional<QString> connectedHost() const;
    PhoneClient* client() const { return m_client.get(); }
    DiscoveryBrowser* browser() const { return m_browser.get(); }

    static constexpr int kRunStateResetMs = 1500;
    static constexpr int kReconnectWaitMs = 600;
    // The longest pause a computer's refusal can make the phone wait before it tries again.
    static constexpr int kMaxResumePauseSeconds = 300;
    // A phone that paired before the link was encrypted.
    static const QString kPairAgainEncrypted;
    // The computer at `host` did not prove it is the one paired (or the one the pairing link named).
    static QString unprovenText(const QString& host, const QString& name);

signals:
    // One screen frame (JPEG bytes) from the computer, while watching.
    void screenFrameReceived(const QByteArray& jpeg);
    // The computer no longer knows this phone: it must pair with a new code. `error` says why.
    void resumeRefused(const QString& error);
    // The computer tells the user something that answers no request (a shortcut it cannot do).
    void computerNotice(const QString& message);
    // A computer at the paired computer's address did not prove it is that computer: the phone sent
    // it nothing, keeps its pairing and stops trying until asked to reconnect.
    void computerUnproven(const QString& warning);
    // The computer's screen share ended, or could not start, for this reason.
    void screenShareEnded(const QString& reason);

private:
    // The paired computer's record, or null.
    Device* pairedMac(QList<Device>& devices) const;
    std::optional<Device> pairedMac() const;
    // Goes "reconnecting" and tries to resume, at once or after the first wait; false when the phone
    // holds nothing to resume with.
    bool startReconnecting(bool now);
    void stopReconnecting();
    void scheduleRetry();
    // Knocks on the computer's port while a long wait runs; see ReconnectPolicy.
    void knock();
    void stopKnocking();
    QCoro::Task<> attemptResume();
    void resumed(const PairOutcome& answer, const QString& host, quint16 port);
    void refused(const QString& error);
    void unproven(const QString& host);
    // A stored pairing from before the link was encrypted cannot resume: the phone pairs again.
    void retireUnencryptedPairing();
    // Wakes the runs waiting for the link; `connected` tells whether it is back.
    void releaseWaitingRuns(bool connected);
    QCoro::Task<bool> waitForResume(std::chrono::milliseconds limit);
    void setTile(const QString& tileId, const QString& state);
    void logResultLocal(const Tile& tile, const QString& status, const QString& message);
    void applyDeckSync(const QJsonArray& decks, const QString& activeDeckId);
    void onPhoneDisconnected();
    void onForceDeck(const QString& deckId);
    void onHello(const QString& name, const std::optional<QString>& macAddress);
    void onLiveData(const QMap<QString, QString>& values);
    // While a computer is paired, only its beacons count: another computer on the network must not
    // rename it or become the address a reconnect goes to.
    void onFound(const FoundMac& mac);

    AppStore& m_store;
    Options m_options;
    std::optional<secure::IdentityKey> m_identity;
    std::unique_ptr<PhoneClient> m_client;
    std::unique_ptr<DiscoveryBrowser> m_browser;
    quint64 m_pairingAttempt = 0;
    // The address the paired computer was last reached or heard at; none after a restart until its
    // beacon (recognised by its name) is heard.
    std::optional<QString> m_pairedHost;
    // The newest run of each tile; only it may change the tile's run state.
    QHash<QString, quint64> m_tileRuns;
    quint64 m_runCount = 0;
    // Reconnecting: tries until the link is back, the computer refuses, or the user disconnects.
    bool m_keepTrying = false;
    bool m_resuming = false;  // an attempt is under way
    int m_retryStep = 0;
    QTimer m_retry;
    QTimer m_knockTimer;
    QPointer<QTcpSocket> m_knock;
    qint64 m_lastAttemptAt = 0;
    // Where the paired computer's beacon was last heard while reconnecting; tried before the stored
    // address, given up when it fails.
    std::optional<FoundMac> m_beaconTarget;
    QList<PendingReplyPtr<bool>> m_waitingRuns;
    // Operations still waiting when the link goes see it expired and touch nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace corvanta::net
