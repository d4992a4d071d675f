#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "core/app_store.h"
#include "core/ids.h"
#include "core/installed_apps.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "ui/models/catalog_model.h"
#include "ui/models/deck_list_model.h"
#include "ui/models/keyed_list_model.h"
#include "ui/models/tile_list_model.h"
#include "support/computer_store_fixture.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

// Everything a model can tell its views, counted.
struct ModelSignals {
    explicit ModelSignals(QAbstractItemModel* model)
        : reset(model, &QAbstractItemModel::modelReset),
          inserted(model, &QAbstractItemModel::rowsInserted),
          removed(model, &QAbstractItemModel::rowsRemoved),
          moved(model, &QAbstractItemModel::rowsMoved),
          changed(model, &QAbstractItemModel::dataChanged),
          layout(model, &QAbstractItemModel::layoutChanged) {}

    int structural() const {
        return reset.size() + inserted.size() + removed.size() + moved.size() + layout.size();
    }
    int total() const { return structural() + changed.size(); }
    // The rows and roles of every dataChanged, as "row:role,role".
    QStringList changes() const {
        QStringList out;
        for (const auto& args : changed) {
            const auto roles = args.at(2).value<QList<int>>();
            QStringList names;
            for (int role : roles)
                names << QString::fromUtf8(args.at(0).value<QModelIndex>().model()->roleNames().value(role));
            names.sort();
            out << QString::number(args.at(0).value<QModelIndex>().row()) + u':' + names.join(u',');
        }
        return out;
    }
    void clear() {
        for (QSignalSpy* spy : {&reset, &inserted, &removed, &moved, &changed, &layout}) spy->clear();
    }

    QSignalSpy reset, inserted, removed, moved, changed, layout;
};

struct Fixture : test::ComputerStoreFixture {
    // Three decks named A, B, C; A holds tiles a0..a(n-1) on positions 0..n-1.
    void threeDecks(int tilesInA = 4) {
        QList<Deck> decks;
        for (const QString& name : {u"A"_s, u"B"_s, u"C"_s}) {
            Deck deck;
            deck.id = u"deck_"_s + name;
            deck.name = name;
            decks << deck;
        }
        for (int i = 0; i < tilesInA; ++i) decks[0].tiles << tile(u"a"_s + QString::number(i), i);
        store.replaceDecks(decks, u"deck_A"_s);
        store.changed();
    }

    static Tile tile(const QString& id, int position) {
        Tile tile;
        tile.id = id;
        tile.label = id;
        tile.icon = u"zap"_s;
        tile.color = u"blue"_s;
        tile.actionType = ActionType::shell;
        tile.position = position;
        return tile;
    }

    void liveTick(const QString& value) {
        store.session().liveData.insert(u"statCpu"_s, value);
        store.notifyListeners();
    }
};

QStringList column(const QAbstractItemModel& model, const QByteArray& role) {
    const int roleId = model.roleNames().key(role);
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) out << model.index(row, 0).data(roleId).toString();
    return out;
}

// The smallest keyed model: rows are "key=value" texts.
struct TextRow {
    QString key;
    QString value;
    bool operator==(const TextRow&) const = default;
};

class TextModel : public KeyedListModel<TextRow> {
public:
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::syncTo;
    QHash<int, QByteArray> roleNames() const override {
        return {{Qt::UserRole, "key"}, {Qt::UserRole + 1, "value"}};
    }

protected:
    QString keyOf(const TextRow& row) const override { return row.key; }
    QVariant value(const TextRow& row, int role) const override {
        if (role == Qt::UserRole) return row.key;
        return role == Qt::UserRole + 1 ? QVariant(row.value) : QVariant();
    }
};

QList<TextRow> textRows(const QString& keys) {
    QList<TextRow> rows;
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) rows << TextRow{key.left(1), key};
    return rows;
}

}  // namespace

class TestListModels : public QObject {
    Q_OBJECT

private slots:
    // Whatever the change, the rows end equal to the target, the model stays consistent for its
    // views, and it never resets.
    void keyedRowsFollowTheTarget_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("structural");  // inserts, removals and moves
        QTest::addColumn<int>("changedRows");

