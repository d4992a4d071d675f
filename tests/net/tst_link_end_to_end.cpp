// The phone role against the real computer side, both in this process over loopback.
#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QNetworkDatagram>
#include <QTest>

#include "net/msg.h"
#include "support/mac_host_fixture.h"
#include "support/phone_store_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace corvanta::platform;
using namespace Qt::StringLiterals;

namespace {

// An action that starts no process: the computer answers at once.
QCoro::Task<std::optional<MacServer::RunOutcome>> answerRun(QJsonObject tile, MacServer::RunWaiting) {
    co_return MacServer::RunOutcome{u"Ran "_s + tile.value("label"_L1).toString(), u"success"_s,
                                    tile.value("id"_L1).toString()};
}

QCoro::Task<std::optional<QByteArray>> iconOf(QString path) {
    co_return path.toUtf8();
}

QStringList deckIds(const AppStore& store) {
    QStringList ids;
    for (const Deck& deck : store.decks()) ids << deck.id;
    return ids;
}

// A computer whose beacon goes to the phone's discovery port, and a phone that heard it.
struct Link {
    PhoneStoreFixture phone;
    MacHostFixture computer;

    Link() {
        phone.start();
        computer.hooks.run = answerRun;
        computer.hooks.appIcon = iconOf;
        computer.options.beaconInterval = std::chrono::milliseconds(50);
        computer.options.beaconTarget = {QHostAddress::LocalHost, phone.link->browser()->localPort()};
        computer.processes.respond = [](const FakeProcessRunner::Call&) {
            ProcessResult result;
            result.exitCode = 0;
            result.standardOutput = "AA-BB-CC-DD-EE-FF\r\n";
            return result;
        };
        computer.start();
    }
    QString newCode() {
        computer.host->generatePairingCode();
        return computer.store->session().pairingCode->code;
    }
    PairingResult pair(const QString& code) {
        return QCoro::waitFor(phone.link->submitPairing(code, u"127.0.0.1"_s, computer.port()));
    }
};

}  // namespace

class TestLinkEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void pairReceiveDecksRunATile() {
        Link link;
        AppStore& phone = *link.phone.store;
        AppStore& computer = *link.computer.store;

        // The beacon names the computer and gives its address.
        QTRY_VERIFY(phone.session().foundMac.has_value());
        QCOMPARE(*phone.session().foundMac, (FoundMac{u"DESK PC"_s, u"127.0.0.1"_s, link.computer.port()}));

        QCOMPARE(link.pair(link.newCode()), (PairingResult{true, std::nullopt}));
        QCOMPARE(phone.connectionState(), u"connected"_s);
        QCOMPARE(phone.macName(), u"DESK PC"_s);
        QCOMPARE(phone.session().macAddress, std::optional<QString>(u"AA-BB-CC-DD-EE-FF"_s));
        QCOMPARE(phone.devices().size(), 1);
        QCOMPARE(phone.devices().first().platform, u"mac"_s);
        QTRY_COMPARE(computer.connectionState(), u"connected"_s);
        QCOMPARE(computer.devices().first().name, u"My Phone"_s);
        QCOMPARE(computer.devices().first().os, std::optional<QString>(u"TestOS 1"_s));

        // The phone now shows the computer's decks, not its own starter decks.
        QTRY_COMPARE(deckIds(phone), deckIds(computer));
        QCOMPARE(phone.activeDeckId(), computer.activeDeckId());
        QCOMPARE(phone.decks(), computer.decks());

        const Tile tile = computer.decks().first().tiles.first();
        QCOMPARE(QCoro::waitFor(link.phone.link->runTile(tile)),
                 (RunOutcome{u"Ran "_s + tile.label, u"success"_s}));
        QCOMPARE(phone.session().tileStates.value(tile.id), u"success"_s);
        QCOMPARE(phone.activity().first().message, u"Ran "_s + tile.label);
        QCOMPARE(phone.activity().first().deviceName, u"DESK PC"_s);

        QCOMPARE(QCoro::waitFor(phone.getAppIcon(u"C:/Apps/obs.lnk"_s)),
                 std::optional<QByteArray>("C:/Apps/obs.lnk"));

        // A change on the computer reaches the phone.
        computer.renameDeck(computer.decks().first().id, u"Studio"_s);
        QTRY_COMPARE(phone.decks().first().name, u"Studio"_s);

