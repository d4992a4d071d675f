// Pairing codes and pairing requests on the computer.
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "core/app_store.h"
#include "core/stored_document.h"
#include "support/mac_host_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

QJsonObject phone(const QString& name = u"Pixel"_s) {
    return QJsonObject{{u"id"_s, u"phone-side-id"_s},
                       {u"name"_s, name},
                       {u"model"_s, u"Phone"_s},
                       {u"os"_s, u"14"_s},
                       {u"platform"_s, u"phone"_s}};
}

using Outcome = MacServer::PairOutcome;

}  // namespace

class TestPairing : public QObject {
    Q_OBJECT

private slots:
    void codesAreSixRandomDigitsThatLive90Seconds() {
        MacHostFixture f;
        AppStore& store = f.start();
        QSignalSpy notified(&store, &AppStore::stateChanged);
        QSet<QString> codes;
        for (int i = 0; i < 20; ++i) {
            f.host->generatePairingCode();  // the clock stands still: codes must not come from it
            const PairingCode code = *store.session().pairingCode;
            QCOMPARE(code.code.size(), 6);
            QVERIFY(code.code.toInt() >= 100000 && code.code.toInt() <= 999999);
            QCOMPARE(code.expiresAt, f.now + 90000);
            codes.insert(code.code);
        }
        QVERIFY(codes.size() > 1);
        QCOMPARE(notified.count(), 20);
        QVERIFY(f.host->pairingTimer().isActive());
        QVERIFY(f.host->pairingTimer().isSingleShot());
        QCOMPARE(f.host->pairingTimer().interval(), 90000);
    }

    void anExpiredCodeOnlyNotifies() {
        MacHostFixture f;
        f.options.pairingLifetime = std::chrono::milliseconds(50);
        AppStore& store = f.start();
        f.host->generatePairingCode();
        const PairingCode code = *store.session().pairingCode;
        QSignalSpy notified(&store, &AppStore::stateChanged);
        QTRY_COMPARE(notified.count(), 1);
        QCOMPARE(store.session().pairingCode, std::optional<PairingCode>(code));
        QVERIFY(store.devices().isEmpty());
    }

    void refusals_data() {
        QTest::addColumn<bool>("haveCode");
        QTest::addColumn<qint64>("later");
        QTest::addColumn<QString>("sent");  // "%1" stands for the right code
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("no code") << false << qint64(0) << u"123456"_s << false
                                 << u"No active code on the PC."_s;
        QTest::newRow("exactly at expiry") << true << qint64(90000) << u"%1"_s << true << QString();
        QTest::newRow("1 ms after expiry")
            << true << qint64(90001) << u"%1"_s << false << u"That code expired."_s;
        QTest::newRow("expired and wrong")
            << true << qint64(90001) << u"000000"_s << false << u"That code expired."_s;
        QTest::newRow("wrong") << true << qint64(0) << u"000000"_s << false << u"Code didn’t match."_s;
        QTest::newRow("blanks around") << true << qint64(10) << u"  %1 \t"_s << true << QString();
        QTest::newRow("blank inside") << true << qint64(0) << u"%1 0"_s << false << u"Code didn’t match."_s;
        QTest::newRow("empty") << true << qint64(0) << QString() << false << u"Code didn’t match."_s;
    }
    void refusals() {
        QFETCH(bool, haveCode);
        QFETCH(qint64, later);
        QFETCH(QString, sent);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        MacHostFixture f;
        AppStore& store = f.start();
        if (haveCode) f.host->generatePairingCode();
        const QString code = haveCode ? store.session().pairingCode->code : QString();
        f.now += later;
        const Outcome outcome = f.host->handlePair(sent.contains(u"%1"_s) ? sent.arg(code) : sent, phone());
        QCOMPARE(outcome.ok, ok);
        QCOMPARE(outcome.error, ok ? std::optional<QString>() : std::optional<QString>(error));
        QCOMPARE(store.devices().size(), ok ? 1 : 0);
        QCOMPARE(store.session().pairingCode.has_value(), haveCode && !ok);
        QCOMPARE(store.connectionState(), ok ? u"connected"_s : u"notPaired"_s);
    }

    void aWrongCodeLeavesTheCodeValid() {
        MacHostFixture f;
        AppStore& store = f.start();
        f.host->generatePairingCode();
        const QString code = store.session().pairingCode->code;
        QVERIFY(!f.host->handlePair(u"000000"_s, phone()).ok);
        QVERIFY(f.host->handlePair(code, phone()).ok);
        // Used once: a second phone with the same code finds none.
        const Outcome second = f.host->handlePair(code, phone(u"Tablet"_s));
        QCOMPARE(second.error, std::optional<QString>(u"No active code on the PC."_s));
    }

