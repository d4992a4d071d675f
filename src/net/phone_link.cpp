#include "phone_link.h"

#include <algorithm>

#include <QCborArray>
#include <QDebug>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include "core/app_store.h"
#include "core/ids.h"
#include "core/json_fields.h"
#include "core/json_text.h"
#include "core/record_error.h"
#include "link_identity.h"
#include "msg.h"

using namespace Qt::StringLiterals;

namespace corvanta::net {

namespace {

const QString kConnected = u"connected"_s;

}  // namespace

const QString PhoneLink::kPairAgainEncrypted =
    u"Pair again: this computer now uses an encrypted connection."_s;

QString PhoneLink::unprovenText(const QString& host, const QString& name) {
    return u"The computer at "_s + host + u" could not prove it is "_s + name +
           u". Someone on this network may be pretending to be it; nothing was sent."_s;
}

PhoneLink::PhoneLink(AppStore& store, Options options) : m_store(store), m_options(std::move(options)) {
    if (m_options.osVersion.isEmpty()) m_options.osVersion = QSysInfo::prettyProductName();
    m_retry.setSingleShot(true);
    m_retry.setTimerType(Qt::PreciseTimer);
    connect(&m_retry, &QTimer::timeout, this, [this] { attemptResume(); });
    m_knockTimer.setInterval(m_options.reconnect.knockEvery);
    connect(&m_knockTimer, &QTimer::timeout, this, &PhoneLink::knock);
}

PhoneLink::~PhoneLink() {
    // Closing the client may resume operations that wait on it; they must find the link gone before
    // the store's state goes away.
    m_alive.reset();
    m_browser.reset();
    m_client.reset();
}

QCoro::Task<> PhoneLink::start() {
    m_identity = ownIdentity(m_store);
    retireUnencryptedPairing();
    PhoneClient::Callbacks callbacks;
    callbacks.onHello = [this](const QString& name, const std::optional<QString>& macAddress) {
        onHello(name, macAddress);
    };
    callbacks.onDisconnected = [this] { onPhoneDisconnected(); };
    callbacks.onDeckSync = [this](const QJsonArray& decks, const QString& activeDeckId) {
        applyDeckSync(decks, activeDeckId);
    };
    callbacks.onForceDeck = [this](const QString& deckId) { onForceDeck(deckId); };
    callbacks.onLiveData = [this](const QMap<QString, QString>& values) { onLiveData(values); };
    callbacks.onNotice = [this](const QString& message) { emit computerNotice(message); };
    callbacks.onScreenShareStarted = [this](int port, int, int) {
        m_store.session().screenSharePort = port;
        m_store.session().remoteScreenShareActive = true;
        m_store.notifyListeners();
    };
    callbacks.onScreenShareStopped = [this](const QString& reason) {
        m_store.session().remoteScreenShareActive = false;
        m_store.notifyListeners();
        if (!reason.isEmpty()) emit screenShareEnded(reason);
    };
    callbacks.onScreenFrame = [this](const QByteArray& jpeg) { emit screenFrameReceived(jpeg); };
    m_client = std::make_unique<PhoneClient>(std::move(callbacks), m_options.limits);

    m_browser = std::make_unique<DiscoveryBrowser>([this](const FoundMac& mac) { onFound(mac); },
                                                   m_options.discovery);
    if (!m_browser->start()) qDebug().noquote() << u"Discovery unavailable: "_s + m_browser->errorString();
    // A phone that holds a computer picks the link up again by itself.
    if (const std::optional<Device> mac = pairedMac()) {
        m_pairedHost = mac->host;
        startReconnecting(true);
    }
    co_return;
}

QCoro::Task<> PhoneLink::goOffline() {
    stopReconnecting();
    if (m_browser) m_browser->stop();
    if (m_client) co_await m_client->disconnect();
}

void PhoneLink::dispose() {
    // Whatever still waits ends quietly: a store being torn down is told nothing more.
    m_alive.reset();
    m_keepTrying = false;
    m_retry.stop();
    stopKnocking();
    if (m_browser) m_browser->stop();
    if (m_client) m_client->disconnect();
}

QCoro::Task<std::optional<QByteArray>> PhoneLink::fetchAppIcon(const QString& appPath) {
    if (!m_client || m_store.connectionState() != kConnected) co_return std::nullopt;
    co_return co_await m_client->fetchAppIcon(appPath);
}

QCoro::Task<PairingResult> PhoneLink::submitPairing(QString code, QString host, quint16 port,
                                                    std::optional<QString> fingerprint) {
    const std::weak_ptr<int> alive = m_alive;
    if (!m_client || !m_identity)
        co_return PairingResult{
            false, u"Couldn\u2019t reach the PC/Mac at "_s + host + u':' + QString::number(port)};
    stopReconnecting();
    const quint64 attempt = ++m_pairingAttempt;
    m_store.session().connectionState = u"pairing"_s;
    m_store.notifyListeners();

    QCborMap device;
    device.insert(u"id"_s, uid(u"dev"_s));
    device.insert(u"name"_s, m_store.settings().phoneName);
    device.insert(u"model"_s, u"Phone"_s);
    device.insert(u"os"_s, m_options.osVersion);
    device.insert(u"platform"_s, u"phone"_s);
    const bool scanned = fingerprint.has_value();
    PairOutcome answer = co_await m_client->connectAndPairSecurely(*m_identity, code, std::move(fingerprint),
                                                                   device, host, port);
    if (answer.unproven)
        answer.error =
            unprovenText(host, scanned ? u"the computer whose code you scanned"_s : u"the computer"_s);
    // A newer pairing, started while this one waited, owns the link's state now.
    if (alive.expired() || attempt != m_pairingAttempt) co_return PairingResult{answer.ok, answer.error};

    if (!answer.ok) {
        m_store.session().connectionState = u"failed"_s;
        m_store.notifyListeners();
        co_return PairingResult{false, answer.error};
    }
    m_store.session().macName = answer.macName;
    if (answer.macAddress) m_store.session().macAddress = answer.macAddress;
    m_pairedHost = host;
    Device mac;
    mac.id = uid(u"dev"_s);
    mac.name = answer.macName;
    mac.platform = u"mac"_s;
    mac.trusted = true;
    mac.pairedAt = mac.lastSeenAt = _now();
    mac.macAddress = answer.macAddress;
    // The key it proved is pinned: a later connection resumes only with the computer that holds it.
    mac.publicKey = keyText(answer.computerKey);
    mac.pairedAs = answer.deviceId;
    mac.host = host;
    mac.port = port;
    m_store.replaceDevices({mac});
    m_store.session().connectionState = kConnected;
    m_store.changed();
    m_client->sendRequestSync();
    co_return PairingResult{true, std::nullopt};
}

QCoro::Task<RunOutcome> PhoneLink::runTile(Tile tile, std::function<void()> onWaiting,
                                           std::function<void()> onQueued) {
    const std::weak_ptr<int> alive = m_alive;
    if (m_client && m_keepTrying && m_store.connectionState() == u"reconnecting"_s) {
        // Tapped while the link comes back: the tile says so at once and runs when it is back.
        const quint64 queued = ++m_runCount;
        m_tileRuns.insert(tile.id, queued);
        setTile(tile.id, u"queued"_s);
        if (onQueued) onQueued();
        co_await waitForResume(m_options.reconnect.queuedRunWait);
        if (alive.expired()) co_return RunOutcome{QString(), u"offline"_s};
        // Back, the tile goes from "queued" straight to "running" below; otherwise its state clears.
        if (m_tileRuns.value(tile.id) == queued) {
            m_tileRuns.remove(tile.id);
            if (m_store.connectionState() != kConnected) {
                m_store.session().tileStates.remove(tile.id);
                m_store.notifyListeners();
            }
        }
    }
    if (!m_client || m_store.connectionState() != kConnected) {
        const QString name = m_store.macName();
        logResultLocal(tile, u"offline"_s, name + u" unreachable \u2014 command not delivered"_s);
        co_return RunOutcome{name + u" unreachable"_s, u"offline"_s};
    }
    const quint64 run = ++m_runCount;
    m_tileRuns.insert(tile.id, run);
    setTile(tile.id, u"running"_s);
    // The computer asks its user first: the tile shows it waits for that answer.
    std::function<void()> waiting = [this, alive, tileId = tile.id, run, onWaiting = std::move(onWaiting)] {
        if (alive.expired()) return;
        if (m_tileRuns.value(tileId) == run) setTile(tileId, u"waiting"_s);
        if (onWaiting) onWaiting();
    };
    const QCborMap request = tile.toJson();
    const RunOutcome answer = co_await m_client->runTile(request, std::nullopt, std::move(waiting));
    if (alive.expired()) co_return answer;
    logResultLocal(tile, answer.status, answer.message);
    // A later run of the same tile shows its own state; this one only leaves its activity entry.
    if (m_tileRuns.value(tile.id) != run) co_return answer;
    setTile(tile.id, answer.status == u"success"_s ? u"success"_s : u"failed"_s);
    QTimer::singleShot(kRunStateResetMs, Qt::PreciseTimer, this, [this, tileId = tile.id, run] {
        if (m_tileRuns.value(tileId) != run) return;
        m_tileRuns.remove(tileId);
        setTile(tileId, u"default"_s);
    });
    co_return answer;
}

QCoro::Task<> PhoneLink::reconnectPhone() {
    const std::weak_ptr<int> alive = m_alive;
    // With a link up there is nothing to resume: only its state is read again.
    if (!(m_client && m_client->isPaired()) && startReconnecting(true)) co_return;
    if (!m_store.session().foundMac) co_return;
    m_store.session().connectionState = u"reconnecting"_s;
    m_store.notifyListeners();
    QTimer wait;  // precise: a coarse timer may be off by a twentieth of its interval
    wait.setTimerType(Qt::PreciseTimer);
    wait.setSingleShot(true);
    wait.start(kReconnectWaitMs);
    co_await wait;
    if (alive.expired()) co_return;
    // An open connection whose pairing failed is not a link: the computer ignores its requests.
    m_store.session().connectionState = m_client && m_client->isPaired() ? kConnected : u"notPaired"_s;
    m_store.notifyListeners();
}

QCoro::Task<> PhoneLink::disconnectPhone() {
    const std::weak_ptr<int> alive = m_alive;
    ++m_pairingAttempt;  // a pairing under way is abandoned with its connection
    stopReconnecting();
    if (m_client) co_await m_client->disconnect();
    if (alive.expired()) co_return;
    m_store.session().connectionState = u"notPaired"_s;
    m_store.notifyListeners();
}

WakeOutcome PhoneLink::wakeMac() {
    return sendWakeOnLan(m_store.session().macAddress, m_options.wakeTarget);
}

void PhoneLink::requestRemoteInput(const QCborMap& message) {
    if (!m_client || m_store.connectionState() != kConnected) return;
    m_client->send(message);
}

void PhoneLink::sendTileEdit(bool isNew, const QString& deckId, const Tile& tile) {
    if (!m_client || m_store.connectionState() != kConnected) return;
    QCborMap message;
    message.insert(u"type"_s, isNew ? u"addTile"_s : u"updateTile"_s);
    message.insert(u"deckId"_s, deckId);
    message.insert(u"tile"_s, tile.toJson());
    m_client->send(message);
}

void PhoneLink::requestScreenShare() {
    if (m_client) m_client->send(Msg::requestScreenShare());
}

void PhoneLink::stopPhoneScreenShare() {
    m_store.session().remoteScreenShareActive = false;
    if (m_client) m_client->send(Msg::stopScreenShare());
    m_store.notifyListeners();
}

std::optional<QString> PhoneLink::connectedHost() const {
    if (!m_client || m_store.connectionState() != kConnected) return std::nullopt;
    return m_client->connectedHost();
}

bool PhoneLink::carriesScreenFrames() const {
    return m_client && m_client->isSecure() && m_store.connectionState() == kConnected;
}

void PhoneLink::watchScreen(bool watching) {
    if (carriesScreenFrames()) m_client->send(Msg::watchScreen(watching));
}

void PhoneLink::setTile(const QString& tileId, const QString& state) {
    m_store.session().tileStates.insert(tileId, state);
    m_store.notifyListeners();
}

void PhoneLink::logResultLocal(const Tile& tile, const QString& status, const QString& message) {
    const qint64 now = _now();
    ActionResult entry;
    entry.id = uid(u"res"_s);
    entry.tileId = tile.id;
    entry.tileLabel = tile.label;
    entry.deviceName = m_store.macName();
    entry.actionType = actionTypeName(tile.actionType);
    entry.status = status;
    entry.message = message;
    entry.startedAt = entry.completedAt = now;
    m_store.logActivity(entry);
}

void PhoneLink::applyDeckSync(const QJsonArray& decks, const QString& activeDeckId) {
    QList<Deck> received;
    received.reserve(decks.size());
    try {
        for (const QJsonValue& element : decks) {
            if (!element.isObject())
                throw RecordError(u"a deck must be an object, found "_s + json::typeName(element));
            received.append(Deck::fromJson(element.toObject()));
        }
    } catch (const RecordError& error) {
        qWarning().noquote() << u"deckSync parse error: "_s + error.text();
        return;
    }
    // The decks are stored as the phone writes them, which can be larger than the message was: they are
    // held to the same bound.
    QCborArray stored;
    for (const Deck& deck : std::as_const(received)) stored.append(deck.toJson());
    if (const qsizetype bytes = toJsonText(stored).size(); quint64(bytes) > m_options.limits.messageBytes) {
        qWarning().noquote() << u"deckSync refused: its decks would take "_s + QString::number(bytes) +
                                    u" bytes, over "_s + QString::number(m_options.limits.messageBytes);
        return;
    }
    m_store.replaceDecks(std::move(received), activeDeckId.isEmpty() ? m_store.activeDeckId() : activeDeckId);
    m_store.changed();
}

void PhoneLink::onPhoneDisconnected() {
    if (m_store.connectionState() == kConnected && !startReconnecting(false))
        m_store.session().connectionState = u"offline"_s;
    m_store.notifyListeners();
}

void PhoneLink::onForceDeck(const QString& deckId) {
    if (deckId == m_store.activeDeckId()) return;
    const QList<Deck>& decks = m_store.decks();
    if (std::none_of(decks.begin(), decks.end(), [&](const Deck& deck) { return deck.id == deckId; })) return;
    m_store.setActiveDeck(deckId);
}

void PhoneLink::onHello(const QString& name, const std::optional<QString>& macAddress) {
    m_store.session().macName = name;
    if (macAddress) m_store.session().macAddress = macAddress;
    m_store.notifyListeners();
}

void PhoneLink::onLiveData(const QMap<QString, QString>& values) {
    QMap<QString, QString>& live = m_store.session().liveData;
    bool changed = false;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const auto current = live.constFind(it.key());
        if (current != live.constEnd() && *current == it.value()) continue;
        live.insert(it.key(), it.value());
        changed = true;
    }
    if (changed) m_store.notifyListeners();
}

