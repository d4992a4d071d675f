#include <QTest>

#include "net/message_reader.h"
#include "net/msg.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

class TestProtocol : public QObject {
    Q_OBJECT

private slots:
    void framesThatAreIgnored_data() {
        QTest::addColumn<QString>("frame");
        QTest::newRow("not JSON") << u"hello"_s;
        QTest::newRow("a list") << u"[{\"type\":\"ping\"}]"_s;
        QTest::newRow("no type") << u"{\"requestId\":\"1\"}"_s;
        QTest::newRow("type not a text") << u"{\"type\":7}"_s;
        QTest::newRow("unknown type") << u"{\"type\":\"selfDestruct\"}"_s;
        QTest::newRow("tile not an object") << u"{\"type\":\"run\",\"requestId\":\"1\",\"tile\":[]}"_s;
        QTest::newRow("device not an object")
            << u"{\"type\":\"pair\",\"code\":\"123456\",\"device\":\"x\"}"_s;
        QTest::newRow("click button fractional") << u"{\"type\":\"remoteClick\",\"button\":0.5}"_s;
        QTest::newRow("move x a text") << u"{\"type\":\"remoteMove\",\"x\":\"0.1\"}"_s;
        QTest::newRow("a computer's message") << u"{\"type\":\"hello\",\"mac\":{}}"_s;
    }
    void framesThatAreIgnored() {
        QFETCH(QString, frame);
        QVERIFY(!readPhoneMessage(frame));
    }

    void phoneMessagesWithDefaults() {
        const auto run = readPhoneMessage(u"{\"type\":\"run\",\"requestId\":17}"_s);
        QVERIFY(run && std::holds_alternative<RunRequest>(*run));
        QCOMPARE(std::get<RunRequest>(*run).requestId, u"17"_s);
        QVERIFY(std::get<RunRequest>(*run).tile.isEmpty());

        const auto pair = readPhoneMessage(u"{\"type\":\"pair\"}"_s);
        QCOMPARE(std::get<PairRequest>(*pair).code, QString());

        const auto click = readPhoneMessage(u"{\"type\":\"remoteClick\"}"_s);
        const RemoteInput& input = std::get<RemoteInput>(*click);
        QCOMPARE(input.type, u"remoteClick"_s);
        QCOMPARE(input.x, 0.5);
        QCOMPARE(input.y, 0.5);
        QCOMPARE(input.button, 0);

        const auto ext = readPhoneMessage(u"{\"type\":\"remoteClickExt\"}"_s);
        QCOMPARE(std::get<RemoteInput>(*ext).buttonName, u"left"_s);
        const auto scroll = readPhoneMessage(u"{\"type\":\"remoteScrollExt\",\"dx\":1.5,\"dy\":-3}"_s);
        QCOMPARE(std::get<RemoteInput>(*scroll).dy, -3.0);
        QVERIFY(std::holds_alternative<Ping>(*readPhoneMessage(u"{\"type\":\"ping\"}"_s)));
    }

