#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

#include "net/link_identity.h"
#include "net/mac_server.h"
#include "net/msg.h"
#include "net/pending_reply.h"
#include "support/fake_mac_server.h"
#include "support/phone_store_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace corvanta::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kDeckFrame =
    u"{\"type\":\"deckSync\",\"decks\":[{\"id\":\"deck_pc\",\"name\":\"From PC\",\"icon\":\"code\",\"tiles\":"
    u"[{\"id\":\"t1\",\"label\":\"Build\",\"icon\":\"i\",\"color\":\"c\",\"actionType\":\"shell\"}]},"
    u"{\"id\":\"deck_two\",\"name\":\"Two\",\"icon\":\"code\"}],\"activeDeckId\":\"deck_two\"}"_s;

Tile shellTile(const QString& id = u"t1"_s, const QString& label = u"Build"_s) {
    Tile tile;
    tile.id = id;
    tile.label = label;
    tile.icon = u"i"_s;
    tile.color = u"c"_s;
    tile.actionType = ActionType::shell;
    return tile;
}

// A phone-role store with its link, talking to a scripted computer on loopback.
struct Phone : PhoneStoreFixture {
    FakeMacServer server;

    explicit Phone(const PhoneLink::Options& options = quickOptions()) {
        server.macAddress = u"AA-BB-CC-DD-EE-FF"_s;
        server.syncFrame = kDeckFrame;
        start(options);
    }

    PairingResult pair() {
        return QCoro::waitFor(link->submitPairing(u"123456"_s, u"127.0.0.1"_s, server.port()));
    }
    // Pairs and waits for the computer's decks.
    void linkUp() {
        if (!pair().ok) qFatal("pairing failed");
        if (!QTest::qWaitFor([&] { return store->activeDeckId() == u"deck_two"_s; }))
            qFatal("no decks arrived");
    }
    QString lastRunId() const { return server.messages(u"run"_s).last().value("requestId"_L1).toString(); }
};

quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QStringList deckNames(const AppStore& store) {
    QStringList names;
    for (const Deck& deck : store.decks()) names << deck.name;
    return names;
}

}  // namespace

class TestPhoneLink : public QObject {
    Q_OBJECT

private slots:
    void pairingLinksThePhoneAndFetchesTheDecks() {
        Phone phone;
        QCOMPARE(phone.store->devices().size(), 0);
        QCOMPARE(phone.pair(), (PairingResult{true, std::nullopt}));
        QCOMPARE(phone.states, (QStringList{u"notPaired"_s, u"pairing"_s, u"connected"_s}));
        QCOMPARE(phone.store->macName(), u"Desk"_s);
        QCOMPARE(phone.store->session().macAddress, std::optional<QString>(u"AA-BB-CC-DD-EE-FF"_s));

        const QList<Device>& devices = phone.store->devices();
        QCOMPARE(devices.size(), 1);
        QCOMPARE(devices[0].name, u"Desk"_s);
        QCOMPARE(devices[0].platform, u"mac"_s);
        QVERIFY(devices[0].trusted);
        QVERIFY(devices[0].id.startsWith(u"dev_"_s));
        QVERIFY(devices[0].pairedAt > 0);
        QCOMPARE(devices[0].lastSeenAt, devices[0].pairedAt);
        QCOMPARE(devices[0].macAddress, std::optional<QString>(u"AA-BB-CC-DD-EE-FF"_s));
        // The computer's key is pinned, and the computer knows the phone by its key.
        QCOMPARE(devices[0].publicKey, std::optional(keyText(phone.server.identity.publicKey())));
        QCOMPARE(devices[0].pairedAs, std::optional<QString>(u"dev_fake"_s));
        QCOMPARE(phone.server.pairedPhones.size(), 1);

        // The phone describes itself, then asks for the decks once the pairing succeeded.
        QTRY_COMPARE(phone.server.messages().size(), 2);
        const QList<QJsonObject> sent = phone.server.messages();
        QCOMPARE(sent[1].value("type"_L1).toString(), u"requestSync"_s);
        const QJsonObject device = sent[0].value("device"_L1).toObject();
        QCOMPARE(device.keys(), (QStringList{u"id"_s, u"model"_s, u"name"_s, u"os"_s, u"platform"_s}));
        QVERIFY(device.value("id"_L1).toString().startsWith(u"dev_"_s));
        QCOMPARE(device.value("name"_L1).toString(), u"My Phone"_s);
        QCOMPARE(device.value("model"_L1).toString(), u"Phone"_s);
        QCOMPARE(device.value("os"_L1).toString(), u"TestOS 1"_s);
        QCOMPARE(device.value("platform"_L1).toString(), u"phone"_s);

        QTRY_COMPARE(deckNames(*phone.store), (QStringList{u"From PC"_s, u"Two"_s}));
        QCOMPARE(phone.store->activeDeckId(), u"deck_two"_s);
        const QJsonObject saved = phone.storedDocument();
        QCOMPARE(saved.value("devices"_L1).toArray().size(), 1);
        QCOMPARE(saved.value("decks"_L1).toArray().size(), 2);

        // Pairing again keeps exactly one computer.
        const QString firstId = devices[0].id;
        QVERIFY(phone.pair().ok);
        QCOMPARE(phone.store->devices().size(), 1);
        QVERIFY(phone.store->devices()[0].id != firstId);
    }

