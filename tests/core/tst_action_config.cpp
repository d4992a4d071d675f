#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "core/action_catalog.h"
#include "core/action_config.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

// The value stored under "v" in a small JSON text, so cases can hold any JSON value (or none).
QJsonObject withValue(const char* json) {
    return QJsonDocument::fromJson(QByteArray(R"({"v":)") + json + "}").object();
}

bool formMatches(ConfigKey::Form form, const QJsonValue& value) {
    switch (form) {
        case ConfigKey::Form::text:
            return value.isString();
        case ConfigKey::Form::integer:
            return value.isDouble() && value.toDouble() == value.toInteger();
        case ConfigKey::Form::boolean:
            return value.isBool();
        case ConfigKey::Form::list:
            return value.isArray();
        case ConfigKey::Form::object:
            return value.isObject();
    }
    return false;
}

}  // namespace

class TestActionConfig : public QObject {
    Q_OBJECT

private slots:
    void permissionCategoriesInFixedOrder() {
        QCOMPARE(permissionCategories(),
                 (QStringList{u"openApp"_s, u"openUrl"_s, u"shortcut"_s, u"shell"_s, u"snippet"_s, u"media"_s,
                              u"microphone"_s, u"camera"_s, u"meeting"_s, u"system"_s, u"localService"_s}));
    }

    void categoryOfEveryType_data() {
        QTest::addColumn<QString>("category");  // empty: never guarded
        const QStringList categories = {
            u"openApp"_s, u"openUrl"_s, u"shortcut"_s,
            u"shell"_s,   u"snippet"_s, u"media"_s,
            u"media"_s,   u"media"_s,   u"microphone"_s,
            u"media"_s,   u"camera"_s,  {},
            {},           {},           {},
            {},           {},           {},
            u"meeting"_s, {},           {},
            {},           {},           {},
            {},           {},           u"system"_s,
            {},           {},           {},
            {},           {},           {},
            {},
        };
        QCOMPARE(categories.size(), kActionTypeCount);
        for (ActionType type : allActionTypes()) {
            QTest::newRow(qPrintable(actionTypeName(type))) << categories[static_cast<int>(type)];
        }
    }

    void categoryOfEveryType() {
        QFETCH(QString, category);
        const ActionType type = actionTypeFromString(QString::fromLatin1(QTest::currentDataTag()));
        const std::optional<QString> actual = permissionCategory(type);
        if (category.isEmpty()) {
            QVERIFY(!actual.has_value());
        } else {
            QCOMPARE(actual.value_or(u"<none>"_s), category);
            QVERIFY(permissionCategories().contains(category));
        }
    }

