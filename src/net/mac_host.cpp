#include "mac_host.h"

#include <QDebug>
#include <QRandomGenerator>

#include "core/action_config.h"
#include "core/app_store.h"
#include "link_identity.h"
#include "msg.h"
#include "platform/network_info.h"
#include "platform/process_runner.h"
#include "resume_token.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

const QString MacHost::kHardwareAddressCommand =
    u"(Get-NetAdapter | Where-Object { $_.Status -eq \"Up\" } | Select-Object -First 1).MacAddress"_s;

const QString MacHost::kNoLongerPaired = u"This phone is no longer paired. Pair again with a new code."_s;
const QString MacHost::kTooManyAttempts =
    u"Too many attempts from this phone. Show a new code on the computer, then try again."_s;

namespace {

// A field read as its text form; `fallback` when it is missing or null.
std::optional<QString> textField(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return textForm(value);
}

bool isUsableAddress(const std::optional<QString>& address) {
    return address && !address->isEmpty() && *address != u"0.0.0.0"_s && *address != u"127.0.0.1"_s &&
           *address != u"null"_s;
}

}  // namespace

MacHost::MacHost(AppStore& store, Platform platform, Hooks hooks, Options options)
    : m_store(store), m_platform(platform), m_hooks(std::move(hooks)), m_options(std::move(options)) {
    m_pairingTimer.setSingleShot(true);
    // The code stays stored when it expires; the screens only need to be told.
    connect(&m_pairingTimer, &QTimer::timeout, this, [this] { m_store.notifyListeners(); });
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_hooks.pollActiveApp) m_hooks.pollActiveApp();
    });
}

MacHost::~MacHost() {
    dispose();
}

QCoro::Task<> MacHost::start() {
    startMacServices();  // not awaited: the store is ready while the network starts
    co_return;
}

QCoro::Task<> MacHost::startMacServices() {
    QPointer<MacHost> self(this);
    SessionState& session = m_store.session();

    if (m_options.hardwareAddress) {
        if (const std::optional<QString> address = m_options.hardwareAddress()) session.macAddress = *address;
    } else {
        const QStringList arguments{u"-NoProfile"_s, u"-NonInteractive"_s, u"-Command"_s,
                                    kHardwareAddressCommand};
        const platform::ProcessResult hardware =
            co_await m_platform.processes.run(u"powershell"_s, arguments);
        if (!self || m_disposed) co_return;
        if (hardware.succeeded()) session.macAddress = QString::fromUtf8(hardware.standardOutput).trimmed();
    }

    MacServer::Callbacks callbacks;
    callbacks.onConnectionChanged = [this](bool connected, const std::optional<QString>&) {
        connectionChanged(connected);
    };
    callbacks.onPair = [this](const QString& code, const QJsonObject& device, const QHostAddress& peer) {
        return handlePair(code, device, peer);
    };
    callbacks.onResume = [this](const QString& deviceId, const QString& token, const QHostAddress& peer) {
        return handleResume(deviceId, token, peer);
    };
    callbacks.onRun = [this](const QJsonObject& tile, const MacServer::RunWaiting& waiting) {
        return handleRun(tile, waiting);
    };
    callbacks.onRequestSync = [this](MacServer::ConnectionId connection) { sendDecksTo(connection); };
    callbacks.onScreenShareRequest = [this](bool start) {
        if (m_hooks.screenShare) m_hooks.screenShare(start);
    };
    callbacks.onRemoteInput = [this](const RemoteInput& input) {
        if (m_hooks.remoteInput) m_hooks.remoteInput(input);
    };
    callbacks.onGetAppIcon = [this](const QString& appPath) { return fetchAppIcon(appPath); };
    callbacks.onTileEdit = [this](const TileEdit& edit) { applyTileEdit(edit); };
    callbacks.plainAllowed = [this] { return m_store.settings().allowUnencryptedPhones; };
    callbacks.pairingCode = [this](const QHostAddress& peer) { return pairingCodeFor(peer); };
    callbacks.onGuessSpent = [this](const QHostAddress& peer) { guessSpent(peer); };
    callbacks.onGuessRight = [this](const QHostAddress& peer) { guessRight(peer); };
    callbacks.isPairedPhone = [this](const QByteArray& key) { return isPairedPhone(key); };
    callbacks.onSecurePair = [this](const QByteArray& key, const QString& code, const QJsonObject& device,
                                    const QHostAddress& peer) {
        return handleSecurePair(key, code, device, peer);
    };
    callbacks.onSecureResume = [this](const QByteArray& key, const QHostAddress&) {
        return handleSecureResume(key);
    };
    const secure::IdentityKey identity = ownIdentity(m_store);
    session.fingerprint = identity.fingerprint();
    m_allowedPlain = m_store.settings().allowUnencryptedPhones;
    delete m_server;
    m_server = new MacServer(session.macAddress, m_store.settings().macName, std::move(callbacks),
                             m_options.limits, this);
    m_server->setIdentity(identity);
    m_server->setWebApp(m_options.webApp);
    connect(m_server, &MacServer::pairedConnectionsChanged, this, [this] {
        if (m_disposed || !m_server) return;
        m_store.session().connectedDeviceIds = m_server->pairedDeviceIds();
        m_store.notifyListeners();
    });

    if (const std::optional<quint16> port = m_server->start(m_options.ports, m_options.bindAddress)) {
        session.serverPort = *port;
        qInfo().noquote() << u"Host server listening on port "_s + QString::number(*port);
        delete m_advertiser;
        m_advertiser = new DiscoveryAdvertiser(m_store.settings().macName, *port, m_options.beaconTarget,
                                               m_options.beaconInterval, this);
        if (!m_advertiser->start())
            qWarning().noquote() << u"PC server failed: "_s + m_advertiser->errorString();
    } else {
        qWarning().noquote() << u"PC server failed: "_s + m_server->errorString();
    }

    chooseLocalAddress();

    m_pollTimer.start(m_options.pollInterval);
    m_store.notifyListeners();
    emit servicesStarted();
}