        QTest::newRow("same") << "a b c"
                              << "a b c" << 0 << 0;
        QTest::newRow("one value") << "a b c"
                                   << "a b2 c" << 0 << 1;
        QTest::newRow("append") << "a b"
                                << "a b c" << 1 << 0;
        QTest::newRow("remove middle") << "a b c"
                                       << "a c" << 1 << 0;
        QTest::newRow("swap") << "a b c"
                              << "c b a" << 2 << 0;
        QTest::newRow("move last to front") << "a b c d"
                                            << "d a b c" << 1 << 0;
        QTest::newRow("reverse") << "a b c d"
                                 << "d c b a" << 3 << 0;
        QTest::newRow("replace all") << "a b"
                                     << "c d" << 4 << 0;
        QTest::newRow("to empty") << "a b"
                                  << "" << 2 << 0;
        QTest::newRow("from empty") << ""
                                    << "a b" << 2 << 0;
        QTest::newRow("duplicate keys") << "a a1 b"
                                        << "a1 b a a2" << 2 << 2;
        QTest::newRow("move and change") << "a b c"
                                         << "c2 a b" << 1 << 1;
    }
    void keyedRowsFollowTheTarget() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, structural);
        QFETCH(int, changedRows);

        TextModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.syncTo(textRows(before));
        ModelSignals spy(&model);
        model.syncTo(textRows(after));

        QCOMPARE(column(model, "value").join(u' '), after);
        QCOMPARE(spy.reset.size(), 0);
        QCOMPARE(spy.structural(), structural);
        QCOMPARE(spy.changed.size(), changedRows);
    }

    void deckRowsChangeOneByOne() {
        Fixture f;
        f.threeDecks();
        DeckListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setStore(&f.store);
        QCOMPARE(column(model, "name"), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(column(model, "isActive"), (QStringList{u"true"_s, u"false"_s, u"false"_s}));
        ModelSignals spy(&model);

        f.liveTick(u"12%"_s);
        f.liveTick(u"13%"_s);
        QCOMPARE(spy.total(), 0);

        f.store.renameDeck(u"deck_B"_s, u"Bee"_s);
        QCOMPARE(spy.structural(), 0);
        QCOMPARE(spy.changes(), QStringList{u"1:name"_s});
        spy.clear();

        f.store.setActiveDeck(u"deck_C"_s);
        QCOMPARE(spy.structural(), 0);
        QCOMPARE(spy.changes(), (QStringList{u"0:isActive"_s, u"2:isActive"_s}));
        spy.clear();

        // A tile edit on a slot of the miniature reaches that deck's row only.
        Tile edited = Fixture::tile(u"a1"_s, 1);
        edited.color = u"coral"_s;
        f.store.updateTile(u"deck_A"_s, edited);
        QCOMPARE(spy.structural(), 0);
        QCOMPARE(spy.changes(), QStringList{u"0:miniature"_s});
        spy.clear();

        f.store.addTile(u"deck_B"_s, Fixture::tile(u"b0"_s, 0));
        QCOMPARE(spy.changes(), QStringList{u"1:miniature,tileCount"_s});
        spy.clear();

        const QString added = f.store.addDeck(u"Page 4"_s).id;
        QCOMPARE(spy.inserted.size(), 1);
        QCOMPARE(spy.inserted.first().at(1).toInt(), 3);
        QCOMPARE(column(model, "deckId").last(), added);
        spy.clear();

        f.store.deleteDeck(u"deck_B"_s);
        QCOMPARE(spy.removed.size(), 1);
        QCOMPARE(spy.removed.first().at(1).toInt(), 1);
        QCOMPARE(spy.reset.size(), 0);
        QCOMPARE(column(model, "name"), (QStringList{u"A"_s, u"C"_s, u"Page 4"_s}));
    }

    void miniatureShowsTheFirstTileOfEachOfEightSlots() {
        Fixture f;
        f.threeDecks(9);  // positions 0..8: the ninth is beyond the miniature
        Deck deck = f.store.decks().first();
        deck.tiles.prepend(Fixture::tile(u"second_on_3"_s, 3));
        deck.tiles[3].actionType = ActionType::openApp;  // a2, position 2
        deck.tiles[3].actionConfig = QJsonObject{{u"appPath"_s, u"C:/apps/x.lnk"_s}};
        f.store.replaceDecks({deck}, deck.id);
        f.store.changed();

        DeckListModel model;
        model.setStore(&f.store);
        const QVariantList mini = model.index(0, 0).data(DeckListModel::MiniatureRole).toList();
        QCOMPARE(mini.size(), 8);
        QCOMPARE(model.index(0, 0).data(DeckListModel::TileCountRole).toInt(), 10);
        // "second_on_3" was stored first, so sortedTiles puts it before a3.
        QCOMPARE(mini.at(3).toMap().value(u"icon"_s).toString(), u"zap"_s);
        QCOMPARE(mini.at(2).toMap().value(u"appPath"_s).toString(), u"C:/apps/x.lnk"_s);
        QCOMPARE(mini.at(1).toMap().value(u"appPath"_s).toString(), QString());
        for (const QVariant& cell : mini) QVERIFY(cell.toMap().value(u"filled"_s).toBool());
    }

    void slotRowsNeverMove() {
        Fixture f;
        f.threeDecks(3);
        TileListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSlotCount(8);
        model.setStore(&f.store);
        QCOMPARE(model.rowCount(), 8);
        QCOMPARE(column(model, "tileId"),
                 (QStringList{u"a0"_s, u"a1"_s, u"a2"_s, u""_s, u""_s, u""_s, u""_s, u""_s}));
        ModelSignals spy(&model);

        f.liveTick(u"50%"_s);
        QCOMPARE(spy.total(), 0);

        // Swapping two tiles touches their two slots.
        f.store.updateTile(u"deck_A"_s, Fixture::tile(u"a0"_s, 2));
        f.store.updateTile(u"deck_A"_s, Fixture::tile(u"a2"_s, 0));
        QCOMPARE(spy.structural(), 0);
        QCOMPARE(column(model, "tileId").mid(0, 3), (QStringList{u"a2"_s, u"a1"_s, u"a0"_s}));
        spy.clear();

        // A rename touches one slot and only the roles that show it.
        Tile renamed = Fixture::tile(u"a1"_s, 1);
        renamed.label = u"Renamed"_s;
        f.store.updateTile(u"deck_A"_s, renamed);
        QCOMPARE(spy.changes(), QStringList{u"1:label,tile"_s});
        spy.clear();

        // Another deck: rows stay, their contents change.
        f.store.setActiveDeck(u"deck_B"_s);
        QCOMPARE(spy.structural(), 0);
        QCOMPARE(model.shownDeckId(), u"deck_B"_s);
        QCOMPARE(column(model, "hasTile"), QStringList(8, u"false"_s));
    }

    void tileRowsFollowOneDeck() {
        Fixture f;
        f.threeDecks(4);
        TileListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setStore(&f.store);
        model.setDeckId(u"deck_A"_s);
        ModelSignals spy(&model);

        // Another deck's edit and the active deck's switch do not concern a model bound to deck A.
        f.store.addTile(u"deck_B"_s, Fixture::tile(u"b0"_s, 0));
        f.store.setActiveDeck(u"deck_C"_s);
        QCOMPARE(spy.total(), 0);

        f.store.deleteTile(u"deck_A"_s, u"a1"_s);
        QCOMPARE(spy.removed.size(), 1);
        QCOMPARE(column(model, "tileId"), (QStringList{u"a0"_s, u"a2"_s, u"a3"_s}));
        QCOMPARE(column(model, "position"), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
        QCOMPARE(spy.reset.size(), 0);

        model.setDeckId(u"deck_missing"_s);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.shownDeckId(), QString());
    }

    void catalogEntries_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("labels");

        QTest::newRow("apps alphabetical")
            << 0 << ""
            << "all"
            << "alpha" << QStringList{u"alpha"_s, u"Code"_s, u"Disk Cleanup"_s, u"Zed"_s};
        QTest::newRow("system only") << 0 << ""
                                     << "system"
                                     << "alpha" << QStringList{u"Disk Cleanup"_s};
        QTest::newRow("installed only") << 0 << ""
                                        << "installed"
                                        << "alpha" << QStringList{u"alpha"_s, u"Code"_s, u"Zed"_s};
        QTest::newRow("newest first, unknown time last")
            << 0 << ""
            << "all"
            << "newest" << QStringList{u"Zed"_s, u"Code"_s, u"Disk Cleanup"_s, u"alpha"_s};
        QTest::newRow("oldest first")
            << 0 << ""
            << "all"
            << "oldest" << QStringList{u"alpha"_s, u"Disk Cleanup"_s, u"Code"_s, u"Zed"_s};
        QTest::newRow("search ignores case and blanks") << 0 << "  CODE "
                                                        << "all"
                                                        << "alpha" << QStringList{u"Code"_s};
        QTest::newRow("nothing matches") << 0 << "xyz"
                                         << "all"
                                         << "alpha" << QStringList{};
        QTest::newRow("filter and search together") << 0 << "d"
                                                    << "installed"
                                                    << "alpha" << QStringList{u"Code"_s, u"Zed"_s};
        QTest::newRow("obs search") << 2 << "replay"
                                    << "system"
                                    << "newest" << QStringList{u"Start Replay"_s, u"Save Replay"_s};
    }
    void catalogEntries() {
        QFETCH(int, tab);
        QFETCH(QString, query);
        QFETCH(QString, filter);
        QFETCH(QString, sort);
        QFETCH(QStringList, labels);

        const QList<ActionDef> installed{
            installedAppEntry(u"alpha"_s, u"C:/a.lnk"_s, false, 0),
            installedAppEntry(u"Code"_s, u"C:/c.lnk"_s, false, 3000),
            installedAppEntry(u"Disk Cleanup"_s, u"C:/System Tools/d.lnk"_s, true, 2000),
            installedAppEntry(u"Zed"_s, u"C:/z.lnk"_s, false, 4000)};
        QStringList shown;
        for (const ActionDef& entry : CatalogModel::entriesFor(installed, tab, query, filter, sort))
            shown << entry.label;
        QCOMPARE(shown, labels);
    }

    void catalogTabsSplitTheBuiltInActions() {
        const auto controls = CatalogModel::entriesFor({}, 1, {}, u"all"_s, u"alpha"_s);
        const auto obs = CatalogModel::entriesFor({}, 2, {}, u"all"_s, u"alpha"_s);
        QCOMPARE(controls.size() + obs.size(), catalogActions().size() - 1);  // less "Launch App"
        QCOMPARE(obs.size(), 8);
        for (const ActionDef& entry : controls) {
            QVERIFY(entry.type != ActionType::openApp);
            QVERIFY(entry.type != ActionType::obs);
        }
        // Catalog order, not sorted.
        QCOMPARE(controls.first().label, u"Dim"_s);
        QCOMPARE(obs.first().label, u"Toggle Recording"_s);
    }

    // The Apps tab lists the platform's own applications (on Linux its desktop entries, not a Start
    // menu that does not exist there); folders given to scan take their place.
    void catalogAppsComeFromThePlatform() {
        CatalogModel::setSystemApps([] {
            return QList<ActionDef>{
                installedAppEntry(u"Text Editor"_s, u"/usr/share/applications/editor.desktop"_s, true, 0)};
        });
        CatalogModel model;
        QCOMPARE(column(model, "label"), QStringList{u"Text Editor"_s});
        model.setStartMenuFolders({});
        QCOMPARE(model.count(), 0);
        CatalogModel::setSystemApps(getInstalledAppsSync);
    }

    void catalogSearchNarrowsRowByRow() {
        CatalogModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setStartMenuFolders({});
        model.setTab(1);
        const int all = model.rowCount();
        ModelSignals spy(&model);
        model.setQuery(u"vol"_s);
        QCOMPARE(column(model, "label"), (QStringList{u"Vol -"_s, u"Vol +"_s}));
        QCOMPARE(spy.reset.size(), 0);
        QCOMPARE(spy.inserted.size(), 0);
        QCOMPARE(spy.removed.size(), all - 2);
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.index(0, 0).data(CatalogModel::EntryRole).toMap().value(u"type"_s).toString(),
                 u"volumeDown"_s);
    }
};

CORVANTA_TEST_MAIN(TestListModels)
#include "tst_list_models.moc"