    void computerMessagesOnThePhone() {
        const auto result = readMacMessage(u"{\"type\":\"result\",\"requestId\":\"9\"}"_s);
        QCOMPARE(std::get<RunResult>(*result).status, u"failed"_s);
        QCOMPARE(std::get<RunResult>(*result).message, QString());

        const auto pairText = readMacMessage(u"{\"type\":\"pairResult\",\"ok\":\"true\"}"_s);
        QCOMPARE(std::get<PairResult>(*pairText).ok, false);
        const auto pairOk =
            readMacMessage(u"{\"type\":\"pairResult\",\"ok\":true,\"mac\":{\"name\":\"Desk\"}}"_s);
        QCOMPARE(std::get<PairResult>(*pairOk).ok, true);
        QCOMPARE(std::get<PairResult>(*pairOk).name, std::optional<QString>(u"Desk"_s));
        QVERIFY(!std::get<PairResult>(*pairOk).token);
        const auto granted = readMacMessage(
            u"{\"type\":\"pairResult\",\"ok\":true,\"mac\":{\"name\":\"Desk\"},\"deviceId\":\"dev_1\",\"token\":\"abc\"}"_s);
        QCOMPARE(std::get<PairResult>(*granted).deviceId, std::optional<QString>(u"dev_1"_s));
        QCOMPARE(std::get<PairResult>(*granted).token, std::optional<QString>(u"abc"_s));

        const auto share = readMacMessage(u"{\"type\":\"screenShareStarted\"}"_s);
        QCOMPARE(std::get<ScreenShareStarted>(*share).port, 53118);
        QCOMPARE(std::get<ScreenShareStarted>(*share).width, 1920);

        QVERIFY(!readMacMessage(u"{\"type\":\"liveData\",\"data\":[1]}"_s));
        const auto live =
            readMacMessage(u"{\"type\":\"liveData\",\"data\":{\"statCpu\":12,\"muteMic\":true}}"_s);
        QCOMPARE(std::get<LiveData>(*live).values.value(u"statCpu"_s), u"12"_s);
        QCOMPARE(std::get<LiveData>(*live).values.value(u"muteMic"_s), u"true"_s);

        QVERIFY(!readMacMessage(u"{\"type\":\"deckSync\",\"decks\":{}}"_s));
        const auto sync = readMacMessage(u"{\"type\":\"deckSync\",\"decks\":[]}"_s);
        QCOMPARE(std::get<DeckSync>(*sync).activeDeckId, QString());

        const auto icon =
            readMacMessage(u"{\"type\":\"appIconResult\",\"requestId\":\"1_icon\",\"iconBytes\":\"%%%\"}"_s);
        QVERIFY(!std::get<AppIconResult>(*icon).iconBytes);
        const auto png = readMacMessage(u"{\"type\":\"appIconResult\",\"iconBytes\":\"iVBORw==\"}"_s);
        QCOMPARE(std::get<AppIconResult>(*png).iconBytes, std::optional<QByteArray>(QByteArray("\x89PNG")));
    }