void MacHost::chooseLocalAddress() {
    SessionState& session = m_store.session();
    session.localIp = m_platform.network.wifiAddress();
    if (isUsableAddress(session.localIp)) return;

    const std::optional<QList<platform::NetworkInterfaceInfo>> interfaces = m_platform.network.interfaces();
    if (!interfaces) return;
    // A private-range address is the likeliest to be reachable from a phone on the same network.
    const auto firstAddress =
        [&](const std::function<bool(const QString&)>& accept) -> std::optional<QString> {
        for (const auto& interface : *interfaces) {
            for (const auto& address : interface.addresses) {
                if (!address.loopback && accept(address.text)) return address.text;
            }
        }
        return std::nullopt;
    };
    std::optional<QString> chosen = firstAddress([](const QString& text) {
        return text.startsWith(u"192.168."_s) || text.startsWith(u"10."_s) || text.startsWith(u"172."_s);
    });
    if (!chosen) chosen = firstAddress([](const QString& text) { return !text.isEmpty(); });
    if (chosen) session.localIp = chosen;
}

void MacHost::generatePairingCode() {
    const quint32 number = QRandomGenerator::system()->bounded(100000u, 1000000u);
    m_store.session().pairingCode =
        PairingCode{QString::number(number), m_options.clock() + m_options.pairingLifetime.count()};
    m_wrongAttempts = 0;
    m_wrongAttemptsByAddress.clear();
    m_pairingTimer.start(m_options.pairingLifetime);
    m_store.notifyListeners();
}

MacServer::PairOutcome MacHost::handlePair(const QString& code, const QJsonObject& device,
                                           const QHostAddress& peer) {
    SessionState& session = m_store.session();
    if (!session.pairingCode) return {false, u"No active code on the PC."_s};
    if (m_options.clock() > session.pairingCode->expiresAt) return {false, u"That code expired."_s};
    // Six digits fall to guessing if the attempts are not limited. Counted per address, so that one
    // peer's guesses cannot take the code away from the phone the user is pairing.
    int& wrongFromPeer = wrongAttemptsFrom(peer);
    if (wrongFromPeer >= kMaxWrongAttemptsPerAddress) return {false, u"Code didn’t match."_s};
    if (code.trimmed() != session.pairingCode->code) {
        countWrongCode(peer);
        return {false, u"Code didn’t match."_s};
    }

    Device record = phoneRecord(device, m_options.clock());
    const QString token = ResumeToken::generate();
    record.tokenHash = ResumeToken::hashOf(token);
    MacServer::PairOutcome outcome = recordPhone(std::move(record));
    outcome.token = token;
    return outcome;
}