    // Wrong codes are counted per address: a guesser's fifth locks out only the guesser, and the
    // phone being paired still gets in with the live code. All refusals read the same.
    void wrongAttemptsLockOutOnlyTheirAddress() {
        MacHostFixture f;
        AppStore& store = f.start();
        f.host->generatePairingCode();
        const QString code = store.session().pairingCode->code;
        const QString wrong = code == u"100000"_s ? u"100001"_s : u"100000"_s;
        const QHostAddress guesser(u"192.168.1.66"_s);
        const QHostAddress phoneAddress(u"192.168.1.20"_s);
        for (int attempt = 1; attempt <= 6; ++attempt) {
            QCOMPARE(f.host->handlePair(wrong, phone(), guesser).error,
                     std::optional<QString>(u"Code didn’t match."_s));
        }
        QVERIFY(store.session().pairingCode);
        QCOMPARE(f.host->handlePair(code, phone(), guesser).error,
                 std::optional<QString>(u"Code didn’t match."_s));
        QCOMPARE(f.host->handlePair(code, phone(), QHostAddress(u"::ffff:192.168.1.66"_s)).error,
                 std::optional<QString>(u"Code didn’t match."_s));  // the same peer over IPv6
        QVERIFY(f.host->handlePair(code, phone(), phoneAddress).ok);
    }

    // Guesses from many addresses still end the code after a bounded number of wrong codes.
    void wrongAttemptsFromAllAddressesClearTheCode() {
        MacHostFixture f;
        AppStore& store = f.start();
        f.host->generatePairingCode();
        const QString code = store.session().pairingCode->code;
        const QString wrong = code == u"100000"_s ? u"100001"_s : u"100000"_s;
        for (int attempt = 0; attempt < MacHost::kMaxWrongAttempts - 1; ++attempt) {
            const QHostAddress from(QHostAddress(u"10.0.0.1"_s).toIPv4Address() + quint32(attempt / 5));
            QVERIFY(!f.host->handlePair(wrong, phone(), from).ok);
        }
        QVERIFY(store.session().pairingCode);
        QSignalSpy notified(&store, &AppStore::stateChanged);
        QCOMPARE(f.host->handlePair(wrong, phone(), QHostAddress(u"10.0.1.1"_s)).error,
                 std::optional<QString>(u"Code didn’t match."_s));
        QVERIFY(!store.session().pairingCode);
        QVERIFY(!f.host->pairingTimer().isActive());
        QCOMPARE(notified.count(), 1);  // the screens offer a new code
        QCOMPARE(f.host->handlePair(code, phone()).error,
                 std::optional<QString>(u"No active code on the PC."_s));

        // A new code starts counting afresh; expired attempts do not count at all.
        f.host->generatePairingCode();
        const QString fresh = store.session().pairingCode->code;
        const QString wrongAgain = fresh == u"100000"_s ? u"100001"_s : u"100000"_s;
        for (int attempt = 1; attempt <= 4; ++attempt) QVERIFY(!f.host->handlePair(wrongAgain, phone()).ok);
        QVERIFY(f.host->handlePair(fresh, phone()).ok);
    }

    void aNewCodeReplacesTheOldOne() {
        MacHostFixture f;
        AppStore& store = f.start();
        f.host->generatePairingCode();
        QString old = store.session().pairingCode->code;
        do {  // two random codes may coincide
            f.host->generatePairingCode();
        } while (store.session().pairingCode->code == old);
        QCOMPARE(f.host->handlePair(old, phone()).error, std::optional<QString>(u"Code didn’t match."_s));
        QVERIFY(f.host->handlePair(store.session().pairingCode->code, phone()).ok);
    }

