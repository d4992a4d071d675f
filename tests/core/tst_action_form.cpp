#include <QJsonDocument>
#include <QTest>

#include "core/action_config.h"
#include "core/action_form.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

using Kind = FormRow::Kind;

// Every configuration a form can take: each type with each value of a key that decides which rows
// follow (a command or a provider), and with nothing stored.
QList<std::pair<ActionType, QJsonObject>> everyFormShape() {
    QList<std::pair<ActionType, QJsonObject>> shapes;
    for (const ActionType type : allActionTypes()) {
        shapes.append({type, QJsonObject()});
        for (const ConfigKey& key : configKeys(type)) {
            for (const QString& value : key.choices) shapes.append({type, QJsonObject{{key.name, value}}});
        }
    }
    return shapes;
}

QStringList kindsOf(const QList<FormRow>& rows) {
    QStringList kinds;
    for (const FormRow& row : rows) kinds << formRowKindName(row.kind) + u':' + row.key;
    return kinds;
}

}  // namespace

class TestActionForm : public QObject {
    Q_OBJECT

private slots:
    // The forms write only keys the executor reads, in the forms the configuration table gives
    // them, and offer only values it knows: a label may change, a key may not drift.
    void formsWriteOnlyKnownKeysAndValues() {
        for (const FormEditor editor : {FormEditor::phone, FormEditor::computer}) {
            for (const auto& [type, config] : everyFormShape()) {
                const QString where = actionTypeName(type) + u' ' + QString::fromUtf8(QJsonDocument(config).toJson());
                for (const FormRow& row : actionForm(type, config, editor)) {
                    if (row.kind == Kind::obsHelp || row.kind == Kind::hotkeyRecorder) continue;
                    if (row.kind == Kind::modifiers) {
                        QCOMPARE(row.choices.size(), 4);
                        for (const FormChoice& box : row.choices) {
                            const ConfigKey* key = findConfigKey(type, box.value);
                            QVERIFY2(key && key->form == ConfigKey::Form::boolean, qPrintable(where + box.value));
                        }
                        continue;
                    }
                    const ConfigKey* key = findConfigKey(type, row.key);
                    QVERIFY2(key, qPrintable(where + row.key));
                    QCOMPARE(row.number, key->form == ConfigKey::Form::integer);
                    if (row.kind != Kind::choice) continue;
                    QVERIFY2(!row.choices.isEmpty(), qPrintable(where + row.key));
                    QCOMPARE(row.defaultValue, configText(QJsonObject(), type, row.key));
                    for (const FormChoice& choice : row.choices)
                        QVERIFY2(key->choices.contains(choice.value), qPrintable(where + choice.value));
                }
            }
        }
    }

    // One description for both editors: they differ only where the computer can do more.
    void bothEditorsShowTheSameFormsElsewhere() {
        for (const auto& [type, config] : everyFormShape()) {
            const QList<FormRow> phone = actionForm(type, config, FormEditor::phone);
            QList<FormRow> computer = actionForm(type, config, FormEditor::computer);
            switch (type) {
                case ActionType::webhook:
                    QVERIFY(phone.isEmpty());
                    QCOMPARE(kindsOf(computer),
                             (QStringList{u"choice:method"_s, u"field:url"_s, u"field:headers"_s, u"field:body"_s}));
                    break;
                case ActionType::hotkey:
                    QCOMPARE(kindsOf(phone), (QStringList{u"field:hotkeyKey"_s, u"modifiers:"_s}));
                    QCOMPARE(kindsOf(computer),
                             (QStringList{u"hotkeyRecorder:"_s, u"field:hotkeyKey"_s, u"modifiers:"_s}));
                    break;
                case ActionType::openFolder:
                    QCOMPARE(phone.size(), 1);
                    QVERIFY(!phone.first().browseFolder);
                    QVERIFY(computer.first().browseFolder);
                    computer.first().browseFolder = false;
                    QCOMPARE(computer, phone);
                    break;
                default:
                    QCOMPARE(computer, phone);
            }
        }
    }

    void rowsFollowTheChosenCommand_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("obs, nothing stored")
            << u"obs"_s << QJsonObject() << QStringList{u"choice:obsCommand"_s, u"obsHelp:"_s};
        QTest::newRow("obs scene switch")
            << u"obs"_s << QJsonObject{{u"obsCommand"_s, u"switchScene"_s}}
            << QStringList{u"choice:obsCommand"_s, u"field:obsScene"_s, u"obsHelp:"_s};
        QTest::newRow("obs mute")
            << u"obs"_s << QJsonObject{{u"obsCommand"_s, u"toggleMuteAudio"_s}}
            << QStringList{u"choice:obsCommand"_s, u"field:obsSource"_s, u"obsHelp:"_s};
        QTest::newRow("spotify URI")
            << u"spotify"_s << QJsonObject{{u"spotifyCommand"_s, u"playUri"_s}}
            << QStringList{u"choice:spotifyCommand"_s, u"field:spotifyUri"_s};
        QTest::newRow("home assistant by default")
            << u"smartHome"_s << QJsonObject()
            << QStringList{u"choice:smartHomeProvider"_s, u"field:smartHomeUrl"_s, u"field:smartHomeToken"_s,
                           u"field:smartHomeEntity"_s, u"choice:smartHomeCommand"_s};
        QTest::newRow("IFTTT")
            << u"smartHome"_s << QJsonObject{{u"smartHomeProvider"_s, u"ifttt"_s}}
            << QStringList{u"choice:smartHomeProvider"_s, u"field:smartHomeUrl"_s};
        QTest::newRow("generic API")
            << u"smartHome"_s << QJsonObject{{u"smartHomeProvider"_s, u"webhook"_s}}
            << QStringList{u"choice:smartHomeProvider"_s, u"field:smartHomeUrl"_s, u"field:smartHomeToken"_s};
        QTest::newRow("no settings") << u"volumeUp"_s << QJsonObject() << QStringList{};
    }
    void rowsFollowTheChosenCommand() {
        QFETCH(QString, type);
        QFETCH(QJsonObject, config);
        QFETCH(QStringList, rows);
        QCOMPARE(kindsOf(actionForm(actionTypeFromString(type), config, FormEditor::computer)), rows);
    }
};

CORVANTA_TEST_MAIN(TestActionForm)
#include "tst_action_form.moc"