void PhoneLink::onFound(const FoundMac& mac) {
    const QList<Device>& devices = m_store.devices();
    const auto paired = std::find_if(devices.cbegin(), devices.cend(),
                                     [](const Device& device) { return device.platform == u"mac"_s; });
    if (paired != devices.cend()) {
        // The computer may have a new address (another network, a restart on another port): its name
        // still tells it apart, and a resume then needs its proof of the pinned key.
        const bool fromPaired = (m_pairedHost && mac.host == *m_pairedHost) || mac.name == paired->name;
        if (!fromPaired) return;
        m_pairedHost = mac.host;
        if (m_keepTrying && !m_resuming) {
            const bool moved = mac.host != paired->host || mac.port != paired->port;
            m_beaconTarget = moved ? std::optional<FoundMac>(mac) : std::nullopt;
            if (_now() - m_lastAttemptAt >= m_options.reconnect.beaconRetryGap.count()) {
                // It is back: the waits start short again.
                m_retry.stop();
                m_retryStep = 0;
                attemptResume();
            }
        }
    }
    m_store.session().foundMac = mac;
    m_store.session().macName = mac.name;
    m_store.notifyListeners();
}

std::optional<Device> PhoneLink::pairedMac() const {
    for (const Device& device : m_store.devices()) {
        if (device.platform == u"mac"_s)
            return device.canResume() ? std::optional<Device>(device) : std::nullopt;
    }
    return std::nullopt;
}

