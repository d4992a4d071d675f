#pragma once

#include <QTest>
#include <QUdpSocket>

#include <memory>

#include "core/app_store.h"
#include "net/mac_host.h"
#include "platform/fake/fake_network_info.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/fake_secret_protector.h"
#include "ws_peer.h"

// A computer-role store with its MacHost on fakes: the server on 127.0.0.1 with a system-chosen
// port, the beacon aimed at a loopback socket, and a clock the test sets. Plain phones are allowed
// unless `allowPlain` is cleared before start.
struct MacHostFixture {
    corvanta::platform::FakePrefsStore prefs;
    corvanta::platform::FakeSecretProtector secrets;
    corvanta::platform::FakeProcessRunner processes;
    corvanta::platform::FakeNetworkInfo network;
    corvanta::net::MacHost::Hooks hooks;
    corvanta::net::MacHost::Options options;
    QUdpSocket beaconListener;
    qint64 now = 1'700'000'000'000;
    bool allowPlain = true;

    std::unique_ptr<corvanta::AppStore> store;
    corvanta::net::MacHost* host = nullptr;
    bool servicesStarted = false;

    MacHostFixture() {
        qputenv("COMPUTERNAME", "DESK-PC");
        if (!beaconListener.bind(QHostAddress::LocalHost, 0)) qFatal("no loopback UDP socket");
        options.ports = {0};
        options.bindAddress = QHostAddress::LocalHost;
        options.beaconTarget = {QHostAddress::LocalHost, beaconListener.localPort()};
        options.clock = [this] { return now; };
    }

    // Creates the store and waits until it is ready and the network side has started.
    corvanta::AppStore& start() {
        using namespace corvanta;
        store = std::make_unique<AppStore>(true, AppStore::Platform{prefs, secrets}, [this](AppStore& s) {
            auto made =
                std::make_unique<net::MacHost>(s, net::MacHost::Platform{processes, network}, hooks, options);
            host = made.get();
            QObject::connect(host, &net::MacHost::servicesStarted, [this] { servicesStarted = true; });
            return made;
        });
        if (!QTest::qWaitFor([this] { return store->ready() && servicesStarted; }, 5000))
            qFatal("host did not start");
        setAllowPlain(allowPlain);
        return *store;
    }
    quint16 port() const { return host->server()->port(); }
    // The companion's "Allow phones without encryption".
    void setAllowPlain(bool allow) {
        corvanta::Settings settings = store->settings();
        settings.allowUnencryptedPhones = allow;
        store->replaceSettings(settings);
        store->changed();
    }

    // A phone connection that has read its hello.
    std::unique_ptr<WsPeer> connect() {
        auto peer = std::make_unique<WsPeer>();
        if (!peer->open(port()) || !peer->waitForCount(1)) return nullptr;
        return peer;
    }
    // A phone that paired with a fresh code.
    std::unique_ptr<WsPeer> pairedPeer(const QString& name = QStringLiteral("Pixel")) {
        auto peer = connect();
        if (!peer) return nullptr;
        host->generatePairingCode();
        const QString code = store->session().pairingCode->code;
        peer->send(
            QStringLiteral("{\"type\":\"pair\",\"code\":\"%1\",\"device\":{\"id\":\"x\",\"name\":\"%2\","
                           "\"model\":\"Phone\",\"os\":\"14\",\"platform\":\"phone\"}}")
                .arg(code, name));
        const QJsonObject answer = peer->waitForType(QStringLiteral("pairResult"));
        if (answer.value(QStringLiteral("ok")) != QJsonValue(true)) return nullptr;
        return peer;
    }
};