    void deviceRecords_data() {
        QTest::addColumn<QJsonObject>("device");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<std::optional<QString>>("model");
        QTest::addColumn<std::optional<QString>>("os");
        QTest::newRow("full") << phone() << u"Pixel"_s << u"phone"_s << std::optional<QString>(u"Phone"_s)
                              << std::optional<QString>(u"14"_s);
        QTest::newRow("empty") << QJsonObject() << u"Phone"_s << u"phone"_s << std::optional<QString>()
                               << std::optional<QString>();
        QTest::newRow("nulls and numbers")
            << QJsonObject{{u"name"_s, 7},
                           {u"platform"_s, QJsonValue::Null},
                           {u"model"_s, QJsonValue::Null},
                           {u"os"_s, 17.5}}
            << u"7"_s << u"phone"_s << std::optional<QString>() << std::optional<QString>(u"17.5"_s);
    }
    void deviceRecords() {
        QFETCH(QJsonObject, device);
        QFETCH(QString, name);
        QFETCH(QString, platform);
        QFETCH(std::optional<QString>, model);
        QFETCH(std::optional<QString>, os);
        MacHostFixture f;
        AppStore& store = f.start();
        f.now = 1'750'000'000'000;
        f.host->generatePairingCode();
        QVERIFY(f.host->handlePair(store.session().pairingCode->code, device).ok);
        const Device& record = store.devices().first();
        QVERIFY(record.id.startsWith(u"dev_"_s));
        QVERIFY(record.id != u"phone-side-id"_s);
        QCOMPARE(record.name, name);
        QCOMPARE(record.platform, platform);
        QVERIFY(record.trusted);
        QCOMPARE(record.pairedAt, f.now);
        QCOMPARE(record.lastSeenAt, f.now);
        QCOMPARE(record.model, model);
        QCOMPARE(record.os, os);
        QCOMPARE(record.macAddress, std::optional<QString>());
        // Saved with the rest of the state.
        QTRY_VERIFY(
            f.prefs.readString(QString::fromLatin1(kStateKey)).value_or(QString()).contains(record.id));
    }

    void pairingAgainReplacesThePhonesRecord() {
        MacHostFixture f;
        AppStore& store = f.start();
        const auto pair = [&](const QJsonObject& device) {
            f.host->generatePairingCode();
            return f.host->handlePair(store.session().pairingCode->code, device).ok;
        };
        QVERIFY(pair(phone(u"Pixel"_s)));
        QVERIFY(pair(phone(u"Tablet"_s)));
        const QString firstId = store.devices().last().id;
        f.now += 5000;
        QVERIFY(pair(phone(u"Pixel"_s)));
        QCOMPARE(store.devices().size(), 2);
        QCOMPARE(store.devices()[0].name, u"Pixel"_s);
        QVERIFY(store.devices()[0].id != firstId);
        QCOMPARE(store.devices()[0].pairedAt, f.now);
        QCOMPARE(store.devices()[1].name, u"Tablet"_s);
    }

    void pairingOverTheWire() {
        MacHostFixture f;
        AppStore& store = f.start();
        auto peer = f.connect();
        QVERIFY(peer);
        peer->send(u"{\"type\":\"pair\",\"code\":\"123456\",\"device\":{\"name\":\"Pixel\"}}"_s);
        QCOMPARE(peer->waitForType(u"pairResult"_s).value("error"_L1).toString(),
                 u"No active code on the PC."_s);

        f.host->generatePairingCode();
        const QString code = store.session().pairingCode->code;
        peer->send(u"{\"type\":\"pair\",\"code\":\" %1 \",\"device\":{\"name\":\"Pixel\"}}"_s.arg(code));
        QTRY_COMPARE(peer->ofType(u"pairResult"_s).size(), 2);
        // The query printed nothing: the empty hardware address goes out as it is. The device id and
        // the resume token follow the landed fields.
        const QString frame = peer->frames.last();
        const QString landed =
            u"{\"type\":\"pairResult\",\"ok\":true,\"mac\":{\"name\":\"DESK PC\",\"macAddress\":\"\"},"_s;
        QVERIFY2(frame.startsWith(landed), qPrintable(frame));
        const QJsonObject answer = peer->ofType(u"pairResult"_s).last();
        QCOMPARE(answer.value("deviceId"_L1).toString(), store.devices().first().id);
        const QString token = answer.value("token"_L1).toString();
        // 32 bytes in Base64url without padding.
        QVERIFY(QRegularExpression(u"^[A-Za-z0-9_-]{43}$"_s).match(token).hasMatch());
        QCOMPARE(store.devices().first().tokenHash,
                 std::optional(QString::fromLatin1(
                     QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256)
                         .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))));
        QCOMPARE(store.connectionState(), u"connected"_s);
        QVERIFY(f.host->server()->isPaired(f.host->server()->connections().first()));

        // A pair request whose device is not an object gets no answer at all.
        peer->send(u"{\"type\":\"pair\",\"code\":\"1\",\"device\":\"Pixel\"}"_s);
        QVERIFY(peer->roundTrip());
        QCOMPARE(peer->ofType(u"pairResult"_s).size(), 2);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestPairing)
#include "tst_pairing.moc"