Device* PhoneLink::pairedMac(QList<Device>& devices) const {
    for (Device& device : devices) {
        if (device.platform == u"mac"_s) return &device;
    }
    return nullptr;
}

bool PhoneLink::startReconnecting(bool now) {
    if (!m_client || !pairedMac()) return false;
    if (!m_keepTrying) m_retryStep = 0;
    m_keepTrying = true;
    m_store.session().connectionState = u"reconnecting"_s;
    m_store.notifyListeners();
    if (m_resuming) return true;
    if (now) {
        m_retry.stop();
        attemptResume();
    } else if (!m_retry.isActive()) {
        scheduleRetry();
    }
    return true;
}

void PhoneLink::stopReconnecting() {
    m_keepTrying = false;
    m_retry.stop();
    stopKnocking();
    m_beaconTarget.reset();
    releaseWaitingRuns(false);
}

void PhoneLink::scheduleRetry() {
    const ReconnectPolicy& policy = m_options.reconnect;
    // 0.5, 1, 2, 4 … seconds, the doubling stopped before it could overflow.
    const qint64 base =
        std::min(policy.firstRetry.count() << std::min(m_retryStep, 16), policy.lastRetry.count());
    ++m_retryStep;
    const double stretch = 1.0 + policy.jitter * (2.0 * QRandomGenerator::global()->generateDouble() - 1.0);
    const qint64 wait =
        std::clamp<qint64>(std::llround(static_cast<double>(base) * stretch), 0, policy.lastRetry.count());
    m_retry.start(wait);
    if (wait > policy.knockEvery.count()) {
        if (!m_knockTimer.isActive()) m_knockTimer.start();
    } else {
        stopKnocking();
    }
}

