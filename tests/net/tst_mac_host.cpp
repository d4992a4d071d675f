// The computer role's network start-up and the store's side of the connections.
#include <QJsonArray>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "core/app_store.h"
#include "net/msg.h"
#include "support/mac_host_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace corvanta::platform;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Interfaces = QList<NetworkInterfaceInfo>;

NetworkInterfaceInfo iface(const QString& name, const QList<std::pair<QString, bool>>& addresses) {
    NetworkInterfaceInfo info{name, {}};
    for (const auto& [text, loopback] : addresses) info.addresses.append({text, loopback});
    return info;
}

QCoro::Task<std::optional<QByteArray>> iconBytes(QString path) {
    co_return path.toUtf8();
}

}  // namespace

class TestMacHost : public QObject {
    Q_OBJECT

private slots:
    void hardwareAddressQuery_data() {
        QTest::addColumn<std::optional<QString>>("startError");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<std::optional<QString>>("macAddress");
        QTest::newRow("found") << std::optional<QString>() << 0 << QByteArray("  AA-BB-CC-DD-EE-FF\r\n")
                               << std::optional<QString>(u"AA-BB-CC-DD-EE-FF"_s);
        QTest::newRow("nothing printed")
            << std::optional<QString>() << 0 << QByteArray() << std::optional<QString>(u""_s);
        QTest::newRow("failed") << std::optional<QString>() << 1 << QByteArray("AA")
                                << std::optional<QString>();
        QTest::newRow("no such program")
            << std::optional<QString>(u"No such file"_s) << -1 << QByteArray() << std::optional<QString>();
    }
    void hardwareAddressQuery() {
        QFETCH(std::optional<QString>, startError);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(std::optional<QString>, macAddress);
        MacHostFixture f;
        f.processes.respond = [&](const FakeProcessRunner::Call&) {
            ProcessResult result;
            result.startError = startError;
            result.exitCode = exitCode;
            result.standardOutput = output;
            return result;
        };
        AppStore& store = f.start();
        QCOMPARE(f.processes.calls.size(), 1);
        QCOMPARE(f.processes.calls[0].program, u"powershell"_s);
        QCOMPARE(
            f.processes.calls[0].arguments,
            (QStringList{
                u"-NoProfile"_s, u"-NonInteractive"_s, u"-Command"_s,
                u"(Get-NetAdapter | Where-Object { $_.Status -eq \"Up\" } | Select-Object -First 1).MacAddress"_s}));
        QCOMPARE(store.session().macAddress, macAddress);

        // The server greets with what the query found.
        auto peer = f.connect();
        QVERIFY(peer);
        const QJsonObject mac = peer->messages[0].value("mac"_L1).toObject();
        QCOMPARE(mac.value("name"_L1).toString(), u"DESK PC"_s);
        QCOMPARE(mac.contains("macAddress"_L1), macAddress.has_value());
        if (macAddress) QCOMPARE(mac.value("macAddress"_L1).toString(), *macAddress);
    }

    void servicesStartOnLoopback() {
        MacHostFixture f;
        AppStore& store = f.start();
        QVERIFY(f.host->server()->isListening());
        QVERIFY(f.port() != 0);
        QCOMPARE(store.session().serverPort, int(f.port()));
        QVERIFY(f.host->advertiser() && f.host->advertiser()->isRunning());
        QVERIFY(f.host->pollTimer().isActive());
        QCOMPARE(f.host->pollTimer().interval(), 2000);

        // The beacon announces the bound port.
        QTRY_VERIFY_WITH_TIMEOUT(f.beaconListener.hasPendingDatagrams(), 5000);
        const QNetworkDatagram beacon = f.beaconListener.receiveDatagram();
        QCOMPARE(beacon.data(),
                 "{\"app\":\"corvanta\",\"name\":\"DESK PC\",\"port\":" + QByteArray::number(f.port()) + "}");
    }

    void pollRunsTheHook() {
        MacHostFixture f;
        int polls = 0;
        f.hooks.pollActiveApp = [&] { ++polls; };
        f.options.pollInterval = std::chrono::milliseconds(20);
        f.start();
        QTRY_VERIFY(polls >= 2);
    }