    void failedPairings_data() {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << true << u"Code didn\u2019t match."_s;
        QTest::newRow("unreachable") << false << u"Couldn\u2019t reach the PC/Mac at 127.0.0.1:"_s;
    }
    void failedPairings() {
        QFETCH(bool, reachable);
        QFETCH(QString, error);
        Phone phone;
        phone.server.pairReply = FakeMacServer::PairReply::refuse;
        const quint16 port = reachable ? phone.server.port() : closedPort();
        const PairingResult result =
            QCoro::waitFor(phone.link->submitPairing(u"123456"_s, u"127.0.0.1"_s, port));
        QVERIFY(!result.ok);
        QVERIFY2(result.error.value_or(QString()).startsWith(error),
                 qPrintable(result.error.value_or(QString())));
        QCOMPARE(phone.states, (QStringList{u"notPaired"_s, u"pairing"_s, u"failed"_s}));
        QVERIFY(phone.store->devices().isEmpty());
        QVERIFY(phone.server.messages(u"requestSync"_s).isEmpty());
        QCOMPARE(phone.store->macName(), reachable ? u"Desk"_s : u"PC/Mac"_s);  // the greeting still names it
    }

    // A pairing link's fingerprint names the computer: another one answering at that address, even
    // with the right code, is refused before the phone says anything.
    void pairingLinkFingerprint_data() {
        QTest::addColumn<bool>("theComputers");
        QTest::newRow("the computer's") << true;
        QTest::newRow("another key's") << false;
    }
    void pairingLinkFingerprint() {
        QFETCH(bool, theComputers);
        Phone phone;
        const QString fingerprint = theComputers ? phone.server.identity.fingerprint()
                                                 : secure::IdentityKey::generate().fingerprint();
        const PairingResult result = QCoro::waitFor(
            phone.link->submitPairing(u"123456"_s, u"127.0.0.1"_s, phone.server.port(), fingerprint));
        QCOMPARE(result.ok, theComputers);
        if (theComputers) return;
        QCOMPARE(result.error, std::optional(PhoneLink::unprovenText(
                                   u"127.0.0.1"_s, u"the computer whose code you scanned"_s)));
        QVERIFY(phone.server.frames.isEmpty());
        QVERIFY(phone.server.pairedPhones.isEmpty());
        QVERIFY(phone.store->devices().isEmpty());
        QCOMPARE(phone.store->connectionState(), u"failed"_s);
    }