Device MacHost::phoneRecord(const QJsonObject& device, qint64 now) {
    Device record;
    record.id = uid(u"dev"_s);
    record.name = textField(device, "name"_L1).value_or(u"Phone"_s);
    record.platform = textField(device, "platform"_L1).value_or(u"phone"_s);
    record.trusted = true;
    record.pairedAt = now;
    record.lastSeenAt = now;
    record.model = textField(device, "model"_L1);
    record.os = textField(device, "os"_L1);
    return record;
}

MacServer::PairOutcome MacHost::recordPhone(Device record) {
    const QString id = record.id;
    const QString name = record.name;
    QList<Device> devices = m_store.devices();
    devices.removeIf([&](const Device& d) { return d.name == record.name && d.platform == record.platform; });
    devices.prepend(std::move(record));
    m_store.replaceDevices(std::move(devices));

    SessionState& session = m_store.session();
    session.pairingCode.reset();  // a code pairs once
    session.connectionState = u"connected"_s;
    m_store.changed();
    return {true, std::nullopt, id, std::nullopt, name};
}

void MacHost::countWrongCode(const QHostAddress& peer) {
    ++wrongAttemptsFrom(peer);
    if (++m_wrongAttempts >= kMaxWrongAttempts) {
        m_store.session().pairingCode.reset();
        m_pairingTimer.stop();
        m_store.notifyListeners();
    }
}

std::variant<QString, secure::Refusal> MacHost::pairingCodeFor(const QHostAddress& peer) {
    const SessionState& session = m_store.session();
    if (!session.pairingCode)
        return secure::Refusal{secure::HandshakeErrorCode::noActiveCode, u"No active code on the PC."_s};
    if (m_options.clock() > session.pairingCode->expiresAt)
        return secure::Refusal{secure::HandshakeErrorCode::noActiveCode, u"That code expired."_s};
    // The same bounds as for plain codes; the lockout lasts until a new code is shown.
    if (wrongAttemptsFrom(peer) >= kMaxWrongAttemptsPerAddress)
        return secure::Refusal{secure::HandshakeErrorCode::tooManyAttempts, kTooManyAttempts};
    return session.pairingCode->code;
}

void MacHost::guessSpent(const QHostAddress& peer) {
    countWrongCode(peer);
}

void MacHost::guessRight(const QHostAddress& peer) {
    // A new code since the guess started its counts afresh; they never go below none.
    int& fromPeer = wrongAttemptsFrom(peer);
    fromPeer = std::max(fromPeer - 1, 0);
    m_wrongAttempts = std::max(m_wrongAttempts - 1, 0);
}

bool MacHost::isPairedPhone(const QByteArray& phoneKey) const {
    const QString key = keyText(phoneKey);
    const QList<Device>& devices = m_store.devices();
    return std::any_of(devices.begin(), devices.end(),
                       [&](const Device& device) { return device.trusted && device.publicKey == key; });
}

MacServer::PairOutcome MacHost::handleSecurePair(const QByteArray& phoneKey, const QString& code,
                                                 const QJsonObject& device, const QHostAddress&) {
    // The code was right when the handshake began; another phone may have used it up since.
    const std::optional<PairingCode>& current = m_store.session().pairingCode;
    if (!current || current->code != code) return {false, u"No active code on the PC."_s};
    Device record = phoneRecord(device, m_options.clock());
    record.publicKey = keyText(phoneKey);
    return recordPhone(std::move(record));
}

MacServer::PairOutcome MacHost::handleSecureResume(const QByteArray& phoneKey) {
    const QString key = keyText(phoneKey);
    QList<Device> devices = m_store.devices();
    const auto known = std::find_if(devices.begin(), devices.end(), [&](const Device& device) {
        return device.trusted && device.publicKey == key;
    });
    if (known == devices.end()) return {false, kNoLongerPaired};
    known->lastSeenAt = m_options.clock();
    const QString id = known->id;
    const QString name = known->name;
    m_store.replaceDevices(std::move(devices));
    m_store.session().connectionState = u"connected"_s;
    m_store.changed();
    return {true, std::nullopt, id, std::nullopt, name};
}

QString MacHost::pauseText(int seconds) {
    return u"Too many attempts, try again in "_s + QString::number(seconds) + u" s"_s;
}

