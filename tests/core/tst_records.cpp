#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <limits>

#include "core/action_result.h"
#include "core/deck.h"
#include "core/device.h"
#include "core/ids.h"
#include "core/json_text.h"
#include "core/record_error.h"
#include "core/settings.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

QJsonObject parse(const char* text) { return QJsonDocument::fromJson(text).object(); }

QJsonObject roundTrip(const QCborMap& map) { return QJsonDocument::fromJson(toJsonText(map)).object(); }

// The keys of a compact JSON object's top level, in written order.
QStringList topLevelKeys(const QByteArray& text) {
    QStringList keys;
    int depth = 0;
    bool inString = false;
    bool expectKey = false;
    QByteArray current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') { current += text[++i]; continue; }
            if (c == '"') {
                inString = false;
                if (depth == 1 && expectKey) keys << QString::fromUtf8(current);
                expectKey = false;
                continue;
            }
            current += c;
            continue;
        }
        if (c == '"') { inString = true; current.clear(); continue; }
        if (c == '{' || c == '[') { ++depth; expectKey = (c == '{' && depth == 1); continue; }
        if (c == '}' || c == ']') { --depth; continue; }
        if (c == ',' && depth == 1) expectKey = true;
    }
    return keys;
}

const char* kTile = R"({"id":"tile_1","label":"Play","icon":"play","color":"ink","actionType":"media",
    "actionConfig":{"mediaCommand":"next"},"requiresConfirmation":true,"position":3,"sound":"beep.wav"})";

}  // namespace

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void uidHasPrefixAndEightHexDigits() {
        const QString id = uid(u"deck"_s);
        QVERIFY2(QRegularExpression(u"^deck_[0-9a-f]{8}$"_s).match(id).hasMatch(), qPrintable(id));
        QVERIFY(uid(u"deck"_s) != id);
    }

    void actionTypeNamesRoundTrip() {
        QCOMPARE(allActionTypes().size(), size_t(34));
        for (ActionType type : allActionTypes()) QCOMPARE(actionTypeFromString(actionTypeName(type)), type);
        QCOMPARE(actionTypeName(ActionType::toggleRecording), u"toggleRecording"_s);
        QCOMPARE(static_cast<int>(ActionType::openFolder), 32);
        QCOMPARE(actionTypeFromString(u"OpenUrl"), ActionType::openApp);
        QCOMPARE(actionTypeFromString(u"nonsense"), ActionType::openApp);
    }

    void permissionNames() {
        QCOMPARE(permFromString(u"allowed"), PermStatus::allowed);
        QCOMPARE(permFromString(u"denied"), PermStatus::denied);
        QCOMPARE(permFromString(u"Allowed"), PermStatus::ask);
        QCOMPARE(permStatusName(PermStatus::denied), u"denied"_s);
    }

    void tileRoundTripKeepsEveryFieldInOrder() {
        const Tile tile = Tile::fromJson(parse(kTile));
        QCOMPARE(tile.actionType, ActionType::media);
        QCOMPARE(tile.position, 3);
        QCOMPARE(tile.sound, std::optional<QString>(u"beep.wav"_s));
        const QByteArray text = toJsonText(tile.toJson());
        QCOMPARE(topLevelKeys(text), (QStringList{u"id"_s, u"label"_s, u"icon"_s, u"color"_s, u"actionType"_s,
                                                  u"actionConfig"_s, u"requiresConfirmation"_s, u"position"_s,
                                                  u"sound"_s}));
        QCOMPARE(Tile::fromJson(roundTrip(tile.toJson())), tile);
    }

    void tileDefaultsAndUnknownActionType() {
        const Tile tile = Tile::fromJson(parse(R"({"id":"t","label":"L","icon":"i","color":"c","actionType":"teleport"})"));
        QCOMPARE(tile.actionType, ActionType::openApp);
        QVERIFY(tile.actionConfig.isEmpty());
        QCOMPARE(tile.requiresConfirmation, false);
        QCOMPARE(tile.position, 0);
        QVERIFY(!tile.sound);
        const QJsonObject written = roundTrip(tile.toJson());
        QCOMPARE(written.value("actionType"_L1).toString(), u"openApp"_s);
        QVERIFY(written.contains("sound"_L1));
        QVERIFY(written.value("sound"_L1).isNull());
    }

    void tileReadErrors_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("label missing") << QByteArray(R"({"id":"t","icon":"i","color":"c","actionType":"shell"})");
        QTest::newRow("label null") << QByteArray(R"({"id":"t","label":null,"icon":"i","color":"c","actionType":"shell"})");
        QTest::newRow("actionType a number") << QByteArray(R"({"id":"t","label":"l","icon":"i","color":"c","actionType":3})");
        QTest::newRow("config a list") << QByteArray(R"({"id":"t","label":"l","icon":"i","color":"c","actionType":"shell","actionConfig":[]})");
        QTest::newRow("position with fraction") << QByteArray(R"({"id":"t","label":"l","icon":"i","color":"c","actionType":"shell","position":1.5})");
        QTest::newRow("position a text") << QByteArray(R"({"id":"t","label":"l","icon":"i","color":"c","actionType":"shell","position":"1"})");
        QTest::newRow("confirmation a text") << QByteArray(R"({"id":"t","label":"l","icon":"i","color":"c","actionType":"shell","requiresConfirmation":"yes"})");
    }
    void tileReadErrors() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(RecordError, Tile::fromJson(QJsonDocument::fromJson(json).object()));
    }

    void copyWithKeepsIdAndSeparatesConfig() {
        const Tile source = Tile::fromJson(parse(kTile));
        Tile copy = source.copyWith();
        QCOMPARE(copy, source);
        copy.actionConfig.insert(u"mediaCommand"_s, u"previous"_s);
        QCOMPARE(source.actionConfig.value("mediaCommand"_L1).toString(), u"next"_s);

        const Tile relabelled = source.copyWith({.label = u"Skip"_s, .position = 7, .sound = std::nullopt});
        QCOMPARE(relabelled.id, source.id);
        QCOMPARE(relabelled.label, u"Skip"_s);
        QCOMPARE(relabelled.position, 7);
        QCOMPARE(relabelled.sound, source.sound);  // "none" counts as not given
    }

    void deckSkipsCorruptTilesInOrder() {
        const QByteArray json = R"({"id":"deck_1","name":"D","icon":"code","tiles":[
            {"id":"a","label":"A","icon":"i","color":"c","actionType":"shell"},
            42,
            {"id":"c","icon":"i","color":"c","actionType":"shell"},
            {"id":"d","label":"D","icon":"i","color":"c","actionType":"shell"}]})";
        QTest::ignoreMessage(QtWarningMsg, "Skipping corrupt tile: a tile must be an object, found a number");
        QTest::ignoreMessage(QtWarningMsg, "Skipping corrupt tile: missing required key \"label\"");
        const Deck deck = Deck::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(deck.tiles.size(), 2);
        QCOMPARE(deck.tiles[0].id, u"a"_s);
        QCOMPARE(deck.tiles[1].id, u"d"_s);
    }

    void deckDefaultsAndTargetApp() {
        const Deck deck = Deck::fromJson(parse(R"({"id":"deck_1","name":"D","icon":"code"})"));
        QCOMPARE(deck.gridSize, 2);
        QCOMPARE(deck.theme, u"default"_s);
        QVERIFY(deck.tiles.isEmpty());
        const QByteArray text = toJsonText(deck.toJson());
        QCOMPARE(topLevelKeys(text), (QStringList{u"id"_s, u"name"_s, u"icon"_s, u"tiles"_s, u"createdAt"_s,
                                                  u"updatedAt"_s, u"gridSize"_s, u"theme"_s}));

        Deck targeted = deck;
        targeted.targetApp = u"Code.exe"_s;
        QCOMPARE(topLevelKeys(toJsonText(targeted.toJson())).at(7), u"targetApp"_s);
        QCOMPARE(Deck::fromJson(roundTrip(targeted.toJson())), targeted);
    }

    void deckReadErrors_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("id missing") << QByteArray(R"({"name":"D","icon":"code"})");
        QTest::newRow("tiles an object") << QByteArray(R"({"id":"d","name":"D","icon":"code","tiles":{}})");
        QTest::newRow("gridSize a text") << QByteArray(R"({"id":"d","name":"D","icon":"code","gridSize":"3"})");
        QTest::newRow("targetApp a number") << QByteArray(R"({"id":"d","name":"D","icon":"code","targetApp":1})");
    }
    void deckReadErrors() {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(RecordError, Deck::fromJson(QJsonDocument::fromJson(json).object()));
    }

    void settingsDefaultsAndTypeErrors() {
        const Settings defaults = Settings::fromJson({});
        QCOMPARE(defaults, Settings());
        QCOMPARE(defaults.phoneName, u"My Phone"_s);
        QCOMPARE(defaults.macName, u"My Mac"_s);
        QVERIFY(defaults.soundFeedback && defaults.hapticFeedback && defaults.launchAtLogin && defaults.confirmShell);
        QVERIFY(!defaults.hasSeenOnboarding);
        QVERIFY_THROWS_EXCEPTION(RecordError, Settings::fromJson(parse(R"({"soundFeedback":"true"})")));
        QCOMPARE(topLevelKeys(toJsonText(defaults.toJson())),
                 (QStringList{u"phoneName"_s, u"macName"_s, u"soundFeedback"_s, u"hapticFeedback"_s,
                              u"launchAtLogin"_s, u"confirmShell"_s, u"hasSeenOnboarding"_s,
                              u"lastSeenVersion"_s, u"giphyApiKey"_s, u"giphyBaseUrl"_s,
                              u"allowUnencryptedPhones"_s}));
    }

    void deviceDefaultsAndNulls() {
        const Device device = Device::fromJson(parse(R"({"id":"dev_1","name":"Pixel"})"));
        QCOMPARE(device.platform, u"phone"_s);
        QCOMPARE(device.trusted, true);
        const QByteArray text = toJsonText(device.toJson());
        QCOMPARE(text, QByteArray(R"({"id":"dev_1","name":"Pixel","platform":"phone","trusted":true,"pairedAt":0,)"
                                  R"("lastSeenAt":0,"model":null,"os":null,"macAddress":null})"));
        QVERIFY_THROWS_EXCEPTION(RecordError, Device::fromJson(parse(R"({"name":"Pixel"})")));
    }

    void actionResultRequiredKeys() {
        const ActionResult result = ActionResult::fromJson(parse(R"({"id":"res_1","status":"success"})"));
        QCOMPARE(result.message, QString());
        QCOMPARE(ActionResult::fromJson(roundTrip(result.toJson())), result);
        QVERIFY_THROWS_EXCEPTION(RecordError, ActionResult::fromJson(parse(R"({"id":"res_1"})")));
        QCOMPARE(topLevelKeys(toJsonText(result.toJson())),
                 (QStringList{u"id"_s, u"tileId"_s, u"tileLabel"_s, u"deviceName"_s, u"actionType"_s,
                              u"status"_s, u"message"_s, u"startedAt"_s, u"completedAt"_s}));
    }

    void jsonTextEscapesAndMatchesQtCompactForm() {
        QCborMap map;
        map.insert(u"text"_s, u"quote \" backslash \\ newline \n tab \t bell \x07 ’ 😀"_s);
        map.insert(u"number"_s, 1.5);
        map.insert(u"big"_s, qint64(9007199254740993));
        map.insert(u"list"_s, QCborArray{true, false, nullptr});
        const QByteArray text = toJsonText(map);
        const QJsonDocument parsed = QJsonDocument::fromJson(text);
        QVERIFY(parsed.isObject());
        QCOMPARE(parsed.object().value("text"_L1).toString(), map.value(u"text"_s).toString());
        QCOMPARE(parsed.object().value("big"_L1).toInteger(), qint64(9007199254740993));
        QVERIFY(text.contains("\\u0007"));
    }

    // Text read from "\udc00"-style escapes can hold surrogates without their partner. They must be
    // written so that they read back unchanged, or every save alters such a label or name.
    void jsonTextKeepsLoneSurrogates_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("lone low") << u"AA:BB:\xDC00" u"EE"_s;
        QTest::newRow("lone high at the end") << u"x\xD800"_s;
        QTest::newRow("pair in the wrong order") << u"\xDE00\xD83D"_s;
        QTest::newRow("high before a non-surrogate") << u"\xD83D" u"a\"\n"_s;
        QTest::newRow("valid pair") << u"\xD83D\xDE00"_s;
    }
    void jsonTextKeepsLoneSurrogates() {
        QFETCH(QString, text);
        QCborMap map;
        map.insert(u"t"_s, text);
        const QByteArray written = toJsonText(map);
        QCOMPARE(QJsonDocument::fromJson(written).object().value("t"_L1).toString(), text);
        QJsonObject object;
        object.insert("t"_L1, text);
        QCOMPARE(written, QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    // The writer works through a fixed block of memory: texts far longer than one block, with
    // escapes and characters of every UTF-8 length falling across its edges, come out whole.
    void jsonTextOfLongTextsMatchesQtCompactForm_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("three-byte characters") << QString(5000, QChar(0x20AC));
        QTest::newRow("escaped controls") << QString(3000, QChar(0x01));
        QTest::newRow("mixed, odd length") << (u"a\u00e9\n\U0001F600\\\""_s.repeated(777) + QChar(0xD800));
        QTest::newRow("lone surrogates") << (QString(1021, u'x') + QChar(0xDC00) + QString(500, QChar(0xDC00)));
        QTest::newRow("pairs across the edge") << (QString(1023, u'y') + u"\U0001F600"_s.repeated(600));
    }
    void jsonTextOfLongTextsMatchesQtCompactForm() {
        QFETCH(QString, text);
        QCborMap map;
        map.insert(u"t"_s, text);
        map.insert(u"n"_s, QCborArray{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), -1, 0});
        QJsonObject object;
        object.insert("t"_L1, text);
        const QByteArray written = toJsonText(map);
        QVERIFY(written.endsWith(R"(,"n":[-9223372036854775808,9223372036854775807,-1,0]})"));
        QCOMPARE(written.chopped(written.size() - written.lastIndexOf(",\"n\":")) + '}',
                 QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