    void aNewerPairingOwnsTheState() {
        Phone phone;
        phone.server.pairReply = FakeMacServer::PairReply::silent;
        QCoro::Task<PairingResult> stale =
            phone.link->submitPairing(u"123456"_s, u"127.0.0.1"_s, phone.server.port());
        QTRY_COMPARE(phone.server.messages(u"pair"_s).size(), 1);
        phone.server.pairReply = FakeMacServer::PairReply::accept;
        QVERIFY(phone.pair().ok);
        QVERIFY(!QCoro::waitFor(stale).ok);
        QCOMPARE(phone.store->connectionState(), u"connected"_s);
    }

    void disconnectingAbandonsAPairing() {
        PhoneLink::Options options = PhoneStoreFixture::quickOptions();
        options.limits.pair = 300ms;
        Phone phone(options);
        phone.server.pairReply = FakeMacServer::PairReply::silent;
        QCoro::Task<PairingResult> pairing =
            phone.link->submitPairing(u"123456"_s, u"127.0.0.1"_s, phone.server.port());
        QTRY_COMPARE(phone.server.messages(u"pair"_s).size(), 1);
        QCoro::waitFor(phone.link->disconnectPhone());
        QVERIFY(!QCoro::waitFor(pairing).ok);
        QCOMPARE(phone.states, (QStringList{u"notPaired"_s, u"pairing"_s, u"notPaired"_s}));
    }