void PhoneLink::knock() {
    const std::optional<Device> mac = pairedMac();
    if (!m_keepTrying || m_resuming || !m_retry.isActive() || !mac) {
        stopKnocking();
        return;
    }
    // A knock still unanswered after a whole interval found nobody.
    if (m_knock) m_knock->abort();
    const QString host = m_beaconTarget ? m_beaconTarget->host : *mac->host;
    const auto port = static_cast<quint16>(m_beaconTarget ? m_beaconTarget->port : *mac->port);
    auto* socket = new QTcpSocket(this);
    m_knock = socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        socket->abort();
        if (!m_keepTrying || m_resuming) return;
        // The computer is back: no reason left to wait out the long pause.
        stopKnocking();
        m_retry.stop();
        m_retryStep = 0;
        attemptResume();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
    socket->connectToHost(host, port);
}

void PhoneLink::stopKnocking() {
    m_knockTimer.stop();
    if (m_knock) {
        m_knock->abort();
        m_knock->deleteLater();
    }
}

QCoro::Task<> PhoneLink::attemptResume() {
    const std::weak_ptr<int> alive = m_alive;
    const std::optional<Device> mac = pairedMac();
    if (!m_client || !m_keepTrying || m_resuming || !mac) co_return;
    m_resuming = true;
    stopKnocking();
    m_lastAttemptAt = _now();
    const quint64 pairing = m_pairingAttempt;
    const std::optional<FoundMac> beacon = std::exchange(m_beaconTarget, std::nullopt);
    const QString host = beacon ? beacon->host : *mac->host;
    const quint16 port = static_cast<quint16>(beacon ? beacon->port : *mac->port);
    const std::optional<QByteArray> pinned = keyFromText(*mac->publicKey);
    if (!pinned || !m_identity) {
        // A damaged record: nothing can resume with it.
        m_resuming = false;
        refused(u"This phone is no longer paired. Pair again with a new code."_s);
        co_return;
    }
    // The beacon and the stored address are only hints: the handshake sends nothing the computer at
    // either could use unless it holds the pinned key.
    const PairOutcome answer = co_await m_client->connectAndResumeSecurely(*m_identity, *pinned, host, port);
    if (alive.expired()) co_return;
    m_resuming = false;
    // The user disconnected or paired anew meanwhile: that owns the link's state now. A reconnect
    // begun since then could not try while this attempt was out, so it tries now.
    if (!m_keepTrying) co_return;
    if (pairing != m_pairingAttempt) {
        scheduleRetry();
        co_return;
    }
    if (answer.ok) {
        resumed(answer, host, port);
    } else if (answer.answered && answer.retryAfterSeconds) {
        // Only a pause: the computer still knows this phone, or cannot say so yet.
        qInfo().noquote() << u"Resume paused by the computer: "_s + answer.error.value_or(QString());
        m_retry.start(std::chrono::seconds(std::clamp(*answer.retryAfterSeconds, 1, kMaxResumePauseSeconds)));
    } else if (answer.unproven) {
        unproven(host);
    } else if (answer.answered) {
        refused(answer.error.value_or(u"This phone is no longer paired. Pair again with a new code."_s));
    } else {
        scheduleRetry();
    }
}

