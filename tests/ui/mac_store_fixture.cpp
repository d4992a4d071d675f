#include "mac_store_fixture.h"

#include <utility>

#include <QDateTime>
#include <QJsonObject>
#include <QVariantMap>

#include "core/ids.h"
#include "support/ws_peer.h"

using namespace Qt::StringLiterals;

namespace corvanta::test {

MacViewServices::MacViewServices(AppStore& store, net::MacHost::Platform platform,
                                 net::MacHost::Options options)
    : m_store(store), m_host(store, platform, {}, std::move(options)) {}

void MacViewServices::generatePairingCode() {
    ++generated;
    m_host.generatePairingCode();
}

QCoro::Task<std::optional<QString>> MacViewServices::toggleScreenShare() {
    ++toggles;
    if (std::optional<QString> failure = std::exchange(shareFailure, std::nullopt)) co_return failure;
    m_store.session().isScreenSharing = !m_store.session().isScreenSharing;
    m_store.notifyListeners();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> MacViewServices::setSelectedDisplay(int displayId) {
    chosenDisplays << displayId;
    m_store.session().selectedDisplayId = displayId;
    if (m_store.session().isScreenSharing) ++restarts;
    m_store.notifyListeners();
    co_return std::nullopt;
}

MacStoreFixture::MacStoreFixture(QObject* parent) : QObject(parent) {
    m_network.wifi = u"192.168.1.20"_s;
    net::MacHost::Options options;
    options.ports = {0};
    options.bindAddress = QHostAddress::LocalHost;
    options.beaconTarget = {QHostAddress::LocalHost, 9};
    m_store = std::make_unique<AppStore>(
        true, AppStore::Platform{m_prefs, m_secrets}, [this, options](AppStore& store) {
            auto services = std::make_unique<MacViewServices>(
                store, net::MacHost::Platform{m_processes, m_network}, options);
            m_services = services.get();
            connect(&m_services->host(), &net::MacHost::servicesStarted, this,
                    [this] { m_servicesStarted = true; });
            return services;
        });
    connect(m_store.get(), &AppStore::stateChanged, this, [this] {
        if (m_ready || !m_store->ready() || !m_servicesStarted) return;
        m_ready = true;
        emit readyChanged();
    });
}

MacStoreFixture::~MacStoreFixture() {
    m_store->dispose();
}

QVariantList MacStoreFixture::chosenDisplays() const {
    QVariantList ids;
    for (int id : m_services->chosenDisplays) ids << id;
    return ids;
}

void MacStoreFixture::setDevices(const QVariantList& devices) {
    QList<Device> records;
    for (const QVariant& entry : devices) {
        const QVariantMap map = entry.toMap();
        Device device;
        device.id = uid(u"dev"_s);
        device.name = map.value(u"name"_s).toString();
        if (map.contains(u"model"_s)) device.model = map.value(u"model"_s).toString();
        if (map.contains(u"os"_s)) device.os = map.value(u"os"_s).toString();
        records << device;
    }
    m_store->replaceDevices(records);
    m_store->changed();
}

void MacStoreFixture::setConnectionState(const QString& state) {
    m_store->session().connectionState = state;
    m_store->notifyListeners();
}

void MacStoreFixture::setCodeExpiringIn(double ms) {
    if (!m_store->session().pairingCode) m_services->host().generatePairingCode();
    m_store->session().pairingCode->expiresAt = QDateTime::currentMSecsSinceEpoch() + qint64(ms);
    m_store->notifyListeners();
}

QString MacStoreFixture::currentCode() const {
    const auto& code = m_store->session().pairingCode;
    return code ? code->code : QString();
}

void MacStoreFixture::clearCode() {
    m_store->session().pairingCode.reset();
    m_store->notifyListeners();
}

int MacStoreFixture::serverPort() const {
    return m_services->host().server()->port();
}

QString MacStoreFixture::fingerprint() const {
    return m_store->session().fingerprint.value_or(QString());
}

bool MacStoreFixture::allowsUnencryptedPhones() const {
    return m_store->settings().allowUnencryptedPhones;
}

void MacStoreFixture::setDisplays(const QVariantList& displays, int selectedId) {
    QList<QJsonObject> records;
    for (const QVariant& entry : displays) records << QJsonObject::fromVariantMap(entry.toMap());
    m_store->session().displays = records;
    m_store->session().selectedDisplayId =
        selectedId >= 0 ? std::optional<int>(selectedId) : std::optional<int>();
    m_store->notifyListeners();
}

void MacStoreFixture::setSharing(bool sharing) {
    m_store->session().isScreenSharing = sharing;
    m_store->notifyListeners();
}

void MacStoreFixture::failNextShare(const QString& error) {
    m_services->shareFailure = error.isEmpty() ? std::nullopt : std::optional<QString>(error);
}

QString MacStoreFixture::pairOverNetwork(const QString& code, const QString& phoneName) {
    Settings settings = m_store->settings();
    settings.allowUnencryptedPhones = true;
    m_store->replaceSettings(settings);
    WsPeer peer;
    if (!peer.open(m_services->host().server()->port()) || !peer.waitForCount(1)) return u"no connection"_s;
    QJsonObject device{{u"id"_s, u"x"_s},
                       {u"name"_s, phoneName},
                       {u"model"_s, u"Pixel 8"_s},
                       {u"os"_s, u"Android 14"_s},
                       {u"platform"_s, u"phone"_s}};
    peer.send(QString::fromUtf8(
        QJsonDocument(QJsonObject{{u"type"_s, u"pair"_s}, {u"code"_s, code}, {u"device"_s, device}})
            .toJson()));
    const QJsonObject answer = peer.waitForType(u"pairResult"_s);
    if (answer.isEmpty()) return u"no answer"_s;
    if (answer.value(u"ok"_s).toBool()) return {};
    return answer.value(u"error"_s).toString();
}

}  // namespace corvanta::test