    void localAddressChoice_data() {
        QTest::addColumn<std::optional<QString>>("wifi");
        QTest::addColumn<std::optional<Interfaces>>("interfaces");
        QTest::addColumn<std::optional<QString>>("localIp");
        const auto lo = iface(u"lo"_s, {{u"127.0.0.1"_s, true}});
        const auto linkLocal = iface(u"eth0"_s, {{u"169.254.1.5"_s, false}});
        const auto home = iface(u"wlan0"_s, {{u"192.168.1.20"_s, false}});
        QTest::newRow("Wi-Fi address")
            << std::optional<QString>(u"192.168.1.7"_s) << std::optional<Interfaces>(Interfaces{home})
            << std::optional<QString>(u"192.168.1.7"_s);
        QTest::newRow("Wi-Fi loopback: private range wins")
            << std::optional<QString>(u"127.0.0.1"_s)
            << std::optional<Interfaces>(Interfaces{lo, linkLocal, home})
            << std::optional<QString>(u"192.168.1.20"_s);
        QTest::newRow("no private range: first other address")
            << std::optional<QString>(u"127.0.0.1"_s) << std::optional<Interfaces>(Interfaces{lo, linkLocal})
            << std::optional<QString>(u"169.254.1.5"_s);
        QTest::newRow("no Wi-Fi, 10.x and 172.x count")
            << std::optional<QString>()
            << std::optional<Interfaces>(
                   Interfaces{linkLocal, iface(u"e1"_s, {{u"172.16.0.4"_s, false}, {u"10.0.0.2"_s, false}})})
            << std::optional<QString>(u"172.16.0.4"_s);
        QTest::newRow("\"null\" and \"0.0.0.0\" are no address")
            << std::optional<QString>(u"null"_s)
            << std::optional<Interfaces>(Interfaces{iface(u"e"_s, {{u"0.0.0.0"_s, false}})})
            << std::optional<QString>(u"0.0.0.0"_s);
        QTest::newRow("only loopback: the Wi-Fi value stays")
            << std::optional<QString>(u"127.0.0.1"_s) << std::optional<Interfaces>(Interfaces{lo})
            << std::optional<QString>(u"127.0.0.1"_s);
        QTest::newRow("a loopback address by flag")
            << std::optional<QString>()
            << std::optional<Interfaces>(Interfaces{iface(u"x"_s, {{u"10.1.1.1"_s, true}, {u""_s, false}})})
            << std::optional<QString>();
        QTest::newRow("listing failed")
            << std::optional<QString>(u""_s) << std::optional<Interfaces>() << std::optional<QString>(u""_s);
    }
    void localAddressChoice() {
        QFETCH(std::optional<QString>, wifi);
        QFETCH(std::optional<Interfaces>, interfaces);
        QFETCH(std::optional<QString>, localIp);
        MacHostFixture f;
        f.network.wifi = wifi;
        f.network.list = interfaces;
        AppStore& store = f.start();
        QCOMPARE(store.session().localIp, localIp);
    }

    void serverFailureIsLoggedAndTheRestStarts() {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        MacHostFixture f;
        f.options.ports = {taken.serverPort()};
        f.network.wifi = u"192.168.1.7"_s;
        QTest::ignoreMessage(QtWarningMsg, "PC server failed: Could not bind a port for Corvanta");
        AppStore& store = f.start();
        QVERIFY(!f.host->server()->isListening());
        QVERIFY(!f.host->advertiser());
        QCOMPARE(store.session().serverPort, 53117);
        QCOMPARE(store.session().localIp, std::optional<QString>(u"192.168.1.7"_s));
        QVERIFY(f.host->pollTimer().isActive());
        store.addDeck(u"Still works"_s);  // no server clients: the deck broadcast goes nowhere
    }

    void connectionStateFollowsThePhones() {
        MacHostFixture f;
        AppStore& store = f.start();
        // Without any paired device, a connection that ends leaves "notPaired".
        {
            auto stranger = f.connect();
            QVERIFY(stranger);
            store.session().connectionState = u"offline"_s;
            stranger->close();
            QTRY_COMPARE(store.connectionState(), u"notPaired"_s);
        }
        auto first = f.pairedPeer(u"Pixel"_s);
        auto second = f.pairedPeer(u"Tablet"_s);
        QVERIFY(first && second);
        QCOMPARE(store.connectionState(), u"connected"_s);
        QCOMPARE(store.devices().size(), 2);

        // A deck change reaches both paired phones.
        const qsizetype before = second->messages.size();
        store.addDeck(u"Streaming"_s);
        QTRY_VERIFY(first->hasTypeSince(0, u"deckSync"_s) && second->hasTypeSince(before, u"deckSync"_s));
        const QJsonObject sync = second->ofType(u"deckSync"_s).last();
        QCOMPARE(sync.value("decks"_L1).toArray().size(), store.decks().size());
        QCOMPARE(sync.value("activeDeckId"_L1).toString(), store.activeDeckId());

        QSignalSpy notified(&store, &AppStore::stateChanged);
        first->close();
        QTRY_COMPARE(f.host->server()->connectionCount(), 1);
        QCOMPARE(store.connectionState(), u"connected"_s);
        // A connection that never paired does not keep the computer "connected".
        auto stranger = f.connect();
        QVERIFY(stranger);
        second->close();
        QTRY_COMPARE(store.connectionState(), u"offline"_s);
        QCOMPARE(f.host->server()->connectionCount(), 1);
        QVERIFY(notified.count() >= 1);
    }

