#include <QTest>

#include "core/action_catalog.h"
#include "core/draft_tile.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

const ActionDef& entryLabelled(const QString& label) {
    const QList<ActionDef>& entries = catalogActions();
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const ActionDef& e) { return e.label == label; });
    if (it == entries.end()) qFatal("no such catalog entry");
    return *it;
}

}  // namespace

class TestDraftTile : public QObject {
    Q_OBJECT

private slots:
    void blankDraftIsANewOpenAppTile() {
        const Tile tile = blankDraft();
        QVERIFY(tile.id.startsWith(u"tile_"_s));
        QCOMPARE(tile.id.size(), 13);
        QCOMPARE(tile.label, u"New action"_s);
        QCOMPARE(tile.icon, u"zap"_s);
        QCOMPARE(tile.color, u"teal"_s);
        QCOMPARE(tile.actionType, ActionType::openApp);
        QCOMPARE(tile.actionConfig, (QJsonObject{{u"appName"_s, u"Safari"_s}}));
        QCOMPARE(tile.requiresConfirmation, false);
        QCOMPARE(tile.position, 0);
        QCOMPARE(tile.sound, std::nullopt);
        QVERIFY(blankDraft().id != tile.id);
    }

    // A fresh draft takes the entry's looks; an edited one keeps its label and colour, and takes the
    // entry's icon only over the placeholder. The configuration is always replaced whole.
    void applyDefaults_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("expectedLabel");
        QTest::addColumn<QString>("expectedIcon");
        QTest::addColumn<QString>("expectedColor");

        QTest::newRow("fresh takes everything")
            << u"New action"_s << u"star"_s << u"Next"_s << u"Next"_s << u"skipNext"_s << u"ink"_s;
        QTest::newRow("edited keeps label and colour")
            << u"Music"_s << u"star"_s << u"Next"_s << u"Music"_s << u"star"_s << u"coral"_s;
        QTest::newRow("edited placeholder icon is replaced")
            << u"Music"_s << u"zap"_s << u"Open URL"_s << u"Music"_s << u"globe"_s << u"coral"_s;
    }
    void applyDefaults() {
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(QString, entry);
        QFETCH(QString, expectedLabel);
        QFETCH(QString, expectedIcon);
        QFETCH(QString, expectedColor);

        Tile draft = blankDraft();
        draft.label = label;
        draft.icon = icon;
        draft.color = u"coral"_s;
        draft.actionConfig.insert(u"customImageBase64"_s, u"R0lGODlh"_s);
        draft.sound = u"beep.wav"_s;
        const ActionDef& picked = entryLabelled(entry);

        const Tile tile = corvanta::applyDefaults(draft, picked);
        QCOMPARE(tile.label, expectedLabel);
        QCOMPARE(tile.icon, expectedIcon);
        QCOMPARE(tile.color, expectedColor);
        QCOMPARE(tile.actionType, picked.type);
        QCOMPARE(tile.actionConfig, picked.config);  // the picture and every other key are dropped
        QCOMPARE(tile.id, draft.id);
        QCOMPARE(tile.sound, draft.sound);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestDraftTile)
#include "tst_draft_tile.moc"
