#pragma once

#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "companion_services.h"
#include "core/app_store.h"
#include "exec/foreground_watcher.h"
#include "net/mac_host.h"
#include "phone_store_fixture.h"
#include "platform/fake/fake_network_info.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_process_runner.h"
#include "platform/fake/fake_secret_protector.h"
#include "platform/fake/recording_input_injector.h"
#include "platform/fake/recording_key_simulator.h"
#include "ws_peer.h"

// Allows every action the first time it is asked about.
class AllowingAsker : public corvanta::exec::PermissionAsker {
public:
    QCoro::Task<Answer> ask(corvanta::exec::PermissionRequest) override { co_return Answer::allow; }
};

// The companion's services, wired as in the product, on fakes and stand-ins: PowerShell answers
// from `answers` by script, the capture and input processes are our own stand-in programs, pointer
// and key injection are recorded, and everything listens on loopback. A phone-role store beside it
// pairs over loopback.
struct CompanionFixture {
    corvanta::platform::FakePrefsStore prefs;
    corvanta::platform::FakeSecretProtector secrets;
    corvanta::platform::FakeProcessRunner processes;
    corvanta::platform::FakeNetworkInfo network;
    corvanta::platform::RecordingInputInjector injector;
    corvanta::platform::RecordingKeySimulator keys;
    AllowingAsker asker;
    QTemporaryDir dir;
    QString inputLinesPath = dir.filePath(QStringLiteral("input-lines.txt"));
    corvanta::CompanionOptions options;
    // PowerShell's output by script; scripts not listed print nothing and exit 0.
    QHash<QString, QByteArray> answers;

    std::unique_ptr<corvanta::AppStore> computer;
    corvanta::CompanionServices* services = nullptr;
    bool servicesStarted = false;
    PhoneStoreFixture phone;

    explicit CompanionFixture(const QStringList& captureArguments = {QStringLiteral("--interval"),
                                                                     QStringLiteral("20")}) {
        qputenv("COMPUTERNAME", "DESK-PC");
        options.host.ports = {0};
        options.host.bindAddress = QHostAddress::LocalHost;
        options.host.beaconTarget = {QHostAddress::LocalHost, 9};
        options.host.pollInterval = std::chrono::milliseconds(50);
        options.capture.streamAddress = QHostAddress::LocalHost;
        options.capture.captureCommand = [captureArguments](int) {
            return corvanta::remote::ProcessCommand{QStringLiteral(CAPTURE_STAND_IN), captureArguments};
        };
        options.input = {QStringLiteral(INPUT_STAND_IN), {inputLinesPath}};
        answers.insert(corvanta::net::MacHost::kHardwareAddressCommand, "AA-BB-CC-DD-EE-FF\r\n");
        processes.respond = [this](const corvanta::platform::FakeProcessRunner::Call& call) {
            corvanta::platform::ProcessResult result;
            result.exitCode = 0;
            result.standardOutput = answers.value(call.arguments.value(3));
            return result;
        };
    }

    // Starts both stores and pairs the phone with the computer.
    bool startAndPair() {
        phone.start();
        if (!startComputer()) return false;
        return pair();
    }

    // Starts the computer's store and services only.
    bool startComputer() {
        using namespace corvanta;
        computer =
            std::make_unique<AppStore>(true, AppStore::Platform{prefs, secrets}, [this](AppStore& store) {
                auto made = std::make_unique<CompanionServices>(
                    store, CompanionPlatform{processes, network, injector, keys}, asker, options);
                services = made.get();
                QObject::connect(&services->host(), &net::MacHost::servicesStarted,
                                 [this] { servicesStarted = true; });
                return made;
            });
        return QTest::qWaitFor([&] { return computer->ready() && servicesStarted; }, 10000);
    }

    bool pair() {
        using namespace corvanta;
        services->host().generatePairingCode();
        const QString code = computer->session().pairingCode->code;
        const quint16 port = services->host().server()->port();
        const net::PairingResult paired =
            QCoro::waitFor(phone.link->submitPairing(code, QStringLiteral("127.0.0.1"), port));
        return paired.ok && phone.store->connectionState() == QStringLiteral("connected");
    }

    // A phone of the plain protocol paired from 127.0.0.1, with "Allow phones without encryption"
    // turned on: the stream port serves only such phones' addresses (secure phones take their frames
    // on their link).
    std::unique_ptr<WsPeer> pairPlainPhone() {
        using namespace corvanta;
        Settings settings = computer->settings();
        settings.allowUnencryptedPhones = true;
        computer->replaceSettings(settings);
        computer->changed();
        services->host().generatePairingCode();
        auto peer = std::make_unique<WsPeer>();
        if (!peer->open(services->host().server()->port()) || !peer->waitForCount(1)) return nullptr;
        peer->send(QStringLiteral("{\"type\":\"pair\",\"code\":\"%1\",\"device\":{\"name\":\"Plain phone\"}}")
                       .arg(computer->session().pairingCode->code));
        if (peer->waitForType(QStringLiteral("pairResult")).value(QStringLiteral("ok")) != QJsonValue(true))
            return nullptr;
        return peer;
    }

    QStringList inputLines() const {
        QFile file(inputLinesPath);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }
};