    void textForm_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QByteArray(R"("a b")") << u"a b"_s;
        QTest::newRow("empty text") << QByteArray(R"("")") << QString();
        QTest::newRow("integer") << QByteArray("42") << u"42"_s;
        QTest::newRow("negative integer") << QByteArray("-7") << u"-7"_s;
        QTest::newRow("whole double") << QByteArray("3.0") << u"3"_s;
        QTest::newRow("beyond 2^53") << QByteArray("9007199254740993") << u"9007199254740993"_s;
        QTest::newRow("fraction") << QByteArray("2.5") << u"2.5"_s;
        QTest::newRow("tiny fraction") << QByteArray("1e-7") << u"0.0000001"_s;
        QTest::newRow("true") << QByteArray("true") << u"true"_s;
        QTest::newRow("false") << QByteArray("false") << u"false"_s;
        QTest::newRow("null") << QByteArray("null") << QString();
        QTest::newRow("list") << QByteArray(R"([1, "a", true])") << uR"([1,"a",true])"_s;
        QTest::newRow("object") << QByteArray(R"({ "k" : { "n" : 1 } })") << uR"({"k":{"n":1}})"_s;
    }

    void textForm() {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const QJsonObject holder = withValue(json.constData());
        QVERIFY2(holder.contains("v"_L1), json.constData());
        QCOMPARE(corvanta::textForm(holder.value("v"_L1)), expected);
    }

    void configText_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("expected");
        QTest::newRow("media default")
            << u"media"_s << u"mediaCommand"_s << QByteArray("{}") << u"playpause"_s;
        QTest::newRow("media null") << u"media"_s << u"mediaCommand"_s
                                    << QByteArray(R"({"mediaCommand":null})") << u"playpause"_s;
        QTest::newRow("media stored")
            << u"media"_s << u"mediaCommand"_s << QByteArray(R"({"mediaCommand":"next"})") << u"next"_s;
        // Only missing or null takes the default; an empty text is a value of its own.
        QTest::newRow("media empty text")
            << u"media"_s << u"mediaCommand"_s << QByteArray(R"({"mediaCommand":""})") << QString();
        QTest::newRow("system command")
            << u"systemAction"_s << u"systemCommand"_s << QByteArray("{}") << u"sleep"_s;
        QTest::newRow("obs command") << u"obs"_s << u"obsCommand"_s << QByteArray("{}") << u"toggleRecord"_s;
        QTest::newRow("obs scene") << u"obs"_s << u"obsScene"_s << QByteArray("{}") << QString();
        QTest::newRow("webhook method") << u"webhook"_s << u"method"_s << QByteArray("{}") << u"POST"_s;
        QTest::newRow("webhook headers") << u"webhook"_s << u"headers"_s << QByteArray("{}") << u"{}"_s;
        QTest::newRow("webhook body") << u"webhook"_s << u"body"_s << QByteArray("{}") << QString();
        QTest::newRow("spotify command")
            << u"spotify"_s << u"spotifyCommand"_s << QByteArray("{}") << u"playpause"_s;
        QTest::newRow("zoom command") << u"zoom"_s << u"zoomCommand"_s << QByteArray("{}") << u"muteMic"_s;
        QTest::newRow("discord command")
            << u"discord"_s << u"discordCommand"_s << QByteArray("{}") << u"muteMic"_s;
        QTest::newRow("smart home provider")
            << u"smartHome"_s << u"smartHomeProvider"_s << QByteArray("{}") << u"homeAssistant"_s;
        QTest::newRow("smart home command")
            << u"smartHome"_s << u"smartHomeCommand"_s << QByteArray("{}") << u"toggle"_s;
        QTest::newRow("switch page target")
            << u"switchPage"_s << u"targetDeckId"_s << QByteArray("{}") << QString();
        QTest::newRow("app name") << u"openApp"_s << u"appName"_s << QByteArray("{}") << QString();
        // Defaults belong to the type: another type's key has none.
        QTest::newRow("other type's key")
            << u"openApp"_s << u"mediaCommand"_s << QByteArray("{}") << QString();
        QTest::newRow("number stored for text")
            << u"openUrl"_s << u"url"_s << QByteArray(R"({"url":5})") << u"5"_s;
        QTest::newRow("headers stored as object")
            << u"webhook"_s << u"headers"_s << QByteArray(R"({"headers":{"X-Key":"1"}})")
            << uR"({"X-Key":"1"})"_s;
        QTest::newRow("boolean stored for text")
            << u"hotkey"_s << u"hotkeyKey"_s << QByteArray(R"({"hotkeyKey":false})") << u"false"_s;
    }

    void configText() {
        QFETCH(QString, type);
        QFETCH(QString, key);
        QFETCH(QByteArray, config);
        QFETCH(QString, expected);
        const QJsonObject object = QJsonDocument::fromJson(config).object();
        QCOMPARE(corvanta::configText(object, actionTypeFromString(type), key), expected);
    }

    void configFlag_data() {
        QTest::addColumn<QByteArray>("json");  // empty: key missing
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("text true") << QByteArray(R"("true")") << false;
        QTest::newRow("number 1") << QByteArray("1") << false;
    }

    void configFlag() {
        QFETCH(QByteArray, json);
        QFETCH(bool, expected);
        QJsonObject config;
        if (!json.isEmpty()) config.insert(u"hotkeyCtrl"_s, withValue(json.constData()).value("v"_L1));
        QCOMPARE(corvanta::configFlag(config, u"hotkeyCtrl"), expected);
    }

    void delayMilliseconds_data() {
        QTest::addColumn<QByteArray>("json");  // empty: key missing
        QTest::addColumn<qint64>("expected");
        QTest::newRow("missing") << QByteArray() << qint64(1000);
        QTest::newRow("null") << QByteArray("null") << qint64(1000);
        QTest::newRow("zero") << QByteArray("0") << qint64(0);
        QTest::newRow("integer") << QByteArray("250") << qint64(250);
        QTest::newRow("negative") << QByteArray("-5") << qint64(-5);
        QTest::newRow("whole double") << QByteArray("3.0") << qint64(3);
        QTest::newRow("text digits") << QByteArray(R"("250")") << qint64(250);
        QTest::newRow("fraction") << QByteArray("2.5") << qint64(1000);
        QTest::newRow("text fraction") << QByteArray(R"("2.5")") << qint64(1000);
        QTest::newRow("text with letters") << QByteArray(R"("12a")") << qint64(1000);
        QTest::newRow("empty text") << QByteArray(R"("")") << qint64(1000);
        QTest::newRow("boolean") << QByteArray("true") << qint64(1000);
        QTest::newRow("beyond 64 bits") << QByteArray("1e20") << qint64(1000);
    }

    void delayMilliseconds() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        QJsonObject config;
        if (!json.isEmpty()) config.insert(u"ms"_s, withValue(json.constData()).value("v"_L1));
        QCOMPARE(configWholeNumber(config, ActionType::delay, u"ms"), expected);
    }

    void wholeNumberWithoutDefaultIsZero() {
        QCOMPARE(configWholeNumber({}, ActionType::timer, u"minutes"), qint64(0));
        QCOMPARE(configWholeNumber({{u"minutes"_s, 7}}, ActionType::timer, u"minutes"), qint64(7));
    }

    void macroActionsList() {
        QCOMPARE(configList({}, ActionType::macro, u"actions"), QJsonArray());
        QCOMPARE(configList({{u"actions"_s, u"[1]"_s}}, ActionType::macro, u"actions"), QJsonArray());
        const QJsonObject config = QJsonDocument::fromJson(R"({"actions":[{"type":"delay"},3]})").object();
        QCOMPARE(configList(config, ActionType::macro, u"actions"), config.value("actions"_L1).toArray());
    }

    void catalogPresetsUseTableKeysInTheirForms() {
        for (const ActionDef& def : catalogActions()) {
            for (auto it = def.config.begin(); it != def.config.end(); ++it) {
                const QString where = def.label + u" / "_s + it.key();
                const ConfigKey* key = findConfigKey(def.type, it.key());
                QVERIFY2(key, qPrintable(where + u": not read by its type"_s));
                QVERIFY2(formMatches(key->form, it.value()), qPrintable(where + u": wrong value form"_s));
                if (!key->choices.isEmpty()) {
                    QVERIFY2(key->choices.contains(it.value().toString()), qPrintable(where));
                }
            }
        }
    }

    void defaultsHaveTheKeysForm() {
        for (ActionType type : allActionTypes()) {
            QVERIFY(findConfigKey(type, kCustomImageKey));
            for (const ConfigKey& key : configKeys(type)) {
                const QString where = actionTypeName(type) + u" / "_s + key.name;
                QVERIFY2(key.defaultValue.isNull() || formMatches(key.form, key.defaultValue),
                         qPrintable(where));
            }
        }
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestActionConfig)
#include "tst_action_config.moc"