MacServer::PairOutcome MacHost::handleResume(const QString& deviceId, const QString& token,
                                             const QHostAddress& peer) {
    // The right token always lets its phone in: a guesser sharing the phone's address must not lock
    // it out, let alone make it give up its pairing. Wrong tokens count against the address like wrong
    // codes; once they reach the limit, the address's wrong ones are answered with a pause, which the
    // phone waits out keeping its pairing, rather than with "no longer paired".
    QList<Device> devices = m_store.devices();
    const auto known = std::find_if(devices.begin(), devices.end(), [&](const Device& device) {
        return device.id == deviceId && device.trusted && device.tokenHash;
    });
    if (known == devices.end() || !ResumeToken::matches(token, *known->tokenHash)) {
        const qint64 now = m_options.clock();
        qint64& pausedUntil = m_resumePausedUntil[addressKey(peer)];
        if (now < pausedUntil) {
            const int seconds = int((pausedUntil - now + 999) / 1000);
            MacServer::PairOutcome pause{false, pauseText(seconds)};
            pause.retryAfterSeconds = seconds;
            return pause;
        }
        if (++wrongAttemptsFrom(peer) >= kMaxWrongAttemptsPerAddress)
            pausedUntil = now + std::chrono::milliseconds(kResumePause).count();
        return {false, kNoLongerPaired};
    }
    known->lastSeenAt = m_options.clock();
    const QString name = known->name;
    m_store.replaceDevices(std::move(devices));
    m_store.session().connectionState = u"connected"_s;
    m_store.changed();
    return {true, std::nullopt, deviceId, std::nullopt, name};
}

void MacHost::deviceForgotten(const QString& deviceId) {
    if (m_server) m_server->closeDevice(deviceId);
}

QString MacHost::addressKey(const QHostAddress& peer) {
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peer.toString();
}

int& MacHost::wrongAttemptsFrom(const QHostAddress& peer) {
    return m_wrongAttemptsByAddress[addressKey(peer)];
}

void MacHost::connectionChanged(bool connected) {
    if (m_disposed) return;
    SessionState& session = m_store.session();
    if (connected) {
        session.connectionState = u"connected"_s;
    } else {
        session.connectionState = m_store.devices().isEmpty() ? u"notPaired"_s : u"offline"_s;
    }
    m_store.notifyListeners();
}

QString MacHost::deckSyncText() const {
    return Msg::encode(Msg::deckSync(m_store.decks(), m_store.activeDeckId()));
}

void MacHost::sendDecksTo(MacServer::ConnectionId connection) {
    if (m_server) m_server->sendTo(connection, deckSyncText());
}

void MacHost::stateChanged() {
    if (m_disposed || !m_server) return;
    const bool allowPlain = m_store.settings().allowUnencryptedPhones;
    // Turned off: plain phones already in lose their link now, not at their next pairing.
    if (m_allowedPlain && !allowPlain) m_server->closePlainConnections();
    m_allowedPlain = allowPlain;
    if (m_server->pairedCount() == 0) return;
    m_server->broadcast(deckSyncText());
}

void MacHost::applyTileEdit(const TileEdit& edit) {
    // The store's own change then sends the decks to every phone, the editing one included.
    try {
        const Tile tile = Tile::fromJson(edit.tile);
        if (edit.isNew) {
            m_store.addTile(edit.deckId, tile);
        } else {
            m_store.updateTile(edit.deckId, tile);
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << u"Tile edit ignored: "_s + QString::fromUtf8(error.what());
    }
}

QCoro::Task<std::optional<MacServer::RunOutcome>> MacHost::handleRun(QJsonObject tile,
                                                                     MacServer::RunWaiting waiting) {
    if (m_hooks.run) co_return co_await m_hooks.run(tile, waiting);
    co_return MacServer::RunOutcome{u"This action isn’t available on this computer yet."_s, u"failed"_s,
                                    textField(tile, "id"_L1).value_or(QString())};
}

QCoro::Task<std::optional<QByteArray>> MacHost::fetchAppIcon(const QString& appPath) {
    if (!m_hooks.appIcon) co_return std::nullopt;
    co_return co_await m_hooks.appIcon(appPath);
}

QCoro::Task<> MacHost::goOffline() {
    QPointer<MacHost> self(this);
    if (m_advertiser) m_advertiser->stop();
    if (m_server) co_await m_server->stop();
    if (!self) co_return;
}

void MacHost::dispose() {
    if (m_disposed) return;
    m_disposed = true;
    m_pairingTimer.stop();
    m_pollTimer.stop();
    if (m_server) m_server->abort();
    if (m_advertiser) m_advertiser->stop();
}

}  // namespace corvanta::net