void PhoneLink::resumed(const PairOutcome& answer, const QString& host, quint16 port) {
    m_keepTrying = false;
    m_retry.stop();
    stopKnocking();
    QList<Device> devices = m_store.devices();
    if (Device* mac = pairedMac(devices)) {
        mac->host = host;
        mac->port = port;
        mac->lastSeenAt = _now();
        mac->name = answer.macName;
        if (answer.macAddress) mac->macAddress = answer.macAddress;
    }
    m_store.replaceDevices(std::move(devices));
    m_pairedHost = host;
    m_store.session().macName = answer.macName;
    if (answer.macAddress) m_store.session().macAddress = answer.macAddress;
    m_store.session().connectionState = kConnected;
    m_store.changed();
    m_client->sendRequestSync();
    releaseWaitingRuns(true);
}

void PhoneLink::refused(const QString& error) {
    m_keepTrying = false;
    m_retry.stop();
    stopKnocking();
    // The pairing is dead; the computer stays in the list by name until the phone pairs again.
    QList<Device> devices = m_store.devices();
    if (Device* mac = pairedMac(devices)) {
        mac->publicKey.reset();
        mac->pairedAs.reset();
        mac->token.reset();
    }
    m_store.replaceDevices(std::move(devices));
    m_store.session().connectionState = u"notPaired"_s;
    m_store.changed();
    releaseWaitingRuns(false);
    emit resumeRefused(error);
}

