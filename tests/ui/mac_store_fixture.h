#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QVariantList>

#include "core/app_store.h"
#include "core/role_services.h"
#include "net/mac_host.h"
#include "platform/fake/fake_network_info.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/fake_secret_protector.h"

namespace corvanta::test {

// The computer's services for the pairing and screen-share views: the real host (server on
// loopback, real pairing codes) and a scripted screen stream that records what it is asked.
class MacViewServices : public QObject, public RoleServices {
    Q_OBJECT

public:
    MacViewServices(AppStore& store, net::MacHost::Platform platform, net::MacHost::Options options);

    QCoro::Task<> start() override { return m_host.start(); }
    void stateChanged() override { m_host.stateChanged(); }
    QCoro::Task<> goOffline() override { return m_host.goOffline(); }
    void dispose() override { m_host.dispose(); }
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString&) override { co_return std::nullopt; }
    void generatePairingCode() override;
    void deviceForgotten(const QString& deviceId) override { m_host.deviceForgotten(deviceId); }
    QCoro::Task<std::optional<QString>> toggleScreenShare() override;
    QCoro::Task<std::optional<QString>> setSelectedDisplay(int displayId) override;

    net::MacHost& host() { return m_host; }

    int generated = 0;
    int toggles = 0;
    int restarts = 0;
    QList<int> chosenDisplays;
    // The error text the next start or stop fails with; none: it works.
    std::optional<QString> shareFailure;

private:
    AppStore& m_store;
    net::MacHost m_host;
};

// A ready computer-role store for QML tests, on in-memory preferences, whose host listens on
// loopback; QML creates it as MacStoreFixture and sets the session from fixture states.
class MacStoreFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(corvanta::AppStore* store READ store CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(int generated READ generated)
    Q_PROPERTY(int toggles READ toggles)
    Q_PROPERTY(int restarts READ restarts)
    Q_PROPERTY(QVariantList chosenDisplays READ chosenDisplays)

public:
    explicit MacStoreFixture(QObject* parent = nullptr);
    ~MacStoreFixture() override;

    AppStore* store() const { return m_store.get(); }
    bool ready() const { return m_ready; }
    int generated() const { return m_services->generated; }
    int toggles() const { return m_services->toggles; }
    int restarts() const { return m_services->restarts; }
    QVariantList chosenDisplays() const;

    // Paired devices in this order, each {"name", "model", "os"}; absent keys stay absent.
    Q_INVOKABLE void setDevices(const QVariantList& devices);
    Q_INVOKABLE void setConnectionState(const QString& state);
    // The current code (a fresh one when there is none) now expiring `ms` from now.
    Q_INVOKABLE void setCodeExpiringIn(double ms);
    Q_INVOKABLE QString currentCode() const;
    Q_INVOKABLE void clearCode();
    Q_INVOKABLE int serverPort() const;
    // The computer's secure-link fingerprint, which its pairing link carries.
    Q_INVOKABLE QString fingerprint() const;
    Q_INVOKABLE bool allowsUnencryptedPhones() const;
    // Displays {"id", "name", "width", "height"} and the chosen one (-1: none).
    Q_INVOKABLE void setDisplays(const QVariantList& displays, int selectedId);
    Q_INVOKABLE void setSharing(bool sharing);
    // The error text the next start or stop fails with; empty: it works.
    Q_INVOKABLE void failNextShare(const QString& error);
    // A plain phone that pairs with `code` over a WebSocket to the host server, with "Allow phones
    // without encryption" turned on: the server's error text, or empty when it was accepted.
    Q_INVOKABLE QString pairOverNetwork(const QString& code, const QString& phoneName);

signals:
    void readyChanged();

private:
    platform::FakePrefsStore m_prefs;
    platform::FakeSecretProtector m_secrets;
    platform::FakeProcessRunner m_processes;
    platform::FakeNetworkInfo m_network;
    MacViewServices* m_services = nullptr;  // owned by the store
    std::unique_ptr<AppStore> m_store;
    bool m_servicesStarted = false;
    bool m_ready = false;
};

}  // namespace corvanta::test
