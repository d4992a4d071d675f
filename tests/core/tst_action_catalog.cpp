#include <algorithm>

#include <QJsonDocument>
#include <QTest>

#include "core/action_catalog.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

// moc mistakes "//" inside a raw string for a comment, so configs holding URLs are built directly.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

}  // namespace

class TestActionCatalog : public QObject {
    Q_OBJECT

private slots:
    void hasFortyThreeEntries() { QCOMPARE(catalogActions().size(), 43); }

    void entriesByPosition_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("sensitive");
        QTest::addColumn<QJsonObject>("config");

        QTest::newRow("first") << 0 << u"brightnessDown"_s << u"Dim"_s << u"Screen brightness -"_s
                               << u"brightnessDown"_s << u"ink"_s << false << QJsonObject();
        QTest::newRow("media previous")
            << 5 << u"media"_s << u"Previous"_s << u"Previous track"_s << u"skipPrevious"_s << u"ink"_s
            << false << parse(R"({"mediaCommand":"previous"})");
        QTest::newRow("shell") << 15 << u"shell"_s << u"Shell command"_s << u"Run a terminal command"_s
                               << u"terminal"_s << u"ink"_s << true << parse(R"({"command":"echo hello"})");
        QTest::newRow("delay") << 17 << u"delay"_s << u"Delay"_s << u"Pause execution for a duration"_s
                               << u"timer"_s << u"amber"_s << false << parse(R"({"ms":1000})");
        QTest::newRow("macro") << 18 << u"macro"_s << u"Macro"_s << u"Run multiple actions in sequence"_s
                               << u"layers"_s << u"violet"_s << false << parse(R"({"actions":[]})");
        QTest::newRow("webhook") << 23 << u"webhook"_s << u"Webhook"_s << u"Trigger a REST API"_s
                                 << u"globe"_s << u"blue"_s << false
                                 << QJsonObject{{u"method"_s, u"POST"_s},
                                                {u"url"_s, u"https://"_s},
                                                {u"headers"_s, u"{}"_s},
                                                {u"body"_s, u"{}"_s}};
        QTest::newRow("hotkey") << 27 << u"hotkey"_s << u"Hotkey"_s << u"Trigger a keyboard shortcut"_s
                                << u"keyboard"_s << u"violet"_s << false
                                << parse(R"({"hotkeyKey":"c","hotkeyCmd":true,"hotkeyShift":false,
                                             "hotkeyOpt":false,"hotkeyCtrl":false})");
        QTest::newRow("system action")
            << 28 << u"systemAction"_s << u"System Action"_s << u"Sleep, lock, toggle dark mode..."_s
            << u"settings"_s << u"ink"_s << false << parse(R"({"systemCommand":"sleep"})");
        QTest::newRow("obs switch scene")
            << 33 << u"obs"_s << u"Switch Scene"_s << u"Change program scene"_s << u"switchScene"_s
            << u"coral"_s << false << parse(R"({"obsCommand":"switchScene","obsScene":"","obsSource":""})");
        QTest::newRow("smart home") << 40 << u"smartHome"_s << u"Smart Home"_s
                                    << u"Trigger Home Assistant/IFTTT"_s << u"home"_s << u"amber"_s << false
                                    << QJsonObject{{u"smartHomeProvider"_s, u"homeAssistant"_s},
                                                   {u"smartHomeUrl"_s, u"http://localhost:8123/api"_s},
                                                   {u"smartHomeToken"_s, u""_s},
                                                   {u"smartHomeEntity"_s, u""_s},
                                                   {u"smartHomeCommand"_s, u"toggle"_s}};
        QTest::newRow("last") << 42 << u"toggleRecording"_s << u"Record"_s
                              << u"Start or stop screen recording"_s << u"video"_s << u"coral"_s << false
                              << QJsonObject();
    }

    void entriesByPosition() {
        QFETCH(int, index);
        QFETCH(QString, type);
        QFETCH(QString, label);
        QFETCH(QString, description);
        QFETCH(QString, icon);
        QFETCH(QString, color);
        QFETCH(bool, sensitive);
        QFETCH(QJsonObject, config);

        const ActionDef& def = catalogActions().at(index);
        QCOMPARE(actionTypeName(def.type), type);
        QCOMPARE(def.label, label);
        QCOMPARE(def.description, description);
        QCOMPARE(def.icon, icon);
        QCOMPARE(def.color, color);
        QCOMPARE(def.sensitive, sensitive);
        QCOMPARE(def.config, config);
    }

    void obsEntriesInOrder() {
        QStringList commands;
        for (const ActionDef& def : catalogActions()) {
            if (def.type == ActionType::obs) commands << def.config.value("obsCommand"_L1).toString();
        }
        const QStringList expected = {u"toggleRecord"_s,      u"toggleRecordPause"_s, u"toggleStream"_s,
                                      u"toggleVirtualCam"_s,  u"switchScene"_s,       u"toggleMuteAudio"_s,
                                      u"startReplayBuffer"_s, u"saveReplayBuffer"_s};
        QCOMPARE(commands, expected);
    }

    void onlyShellCommandIsSensitive() {
        QStringList sensitive;
        for (const ActionDef& def : catalogActions()) {
            if (def.sensitive) sensitive << def.label;
        }
        QCOMPARE(sensitive, QStringList{u"Shell command"_s});
    }

    void everyTypeHasItsFirstEntry() {
        for (ActionType type : allActionTypes()) {
            const ActionDef& def = actionDef(type);
            QCOMPARE(actionTypeName(def.type), actionTypeName(type));
            const auto first = std::find_if(catalogActions().begin(), catalogActions().end(),
                                            [type](const ActionDef& d) { return d.type == type; });
            QCOMPARE(&def, &*first);
        }
        QCOMPARE(actionDef(ActionType::media).label, u"Previous"_s);
        QCOMPARE(actionDef(ActionType::obs).label, u"Toggle Recording"_s);
    }

    void installedAppEntry_fields() {
        const ActionDef def = installedAppEntry(u"Visual Studio Code"_s,
                                                u"C:\\Start\\Visual Studio Code.lnk"_s, true, 1700000000123);
        QCOMPARE(def.type, ActionType::openApp);
        QCOMPARE(def.label, u"Visual Studio Code"_s);
        QCOMPARE(def.description, u"Launch Visual Studio Code"_s);
        QCOMPARE(def.icon, u"appWindow"_s);
        QCOMPARE(def.color, u"blue"_s);
        QVERIFY(!def.sensitive);
        QCOMPARE(def.config.keys(), (QStringList{u"appName"_s, u"appPath"_s, u"isSystem"_s, u"modified"_s}));
        QCOMPARE(def.config.value("appName"_L1).toString(), u"Visual Studio Code"_s);
        QCOMPARE(def.config.value("appPath"_L1).toString(), u"C:\\Start\\Visual Studio Code.lnk"_s);
        QCOMPARE(def.config.value("isSystem"_L1), QJsonValue(true));
        // Milliseconds beyond 2^31 must survive as an exact integer.
        QCOMPARE(def.config.value("modified"_L1).toInteger(), 1700000000123);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestActionCatalog)
#include "tst_action_catalog.moc"