    void runStates_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("success") << u"success"_s << u"success"_s;
        QTest::newRow("failed") << u"failed"_s << u"failed"_s;
        QTest::newRow("anything else") << u"denied"_s << u"failed"_s;
    }
    void runStates() {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        Phone phone;
        phone.linkUp();
        QCoro::Task<RunOutcome> run = phone.link->runTile(shellTile());
        QCOMPARE(phone.store->session().tileStates.value(u"t1"_s), u"running"_s);
        QTRY_COMPARE(phone.server.messages(u"run"_s).size(), 1);
        const QJsonObject sentTile = phone.server.messages(u"run"_s).first().value("tile"_L1).toObject();
        QCOMPARE(sentTile.value("label"_L1).toString(), u"Build"_s);
        QCOMPARE(sentTile.value("actionType"_L1).toString(), u"shell"_s);

        phone.server.sendText(Msg::result(phone.lastRunId(), u"t1"_s, status, u"Done"_s));
        QCOMPARE(QCoro::waitFor(run), (RunOutcome{u"Done"_s, status}));
        QCOMPARE(phone.store->session().tileStates.value(u"t1"_s), shown);
        const ActionResult entry = phone.store->activity().first();
        QVERIFY(entry.id.startsWith(u"res_"_s));
        QCOMPARE(entry.tileId, u"t1"_s);
        QCOMPARE(entry.tileLabel, u"Build"_s);
        QCOMPARE(entry.deviceName, u"Desk"_s);
        QCOMPARE(entry.actionType, u"shell"_s);
        QCOMPARE(entry.status, status);
        QCOMPARE(entry.message, u"Done"_s);
        QCOMPARE(entry.completedAt, entry.startedAt);
        QCOMPARE(phone.storedDocument().value("activity"_L1).toArray().size(), 1);

        // The status shows for a moment, then the tile is back to its default look.
        QTRY_COMPARE_WITH_TIMEOUT(phone.store->session().tileStates.value(u"t1"_s), u"default"_s, 3000);
        QCOMPARE(phone.tileStates, (QStringList{u"default"_s, u"running"_s, shown, u"default"_s}));
    }

    void runTimesOut() {
        Phone phone;
        phone.linkUp();
        QCOMPARE(QCoro::waitFor(phone.link->runTile(shellTile())),
                 (RunOutcome{u"Timed out waiting for the PC/Mac"_s, u"failed"_s}));
        QCOMPARE(phone.store->session().tileStates.value(u"t1"_s), u"failed"_s);
        QCOMPARE(phone.store->activity().first().message, u"Timed out waiting for the PC/Mac"_s);
    }

    void runsWhileNotConnected_data() {
        QTest::addColumn<bool>("pairedThenLost");
        QTest::newRow("never paired") << false;
        QTest::newRow("connection lost") << true;
    }
    void runsWhileNotConnected() {
        QFETCH(bool, pairedThenLost);
        Phone phone;
        QString name = u"PC/Mac"_s;
        if (pairedThenLost) {
            // Gone for good: the phone keeps looking for it, and a run waits for it in vain.
            phone.linkUp();
            phone.server.stopListening();
            phone.server.closeConnections();
            QTRY_COMPARE(phone.store->connectionState(), u"reconnecting"_s);
            name = u"Desk"_s;
        }
        const int tileNotifications = phone.tileStates.size();
        QCOMPARE(QCoro::waitFor(phone.link->runTile(shellTile())),
                 (RunOutcome{name + u" unreachable"_s, u"offline"_s}));
        // While it waited, the tile showed that it waits for the link.
        if (pairedThenLost)
            QCOMPARE(phone.tileStates.mid(tileNotifications), (QStringList{u"queued"_s, u"default"_s}));
        const ActionResult entry = phone.store->activity().first();
        QCOMPARE(entry.status, u"offline"_s);
        QCOMPARE(entry.message, name + u" unreachable \u2014 command not delivered"_s);
        QCOMPARE(entry.deviceName, name);
        if (!pairedThenLost) QCOMPARE(phone.tileStates.size(), tileNotifications);
        QVERIFY(!phone.store->session().tileStates.contains(u"t1"_s));
        QVERIFY(phone.server.messages(u"run"_s).isEmpty());
    }

    // Two runs of one tile: the later one decides what the tile shows, and when it resets.
    void theLatestRunOwnsTheTileState() {
        Phone phone;
        phone.linkUp();
        QCoro::Task<RunOutcome> first = phone.link->runTile(shellTile());
        QTRY_COMPARE(phone.server.messages(u"run"_s).size(), 1);
        const QString firstId = phone.lastRunId();
        QCoro::Task<RunOutcome> second = phone.link->runTile(shellTile());
        QTRY_COMPARE(phone.server.messages(u"run"_s).size(), 2);
        const QString secondId = phone.lastRunId();

        phone.server.sendText(Msg::result(firstId, u"t1"_s, u"success"_s, u"One"_s));
        QCOMPARE(QCoro::waitFor(first).message, u"One"_s);
        QCOMPARE(phone.store->session().tileStates.value(u"t1"_s), u"running"_s);
        phone.server.sendText(Msg::result(secondId, u"t1"_s, u"failed"_s, u"Two"_s));
        QCOMPARE(QCoro::waitFor(second).message, u"Two"_s);
        QCOMPARE(phone.store->session().tileStates.value(u"t1"_s), u"failed"_s);
        QCOMPARE(phone.store->activity().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(phone.store->session().tileStates.value(u"t1"_s), u"default"_s, 3000);
    }

    void receivedDecksThatDoNotRead_data() {
        QTest::addColumn<QString>("decks");
        QTest::newRow("a deck without a name")
            << u"[{\"id\":\"a\",\"name\":\"A\",\"icon\":\"i\"},{\"id\":\"b\",\"icon\":\"i\"}]"_s;
        QTest::newRow("a deck that is a text") << u"[{\"id\":\"a\",\"name\":\"A\",\"icon\":\"i\"},\"b\"]"_s;
        QTest::newRow("grid size a text")
            << u"[{\"id\":\"a\",\"name\":\"A\",\"icon\":\"i\",\"gridSize\":\"3\"}]"_s;
    }
    void receivedDecksThatDoNotRead() {
        QFETCH(QString, decks);
        Phone phone;
        phone.linkUp();
        const QList<Deck> before = phone.store->decks();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^deckSync parse error: .+"_s));
        phone.server.sendText(u"{\"type\":\"deckSync\",\"decks\":"_s + decks + u",\"activeDeckId\":\"a\"}"_s);
        // A forced deck change behind it shows when the bad sync has been handled.
        phone.server.sendText(u"{\"type\":\"forceDeck\",\"deckId\":\"deck_pc\"}"_s);
        QTRY_COMPARE(phone.store->activeDeckId(), u"deck_pc"_s);
        QCOMPARE(phone.store->decks(), before);
    }

    // What the computer sends is held to the computer's own limit for what a phone sends it, and so is
    // what the phone stores of it, which can be larger than the message was.
    void oversizedDeckSyncsAreRefused_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("linkStays");
        const QString bigName = QString(70 * 1024, u'x');
        QTest::newRow("message over the limit")
            << u"{\"type\":\"deckSync\",\"decks\":[{\"id\":\"a\",\"name\":\""_s + bigName +
                   u"\",\"icon\":\"i\"}],\"activeDeckId\":\"a\"}"_s
            << u"^Refused a message from the PC/Mac over 65536 bytes; the connection closes$"_s << false;
        // Each tile is stored with every field it left out.
        QStringList tiles;
        for (int i = 0; i < 700; ++i)
            tiles << u"{\"id\":\"t%1\",\"label\":\"\",\"icon\":\"\",\"color\":\"\",\"actionType\":\"\"}"_s
                         .arg(i);
        QTest::newRow("stored form over the limit")
            << u"{\"type\":\"deckSync\",\"decks\":[{\"id\":\"a\",\"name\":\"A\",\"icon\":\"i\",\"tiles\":["_s +
                   tiles.join(u',') + u"]}],\"activeDeckId\":\"a\"}"_s
            << u"^deckSync refused: its decks would take \\d+ bytes, over 65536$"_s << true;
    }
    void oversizedDeckSyncsAreRefused() {
        QFETCH(QString, frame);
        QFETCH(QString, warning);
        QFETCH(bool, linkStays);
        QVERIFY(frame.toUtf8().size() > 40 * 1024);
        PhoneLink::Options options = Phone::quickOptions();
        options.limits.messageBytes = 64 * 1024;
        Phone phone(options);
        phone.linkUp();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        phone.server.sendText(frame);
        if (linkStays) {
            // A forced deck change behind it shows when the sync has been handled.
            phone.server.sendText(u"{\"type\":\"forceDeck\",\"deckId\":\"deck_pc\"}"_s);
            QTRY_COMPARE(phone.store->activeDeckId(), u"deck_pc"_s);
        } else {
            QTRY_VERIFY(!phone.link->client()->isConnected());
        }
        QCOMPARE(deckNames(*phone.store), (QStringList{u"From PC"_s, u"Two"_s}));
    }

    // The phone takes what the computer itself takes from a phone.
    void thePhonesLimitIsTheComputers() {
        QCOMPARE(PhoneClient::Limits().messageBytes, MacServer::Limits().messageBytes);
        QCOMPARE(PhoneClient::Limits().messageBytes, quint64(16 * 1024 * 1024));
    }

    void deckSyncWithoutActiveIdKeepsTheActiveDeck() {
        Phone phone;
        phone.linkUp();
        phone.server.sendText(
            u"{\"type\":\"deckSync\",\"decks\":[{\"id\":\"deck_two\",\"name\":\"Renamed\",\"icon\":\"i\"}]}"_s);
        QTRY_COMPARE(deckNames(*phone.store), QStringList{u"Renamed"_s});
        QCOMPARE(phone.store->activeDeckId(), u"deck_two"_s);
    }

    void forcedDeckChanges() {
        Phone phone;
        phone.linkUp();
        phone.store->flushPendingSave();
        const int writes = phone.prefs.writeCount;
        for (const QString& deckId : {u"deck_two"_s, u"unknown"_s, u"deck_pc"_s}) {
            phone.server.sendText(u"{\"type\":\"forceDeck\",\"deckId\":\""_s + deckId + u"\"}"_s);
        }
        QTRY_COMPARE(phone.store->activeDeckId(), u"deck_pc"_s);
        phone.store->flushPendingSave();
        QCOMPARE(phone.prefs.writeCount, writes + 1);
        QCOMPARE(phone.storedDocument().value("activeDeckId"_L1).toString(), u"deck_pc"_s);
    }

    void announcementsUpdateTheSession() {
        Phone phone;
        phone.server.name = u"Studio"_s;
        phone.linkUp();
        QCOMPARE(phone.store->macName(), u"Studio"_s);

        phone.server.sendText(u"{\"type\":\"liveData\",\"data\":{\"statCpu\":12,\"muteMic\":true}}"_s);
        QTRY_COMPARE(phone.store->session().liveData.value(u"statCpu"_s), u"12"_s);
        QCOMPARE(phone.store->session().liveData.value(u"muteMic"_s), u"true"_s);
        // The same values again change nothing and notify nobody.
        const int notifications = phone.notifications;
        phone.server.sendText(u"{\"type\":\"liveData\",\"data\":{\"statCpu\":\"12\"}}"_s);
        phone.server.sendText(u"{\"type\":\"screenShareStarted\"}"_s);
        QTRY_VERIFY(phone.store->session().remoteScreenShareActive);
        QCOMPARE(phone.notifications, notifications + 1);
        QCOMPARE(phone.store->session().screenSharePort, 53118);

        phone.server.sendText(u"{\"type\":\"screenShareStarted\",\"port\":40001,\"width\":1,\"height\":1}"_s);
        QTRY_COMPARE(phone.store->session().screenSharePort, 40001);
        phone.server.sendText(u"{\"type\":\"screenShareStopped\"}"_s);
        QTRY_VERIFY(!phone.store->session().remoteScreenShareActive);
        phone.server.sendText(u"{\"type\":\"liveData\",\"data\":{\"statCpu\":\"40\"}}"_s);
        QTRY_COMPARE(phone.store->session().liveData.value(u"statCpu"_s), u"40"_s);
        QCOMPARE(phone.store->session().liveData.value(u"muteMic"_s), u"true"_s);
    }

    void lostConnections_data() {
        QTest::addColumn<bool>("paired");
        QTest::addColumn<QString>("after");
        QTest::newRow("while connected") << true << u"reconnecting"_s;
        QTest::newRow("after a refused pairing") << false << u"failed"_s;
    }
    void lostConnections() {
        QFETCH(bool, paired);
        QFETCH(QString, after);
        Phone phone;
        if (!paired) phone.server.pairReply = FakeMacServer::PairReply::refuse;
        QCOMPARE(phone.pair().ok, paired);
        const int notifications = phone.notifications;
        phone.server.stopListening();  // a lost computer: the phone looks for it, in vain
        phone.server.closeConnections();
        QTRY_VERIFY(phone.notifications > notifications);
        QCOMPARE(phone.store->connectionState(), after);
        QVERIFY(!phone.link->client()->isConnected());
    }

    void reconnect_data() {
        QTest::addColumn<bool>("discovered");
        QTest::addColumn<int>("link");  // 0 none, 1 paired, 2 open but refused
        QTest::addColumn<QStringList>("states");
        QTest::newRow("nothing discovered") << false << 1 << QStringList{u"connected"_s};
        QTest::newRow("no connection")
            << true << 0 << QStringList{u"notPaired"_s, u"reconnecting"_s, u"notPaired"_s};
        QTest::newRow("paired connection")
            << true << 1 << QStringList{u"connected"_s, u"reconnecting"_s, u"connected"_s};
        QTest::newRow("refused connection")
            << true << 2 << QStringList{u"failed"_s, u"reconnecting"_s, u"notPaired"_s};
    }
    void reconnect() {
        QFETCH(bool, discovered);
        QFETCH(int, link);
        QFETCH(QStringList, states);
        Phone phone;
        if (link == 2) phone.server.pairReply = FakeMacServer::PairReply::refuse;
        if (link != 0) QCOMPARE(phone.pair().ok, link == 1);
        if (discovered) {
            QUdpSocket beacon;
            beacon.writeDatagram(R"({"app":"corvanta","name":"Desk","port":53117})", QHostAddress::LocalHost,
                                 phone.link->browser()->localPort());
            QTRY_VERIFY(phone.store->session().foundMac.has_value());
        }
        phone.states = {phone.store->connectionState()};
        QCoro::waitFor(phone.link->reconnectPhone());
        QCOMPARE(phone.states, states);
        QCOMPARE(phone.server.connectionCount(), link == 0 ? 0 : 1);  // no connection is opened
    }

    // A computer that asks for a pause still knows the phone: the pairing stays and the phone tries
    // again when the pause is over.
    void aPausedResumeKeepsThePairing() {
        Phone phone;
        phone.linkUp();
        QSignalSpy refusals(phone.link, &PhoneLink::resumeRefused);
        phone.states = {phone.store->connectionState()};
        phone.server.pairReply = FakeMacServer::PairReply::refuse;
        phone.server.refusal = u"Too many attempts, try again in 1 s"_s;
        phone.server.refusalRetryAfter = 1;
        const auto resumes = [&] {
            return std::count_if(phone.server.binaryMessages.begin(), phone.server.binaryMessages.end(),
                                 [](const QByteArray& message) { return message.startsWith('\x05'); });
        };
        const auto before = resumes();
        phone.server.closeConnections();
        QTRY_VERIFY(resumes() > before);  // the resume that is told to wait
        phone.server.pairReply = FakeMacServer::PairReply::accept;
        QTRY_COMPARE_WITH_TIMEOUT(phone.store->connectionState(), u"connected"_s, 5000);
        QVERIFY(refusals.isEmpty());
        QVERIFY(!phone.states.contains(u"notPaired"_s));
        QVERIFY(phone.store->devices().first().publicKey.has_value());
    }

    void disconnectKeepsTheComputer() {
        Phone phone;
        phone.linkUp();
        QCoro::waitFor(phone.link->disconnectPhone());
        QCOMPARE(phone.states, (QStringList{u"notPaired"_s, u"pairing"_s, u"connected"_s, u"notPaired"_s}));
        QCOMPARE(phone.store->devices().size(), 1);
        QTRY_COMPARE(phone.server.lastCloseCode, std::optional(QWebSocketProtocol::CloseCodeNormal));
        QTest::qWait(50);
        QCOMPARE(phone.store->connectionState(), u"notPaired"_s);
    }

    void appIcons() {
        Phone phone;
        QCOMPARE(QCoro::waitFor(phone.store->getAppIcon(u"C:/x.exe"_s)), std::nullopt);
        phone.linkUp();
        QCoro::Task<std::optional<QByteArray>> icon = phone.store->getAppIcon(u"C:/x.exe"_s);
        QTRY_COMPARE(phone.server.messages(u"getAppIcon"_s).size(), 1);
        const QString id = phone.server.messages(u"getAppIcon"_s).first().value("requestId"_L1).toString();
        phone.server.sendText(u"{\"type\":\"appIconResult\",\"requestId\":\""_s + id +
                              u"\",\"iconBytes\":\"aGk=\"}"_s);
        QCOMPARE(QCoro::waitFor(icon), std::optional<QByteArray>("hi"));
    }

    void wakesThePairedComputer() {
        QUdpSocket receiver;
        QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
        PhoneLink::Options options = PhoneStoreFixture::quickOptions();
        options.wakeTarget = {QHostAddress(QHostAddress::LocalHost), receiver.localPort()};
        Phone phone(options);
        QCOMPARE(phone.link->wakeMac(), WakeOutcome::noAddress);
        phone.linkUp();
        QCOMPARE(phone.link->wakeMac(), WakeOutcome::sent);
        QTRY_VERIFY(receiver.hasPendingDatagrams());
        QCOMPARE(receiver.receiveDatagram().data(),
                 QByteArray(6, '\xff') + QByteArray::fromHex("aabbccddeeff").repeated(16));
    }

    void discoveryNamesTheComputer() {
        Phone phone;
        QVERIFY(phone.link->browser()->isListening());
        QUdpSocket beacon;
        beacon.writeDatagram(R"({"app":"other","name":"Printer"})", QHostAddress::LocalHost,
                             phone.link->browser()->localPort());
        beacon.writeDatagram(R"({"app":"corvanta","name":"Office PC","port":53117})", QHostAddress::LocalHost,
                             phone.link->browser()->localPort());
        QTRY_VERIFY(phone.store->session().foundMac.has_value());
        QCOMPARE(*phone.store->session().foundMac, (FoundMac{u"Office PC"_s, u"127.0.0.1"_s}));
        QCOMPARE(phone.store->macName(), u"Office PC"_s);
    }

    // Once paired, another computer's beacon neither renames the paired one nor becomes the address to
    // reconnect to. After a restart the paired computer is recognised by its name until heard.
    void onlyThePairedComputersBeaconsCount() {
        const auto announce = [](quint16 port, const QHostAddress& from, const QByteArray& name) {
            QUdpSocket beacon;
            if (!beacon.bind(from, 0)) qFatal("no loopback UDP socket");
            beacon.writeDatagram(R"({"app":"corvanta","name":")" + name + R"(","port":53117})",
                                 QHostAddress::LocalHost, port);
        };
        Phone phone;
        phone.linkUp();
        const quint16 port = phone.link->browser()->localPort();
        const QString pairedName = phone.store->macName();
        announce(port, QHostAddress(u"127.0.0.2"_s), "Intruder");
        announce(port, QHostAddress::LocalHost, "Renamed PC");
        QTRY_COMPARE(phone.store->macName(), u"Renamed PC"_s);
        QCOMPARE(*phone.store->session().foundMac, (FoundMac{u"Renamed PC"_s, u"127.0.0.1"_s}));
        announce(port, QHostAddress(u"127.0.0.2"_s), "Intruder");
        QTest::qWait(100);
        QCOMPARE(phone.store->macName(), u"Renamed PC"_s);

        // A restarted phone knows the paired computer by name only (it cannot reach it here).
        phone.server.stopListening();
        phone.server.closeConnections();
        phone.store->flushPendingSave();
        PhoneStoreFixture restarted;
        restarted.prefs.values = phone.prefs.values;
        restarted.start();
        const quint16 restartedPort = restarted.link->browser()->localPort();
        QCOMPARE(restarted.store->macName(), pairedName);
        announce(restartedPort, QHostAddress(u"127.0.0.2"_s), "Intruder");
        announce(restartedPort, QHostAddress(u"127.0.0.3"_s), pairedName.toUtf8());
        QTRY_VERIFY(restarted.store->session().foundMac.has_value());
        QCOMPARE(*restarted.store->session().foundMac, (FoundMac{pairedName, u"127.0.0.3"_s}));
        announce(restartedPort, QHostAddress(u"127.0.0.3"_s), "Renamed PC");
        QTRY_COMPARE(restarted.store->macName(), u"Renamed PC"_s);
    }

    void repliesWaitOnPreciseTimers() {
        PendingReply<int> reply;
        QCOMPARE(reply.timerType(), Qt::PreciseTimer);
    }

    // A phone that shuts down while operations wait leaves nothing behind that could touch it.
    void storeGoesAwayWhileWaiting() {
        QTcpServer silent;  // takes the connection, never answers the handshake
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        auto phone = std::make_unique<Phone>();
        phone->linkUp();
        QCoro::Task<RunOutcome> run = phone->link->runTile(shellTile());
        QCoro::Task<> reconnect = phone->link->reconnectPhone();
        QCoro::Task<PairingResult> pairing =
            phone->link->submitPairing(u"123456"_s, u"127.0.0.1"_s, silent.serverPort());
        QTRY_VERIFY(silent.hasPendingConnections());
        phone->store.reset();
        QVERIFY(!QCoro::waitFor(pairing).ok);
        QCOMPARE(QCoro::waitFor(run).status, u"failed"_s);
        QCoro::waitFor(reconnect);
    }

    void startsWithoutDiscovery() {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress));
        PhoneLink::Options options = PhoneStoreFixture::quickOptions();
        options.discovery = {QHostAddress(QHostAddress::LocalHost), holder.localPort()};
        Phone phone(options);
        QVERIFY(phone.store->ready());
        QVERIFY(!phone.link->browser()->isListening());
        phone.linkUp();
        QCOMPARE(phone.store->connectionState(), u"connected"_s);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestPhoneLink)
#include "tst_phone_link.moc"
