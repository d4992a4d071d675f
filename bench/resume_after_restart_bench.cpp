// How soon a paired phone is back after the companion restarts: the time from the restarted host
// server accepting connections to the phone's state "connected", with the production retry waits,
// beacon and intervals, over loopback. The bare limit beside it: a resume that starts the moment the
// server accepts (no waiting at all), through the same client against the same restarted server.
//
//   resume_after_restart_bench [restarts]      (default 20)
//
// The companion stays down for 0, 0.3, 1 or 2.5 s in turn, since how far the phone's back-off has
// grown decides how long it waits once the server is back.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_wait.h"
#include "core/app_store.h"
#include "net/link_identity.h"
#include "net/mac_host.h"
#include "net/phone_link.h"
#include "platform/fake/fake_network_info.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/fake_secret_protector.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace corvanta::platform;
using namespace Qt::StringLiterals;

namespace {

const QString kHardwareAddress = u"AA-BB-CC-DD-EE-FF"_s;

// The companion: its preferences outlive each run of it, as on disk.
struct Companion {
    FakePrefsStore prefs;
    FakeSecretProtector secrets;
    FakeProcessRunner processes;
    FakeNetworkInfo network;
    std::unique_ptr<AppStore> store;
    MacHost* host = nullptr;

    // Starts on `port` (0: the system's choice) beaconing to `beaconPort`; returns once it listens.
    bool start(quint16 port, quint16 beaconPort) {
        MacHost::Options options;
        options.ports = {port};
        options.bindAddress = QHostAddress::LocalHost;
        options.beaconTarget = {QHostAddress::LocalHost, beaconPort};
        options.hardwareAddress = [] { return std::optional<QString>(kHardwareAddress); };
        bool started = false;
        store = std::make_unique<AppStore>(true, AppStore::Platform{prefs, secrets}, [&](AppStore& s) {
            auto made = std::make_unique<MacHost>(s, MacHost::Platform{processes, network}, MacHost::Hooks{},
                                                  options);
            host = made.get();
            QObject::connect(host, &MacHost::servicesStarted, [&started] { started = true; });
            return made;
        });
        return waitUntil([&] { return started; }, 10000) && host->server()->isListening();
    }
    void stop() {
        store->flushPendingSave();
        store.reset();
        host = nullptr;
    }
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qputenv("COMPUTERNAME", "BENCH-PC");
    const int restarts = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int downtimes[] = {0, 300, 1000, 2500};

    FakePrefsStore phonePrefs;
    FakeSecretProtector phoneSecrets;
    PhoneLink* link = nullptr;
    PhoneLink::Options phoneOptions;
    phoneOptions.discovery = {QHostAddress(QHostAddress::LocalHost), 0};
    phoneOptions.wakeTarget = {QHostAddress(QHostAddress::LocalHost), 9};
    AppStore phone(false, AppStore::Platform{phonePrefs, phoneSecrets}, [&](AppStore& s) {
        auto made = std::make_unique<PhoneLink>(s, phoneOptions);
        link = made.get();
        return made;
    });
    if (!waitUntil([&] { return phone.ready(); }, 5000)) return 1;
    const quint16 beaconPort = link->browser()->localPort();

    Companion companion;
    if (!companion.start(0, beaconPort)) return 1;
    const quint16 port = companion.host->server()->port();
    companion.host->generatePairingCode();
    const QString code = companion.store->session().pairingCode->code;
    if (!QCoro::waitFor(link->submitPairing(code, u"127.0.0.1"_s, port)).ok) return 1;
    const Device paired = phone.devices().first();
    const secure::IdentityKey identity = ownIdentity(phone);
    const QByteArray pinned = *keyFromText(*paired.publicKey);

    std::vector<double> resumed;  // ms from listening again to "connected"
    std::vector<double> bare;     // ms for an immediate resume against the same server
    for (int i = 0; i < restarts; ++i) {
        companion.stop();
        if (!waitUntil([&] { return phone.connectionState() == u"reconnecting"_s; }, 5000)) return 2;
        spin(downtimes[i % std::size(downtimes)]);
        if (!companion.start(port, beaconPort)) return 3;
        QElapsedTimer since;
        since.start();
        if (!waitUntil([&] { return phone.connectionState() == u"connected"_s; }, 40000)) return 4;
        resumed.push_back(double(since.nsecsElapsed()) / 1e6);

        // The bare limit: a client of its own resumes at once against the same server.
        PhoneClient client({});
        QElapsedTimer direct;
        direct.start();
        const PairOutcome answer =
            QCoro::waitFor(client.connectAndResumeSecurely(identity, pinned, u"127.0.0.1"_s, port));
        if (!answer.ok) return 5;
        bare.push_back(double(direct.nsecsElapsed()) / 1e6);
        QCoro::waitFor(client.disconnect());
        spin(50);
    }

    const double p50 = percentile(resumed, 0.50);
    const double p95 = percentile(resumed, 0.95);
    const double bareP50 = percentile(bare, 0.50);
    const double bareP95 = percentile(bare, 0.95);
    std::printf("phone back after a companion restart: %d restarts, down 0/0.3/1/2.5 s in turn\n\n",
                restarts);
    std::printf("%-44s %10s %10s\n", "", "p50 ms", "p95 ms");
    std::printf("%-44s %10.1f %10.1f\n", "listening again -> phone \"connected\"", p50, p95);
    std::printf("%-44s %10.1f %10.1f\n", "bare: immediate resume, same server", bareP50, bareP95);
    std::printf("%-44s %9.0fx %9.0fx\n", "ratio to bare", p50 / bareP50, p95 / bareP95);
    std::printf("%-44s %10.0f %10.0f\n", "goal", 1000.0, 2000.0);
    std::printf("\nper restart (ms):");
    for (const double value : resumed) std::printf(" %.0f", value);
    std::printf("\n");
    companion.stop();
    phone.dispose();
    return 0;
}