        // The code was used up: pairing again needs a new one.
        QCOMPARE(link.pair(u"123456"_s), (PairingResult{false, u"No active code on the PC."_s}));
        QCOMPARE(phone.connectionState(), u"failed"_s);
        QVERIFY(link.pair(link.newCode()).ok);
        QCOMPARE(phone.connectionState(), u"connected"_s);
    }

    // Tiles the phone's editor adds or changes reach the computer's decks, which then come back to
    // the phone; an edit naming no deck, or a tile that does not read, changes nothing.
    void tileEditsReachTheComputer() {
        Link link;
        AppStore& phone = *link.phone.store;
        AppStore& computer = *link.computer.store;
        QVERIFY(link.pair(link.newCode()).ok);
        QTRY_COMPARE(phone.decks(), computer.decks());
        const QString deckId = computer.decks().first().id;
        const qsizetype tilesBefore = computer.decks().first().tiles.size();

        Tile added;
        added.id = u"tile_added01"_s;
        added.label = u"Docs"_s;
        added.icon = u"globe"_s;
        added.color = u"blue"_s;
        added.actionType = ActionType::openUrl;
        added.actionConfig = QJsonObject{{u"url"_s, u"https://example.org"_s}};
        link.phone.link->sendTileEdit(true, deckId, added);
        QTRY_COMPARE(computer.decks().first().tiles.size(), tilesBefore + 1);
        const Tile stored = computer.decks().first().tiles.last();
        QCOMPARE(stored.id, added.id);
        QCOMPARE(stored.actionConfig, added.actionConfig);
        QCOMPARE(stored.position, int(tilesBefore));

        Tile changed = stored;
        changed.label = u"Handbook"_s;
        link.phone.link->sendTileEdit(false, deckId, changed);
        QTRY_COMPARE(computer.decks().first().tiles.last().label, u"Handbook"_s);
        QTRY_COMPARE(phone.decks(), computer.decks());

        const QList<Deck> before = computer.decks();
        link.phone.link->sendTileEdit(true, u"deck_missing"_s, added);
        link.phone.link->client()->send(QCborMap{{u"type"_s, u"addTile"_s},
                                                 {u"deckId"_s, deckId},
                                                 {u"tile"_s, QCborMap{{u"label"_s, u"no id"_s}}}});
        link.phone.link->sendTileEdit(false, deckId, changed);  // a marker that the others were handled
        QTest::qWait(200);
        QCOMPARE(computer.decks().size(), before.size());
        QCOMPARE(computer.decks().first().tiles, before.first().tiles);
    }

    void wrongCodeThenRightCode() {
        Link link;
        const QString code = link.newCode();
        const QString wrong = code == u"100000"_s ? u"100001"_s : u"100000"_s;
        QCOMPARE(link.pair(wrong), (PairingResult{false, u"Code didn\u2019t match."_s}));
        QCOMPARE(link.phone.store->connectionState(), u"failed"_s);
        // Blanks around the right code are fine.
        QVERIFY(link.pair(u" "_s + code + u" "_s).ok);
        QCOMPARE(link.phone.store->connectionState(), u"connected"_s);
    }

    void eitherSideEndingTheLink() {
        Link link;
        QVERIFY(link.pair(link.newCode()).ok);
        QTRY_COMPARE(link.computer.store->connectionState(), u"connected"_s);
        QCoro::waitFor(link.phone.link->disconnectPhone());
        QCOMPARE(link.phone.store->connectionState(), u"notPaired"_s);
        QTRY_COMPARE(link.computer.store->connectionState(), u"offline"_s);

        QVERIFY(link.pair(link.newCode()).ok);
        QCoro::waitFor(link.computer.store->setMacOffline());
        // The phone holds a token, so it tries to come back; a run meanwhile waits for that, then
        // fails as offline.
        QTRY_COMPARE(link.phone.store->connectionState(), u"reconnecting"_s);
        const Tile tile = link.computer.store->decks().first().tiles.first();
        QCOMPARE(QCoro::waitFor(link.phone.link->runTile(tile)),
                 (RunOutcome{u"DESK PC unreachable"_s, u"offline"_s}));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestLinkEndToEnd)
#include "tst_link_end_to_end.moc"