    // The answer to a run in the computer's own form is read without the general parser; every
    // spelling of it reads as the general parser reads it (a trailing newline sends a frame there).
    void resultFramesReadAlike_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QStringList>("fields");  // requestId, tileId, status, message; empty: not read
        QTest::newRow("as the computer writes it")
            << Msg::result(u"17"_s, u"t1"_s, u"success"_s, u"Done: 3 {x}, [y]"_s)
            << QStringList{u"17"_s, u"t1"_s, u"success"_s, u"Done: 3 {x}, [y]"_s};
        QTest::newRow("status missing") << u"{\"type\":\"result\",\"requestId\":\"1\"}"_s
                                        << QStringList{u"1"_s, {}, u"failed"_s, {}};
        QTest::newRow("nothing but the type") << u"{\"type\":\"result\"}"_s
                                              << QStringList{{}, {}, u"failed"_s, {}};
        QTest::newRow("escapes") << Msg::result(u"1"_s, u"t"_s, u"failed"_s, u"said \"no\"\n"_s)
                                 << QStringList{u"1"_s, u"t"_s, u"failed"_s, u"said \"no\"\n"_s};
        QTest::newRow("not ASCII") << Msg::result(u"1"_s, u"t"_s, u"success"_s, u"Caf\u00e9 \u2019"_s)
                                   << QStringList{u"1"_s, u"t"_s, u"success"_s, u"Caf\u00e9 \u2019"_s};
        QTest::newRow("spaced") << u"{ \"type\" : \"result\", \"requestId\" : \"1\" }"_s
                                << QStringList{u"1"_s, {}, u"failed"_s, {}};
        QTest::newRow("a key not known") << u"{\"type\":\"result\",\"tileLabel\":\"x\",\"status\":\"success\"}"_s
                                         << QStringList{{}, {}, u"success"_s, {}};
        QTest::newRow("a number") << u"{\"type\":\"result\",\"message\":5}"_s
                                  << QStringList{{}, {}, u"failed"_s, u"5"_s};
        QTest::newRow("a key twice") << u"{\"type\":\"result\",\"requestId\":\"1\",\"requestId\":\"2\"}"_s
                                     << QStringList();
        QTest::newRow("brace inside a text") << u"{\"type\":\"result\",\"message\":\"a}\"}"_s
                                             << QStringList{{}, {}, u"failed"_s, u"a}"_s};
        QTest::newRow("unterminated text") << u"{\"type\":\"result\",\"message\":\"a}"_s << QStringList();
        QTest::newRow("another type") << u"{\"type\":\"resultX\",\"message\":\"a\"}"_s << QStringList();
        QTest::newRow("missing colon") << u"{\"type\":\"result\",\"message\"\"a\"}"_s << QStringList();
    }
    void resultFramesReadAlike() {
        QFETCH(QString, frame);
        QFETCH(QStringList, fields);
        const std::optional<MacMessage> message = readMacMessage(frame);
        const std::optional<MacMessage> general = readMacMessage(frame + u'\n');
        QCOMPARE(message.has_value(), general.has_value());
        if (!message) return;
        const auto& read = std::get<RunResult>(*message);
        const auto& generalRead = std::get<RunResult>(*general);
        const QStringList readFields{read.requestId, read.tileId, read.status, read.message};
        QCOMPARE(readFields, (QStringList{generalRead.requestId, generalRead.tileId, generalRead.status,
                                          generalRead.message}));
        if (!fields.isEmpty()) QCOMPARE(readFields, fields);
    }

    void buildersWriteFieldsInOrder() {
        QCOMPARE(Msg::encode(Msg::hello(u"Desk"_s, std::nullopt)),
                 u"{\"type\":\"hello\",\"mac\":{\"name\":\"Desk\"}}"_s);
        QCOMPARE(Msg::encode(Msg::pairResult(false, u"That code expired."_s, u"Desk"_s, u"aa:bb"_s)),
                 u"{\"type\":\"pairResult\",\"ok\":false,\"error\":\"That code expired.\","
                 u"\"mac\":{\"name\":\"Desk\",\"macAddress\":\"aa:bb\"}}"_s);
        QCOMPARE(Msg::encode(Msg::pairResult(true, std::nullopt, u"Desk"_s, std::nullopt)),
                 u"{\"type\":\"pairResult\",\"ok\":true,\"mac\":{\"name\":\"Desk\"}}"_s);
        QCOMPARE(Msg::result(u"1"_s, u"t"_s, u"success"_s, u"Done"_s),
                 u"{\"type\":\"result\",\"requestId\":\"1\",\"tileId\":\"t\",\"status\":\"success\",\"message\":\"Done\"}"_s);
        QCOMPARE(Msg::result(u"2"_s, u"t"_s, u"failed"_s, u"Said \"no\"\n\u00e9"_s),
                 u"{\"type\":\"result\",\"requestId\":\"2\",\"tileId\":\"t\",\"status\":\"failed\","
                 u"\"message\":\"Said \\\"no\\\"\\n\u00e9\"}"_s);
        QCborMap config;
        config.insert(u"command"_s, u"echo \"hi\""_s);
        QCborMap tile;
        tile.insert(u"id"_s, u"t1"_s);
        tile.insert(u"actionConfig"_s, config);
        tile.insert(u"position"_s, 3);
        tile.insert(u"sound"_s, nullptr);
        QCOMPARE(Msg::run(u"17"_s, tile),
                 u"{\"type\":\"run\",\"requestId\":\"17\",\"tile\":{\"id\":\"t1\","
                 u"\"actionConfig\":{\"command\":\"echo \\\"hi\\\"\"},\"position\":3,\"sound\":null}}"_s);
        QCOMPARE(Msg::encode(Msg::pairResult(true, std::nullopt, u"Desk"_s, std::nullopt,
                                             Msg::ResumeGrant{u"dev_1"_s, u"abc"_s})),
                 u"{\"type\":\"pairResult\",\"ok\":true,\"mac\":{\"name\":\"Desk\"},\"deviceId\":\"dev_1\","
                 u"\"token\":\"abc\"}"_s);
        QCOMPARE(Msg::encode(Msg::resume(u"dev_1"_s, u"abc"_s)),
                 u"{\"type\":\"resume\",\"deviceId\":\"dev_1\",\"token\":\"abc\"}"_s);
        const auto resume =
            readPhoneMessage(u"{\"type\":\"resume\",\"deviceId\":\"dev_1\",\"token\":\"abc\"}"_s);
        QCOMPARE(std::get<ResumeRequest>(*resume).deviceId, u"dev_1"_s);
        QCOMPARE(std::get<ResumeRequest>(*resume).token, u"abc"_s);
        QCOMPARE(Msg::encode(Msg::remoteClick(1, 0.25, 1)),
                 u"{\"type\":\"remoteClick\",\"x\":0.25,\"y\":1,\"button\":1}"_s);
        QCOMPARE(Msg::encode(Msg::screenShareStarted(5000, 800, 600)),
                 u"{\"type\":\"screenShareStarted\",\"port\":5000,\"width\":800,\"height\":600}"_s);
        QCOMPARE(Msg::encode(Msg::deckSync({}, u"deck_1"_s)),
                 u"{\"type\":\"deckSync\",\"decks\":[],\"activeDeckId\":\"deck_1\"}"_s);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