    void requestSyncAnswersTheAskingPhoneOnly() {
        MacHostFixture f;
        AppStore& store = f.start();
        auto asking = f.pairedPeer(u"Pixel"_s);
        auto other = f.pairedPeer(u"Tablet"_s);
        QVERIFY(asking && other);
        const qsizetype otherBefore = other->messages.size();
        const qsizetype askingBefore = asking->messages.size();
        asking->send(u"{\"type\":\"requestSync\"}"_s);
        QVERIFY(asking->roundTrip());
        QCOMPARE(asking->frames[askingBefore],
                 Msg::encode(Msg::deckSync(store.decks(), store.activeDeckId())));
        QVERIFY(other->roundTrip());
        QVERIFY(!other->hasTypeSince(otherBefore, u"deckSync"_s));
    }

    void requestsGoToTheHooks() {
        MacHostFixture f;
        QStringList calls;
        f.hooks.remoteInput = [&](const RemoteInput& input) { calls << input.type + u' ' + input.text; };
        f.hooks.screenShare = [&](bool start) { calls << (start ? u"share"_s : u"unshare"_s); };
        f.hooks.appIcon = [](const QString& path) { return iconBytes(path); };
        f.start();
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        peer->send(u"{\"type\":\"remoteText\",\"text\":\"hi\"}"_s);
        peer->send(u"{\"type\":\"requestScreenShare\"}"_s);
        peer->send(u"{\"type\":\"stopScreenShare\"}"_s);
        peer->send(u"{\"type\":\"getAppIcon\",\"requestId\":\"1_icon\",\"appPath\":\"abc\"}"_s);
        QVERIFY(!peer->waitForType(u"appIconResult"_s).isEmpty());
        QCOMPARE(calls, (QStringList{u"remoteText hi"_s, u"share"_s, u"unshare"_s}));
        QCOMPARE(peer->ofType(u"appIconResult"_s)[0].value("iconBytes"_L1).toString(), u"YWJj"_s);
    }

    void runsAnswerNotAvailableUntilTheExecutorIsWired() {
        MacHostFixture f;
        f.start();
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        peer->send(u"{\"type\":\"run\",\"requestId\":\"5\",\"tile\":{\"id\":\"tile_1\"}}"_s);
        QVERIFY(!peer->waitForType(u"result"_s).isEmpty());
        QCOMPARE(peer->frames.last(),
                 u"{\"type\":\"result\",\"requestId\":\"5\",\"tileId\":\"tile_1\",\"status\":\"failed\","
                 "\"message\":\"This action isn’t available on this computer yet.\"}"_s);
    }

    void goingOfflineClosesEverything() {
        MacHostFixture f;
        AppStore& store = f.start();
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        QCoro::waitFor(store.setMacOffline());
        QCOMPARE(store.connectionState(), u"offline"_s);
        QVERIFY(!f.host->server()->isListening());
        QCOMPARE(f.host->server()->connectionCount(), 0);
        QVERIFY(!f.host->advertiser()->isRunning());
        QTRY_VERIFY(peer->closed);
        store.addDeck(u"After"_s);  // nothing left to send to
    }

    void disposeStopsTimersAndTheServer() {
        MacHostFixture f;
        AppStore& store = f.start();
        auto peer = f.pairedPeer();
        QVERIFY(peer);
        f.host->generatePairingCode();
        store.dispose();
        QVERIFY(!f.host->pollTimer().isActive());
        QVERIFY(!f.host->pairingTimer().isActive());
        QVERIFY(!f.host->server()->isListening());
        QTRY_VERIFY(peer->closed);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestMacHost)
#include "tst_mac_host.moc"
