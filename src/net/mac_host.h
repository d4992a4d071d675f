#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "core/device.h"
#include "core/ids.h"
#include "core/role_services.h"
#include "discovery_advertiser.h"
#include "mac_server.h"
#include "web_app_files.h"

namespace corvanta {
class AppStore;
namespace platform {
class NetworkInfo;
class ProcessRunner;
}  // namespace platform
}  // namespace corvanta

namespace corvanta::net {

// Where and how fast the computer's network side works; tests bind loopback and inject a clock.
struct MacHostOptions {
    QList<quint16> ports{MacServer::kDefaultPort, 0};
    QHostAddress bindAddress{QHostAddress::AnyIPv4};
    UdpTarget beaconTarget = DiscoveryAdvertiser::defaultTarget();
    std::chrono::milliseconds beaconInterval{1000};
    std::chrono::milliseconds pollInterval{2000};
    std::chrono::milliseconds pairingLifetime{90000};
    std::function<qint64()> clock = [] { return _now(); };
    MacServerLimits limits;
    // The computer's hardware address from the running system itself ("AA-BB-CC-DD-EE-FF"); unset
    // asks PowerShell.
    std::function<std::optional<QString>()> hardwareAddress;
    // The phone's web page that the host server offers; none serves no page.
    std::shared_ptr<const WebAppFiles> webApp;
};

// The computer role's network side: learns the hardware and local addresses, runs the host server
// and the beacon, keeps the pairing code, and reports connections and pairings to the store.
class MacHost : public QObject, public RoleServices {
    Q_OBJECT

public:
    struct Platform {
        platform::ProcessRunner& processes;
        platform::NetworkInfo& network;
    };

    // What the rest of the computer does with requests from a phone. Unset hooks: a run answers that
    // the action is not available, an icon lookup finds none, input and screen-share requests and the
    // foreground poll do nothing.
    struct Hooks {
        std::function<QCoro::Task<std::optional<MacServer::RunOutcome>>(const QJsonObject& tile,
                                                                        const MacServer::RunWaiting& waiting)>
            run;
        std::function<void(const RemoteInput& input)> remoteInput;
        std::function<void(bool start)> screenShare;
        std::function<QCoro::Task<std::optional<QByteArray>>(const QString& appPath)> appIcon;
        std::function<void()> pollActiveApp;
    };

    using Options = MacHostOptions;

    // Wrong codes one peer address may send for a pairing code; after them its attempts are all
    // refused, while other phones can still use the code.
    static constexpr int kMaxWrongAttemptsPerAddress = 5;
    // Wrong codes from all addresses together that a code survives; the last of them clears it, so a
    // guesser with many addresses still gets few guesses.
    static constexpr int kMaxWrongAttempts = 50;
    // An address whose wrong attempts reached kMaxWrongAttemptsPerAddress has its wrong resumes
    // answered with a pause this long instead of being checked against the phones it may be guessing.
    static constexpr std::chrono::seconds kResumePause{30};
    static const QString kHardwareAddressCommand;

    MacHost(AppStore& store, Platform platform, Hooks hooks = {}, Options options = {});
    ~MacHost() override;

    // Starts startMacServices in the background: the store becomes ready without waiting for it.
    QCoro::Task<> start() override;
    // Sends the decks to every paired phone.
    void stateChanged() override;
    // Closes every connection and the server, and stops the beacon.
    QCoro::Task<> goOffline() override;
    void dispose() override;
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString& appPath) override;

    // Hardware address, server, beacon, local address, foreground poll; then notifies.
    QCoro::Task<> startMacServices();

    // A new six-digit code that lives pairingLifetime, replacing any earlier one.
    void generatePairingCode() override;
    // Checks a phone's code and records the phone; called for every "pair" request.
    MacServer::PairOutcome handlePair(const QString& code, const QJsonObject& device,
                                      const QHostAddress& peer = {});
    // Lets a phone that paired before in with its device id and token; called for every "resume".
    MacServer::PairOutcome handleResume(const QString& deviceId, const QString& token,
                                        const QHostAddress& peer = {});

    // The secure link. The code a pairing phone must know, or why it cannot try one now.
    std::variant<QString, secure::Refusal> pairingCodeFor(const QHostAddress& peer);
    // One answered pairing attempt counts as a wrong code until the phone proves the code right.
    void guessSpent(const QHostAddress& peer);
    void guessRight(const QHostAddress& peer);
    bool isPairedPhone(const QByteArray& phoneKey) const;
    // Records a phone that proved `code` (still the code on screen) under its static key.
    MacServer::PairOutcome handleSecurePair(const QByteArray& phoneKey, const QString& code,
                                            const QJsonObject& device, const QHostAddress& peer = {});
    MacServer::PairOutcome handleSecureResume(const QByteArray& phoneKey);
    // Closes the open connections of a device the store forgot; its token no longer opens one.
    void deviceForgotten(const QString& deviceId) override;

    static const QString kNoLongerPaired;
    static const QString kTooManyAttempts;
    // "Too many attempts, try again in N s".
    static QString pauseText(int seconds);

    MacServer* server() const { return m_server; }
    DiscoveryAdvertiser* advertiser() const { return m_advertiser; }
    const QTimer& pairingTimer() const { return m_pairingTimer; }
    const QTimer& pollTimer() const { return m_pollTimer; }

signals:
    // startMacServices has run to its end.
    void servicesStarted();

private:
    void chooseLocalAddress();
    // Wrong codes and refused resumes so far from this peer's address.
    int& wrongAttemptsFrom(const QHostAddress& peer);
    // One key per address, IPv4-mapped IPv6 forms as IPv4.
    static QString addressKey(const QHostAddress& peer);
    // Counts a wrong code against the peer's address and the code, which the last allowed one clears.
    void countWrongCode(const QHostAddress& peer);
    // A new paired phone: replaces an earlier record of the same phone, uses the code up.
    MacServer::PairOutcome recordPhone(Device record);
    static Device phoneRecord(const QJsonObject& device, qint64 now);
    void connectionChanged(bool connected);
    void sendDecksTo(MacServer::ConnectionId connection);
    QString deckSyncText() const;
    QCoro::Task<std::optional<MacServer::RunOutcome>> handleRun(QJsonObject tile,
                                                                MacServer::RunWaiting waiting);
    void applyTileEdit(const TileEdit& edit);

    AppStore& m_store;
    Platform m_platform;
    Hooks m_hooks;
    Options m_options;

    QPointer<MacServer> m_server;
    QPointer<DiscoveryAdvertiser> m_advertiser;
    QTimer m_pairingTimer;
    QTimer m_pollTimer;
    int m_wrongAttempts = 0;
    QHash<QString, int> m_wrongAttemptsByAddress;
    QHash<QString, qint64> m_resumePausedUntil;  // by address, on the options' clock
    bool m_allowedPlain = false;                 // the setting as last applied to open connections
    bool m_disposed = false;
};

}  // namespace corvanta::net