void PhoneLink::unproven(const QString& host) {
    // The pairing stays: the paired computer may still be reached later, at this address or another.
    m_keepTrying = false;
    m_retry.stop();
    stopKnocking();
    m_beaconTarget.reset();
    m_store.session().connectionState = u"offline"_s;
    m_store.notifyListeners();
    releaseWaitingRuns(false);
    const std::optional<Device> mac = pairedMac();
    emit computerUnproven(unprovenText(host, mac ? mac->name : m_store.macName()));
}

void PhoneLink::retireUnencryptedPairing() {
    QList<Device> devices = m_store.devices();
    Device* mac = pairedMac(devices);
    if (!mac || mac->publicKey || !mac->token) return;
    mac->pairedAs.reset();
    mac->token.reset();
    m_store.replaceDevices(std::move(devices));
    m_store.changed();
    // Said once the screens listen, which is after the services have started.
    QTimer::singleShot(0, this, [this] { emit resumeRefused(kPairAgainEncrypted); });
}

void PhoneLink::releaseWaitingRuns(bool connected) {
    for (const PendingReplyPtr<bool>& waiting : std::exchange(m_waitingRuns, {})) waiting->answer(connected);
}

QCoro::Task<bool> PhoneLink::waitForResume(std::chrono::milliseconds limit) {
    const std::weak_ptr<int> alive = m_alive;
    const auto waiting = std::make_shared<PendingReply<bool>>();
    m_waitingRuns.append(waiting);
    const std::optional<bool> back = co_await waiting->wait(limit);
    if (!alive.expired()) m_waitingRuns.removeOne(waiting);
    co_return back.value_or(false);
}

}  // namespace corvanta::net
