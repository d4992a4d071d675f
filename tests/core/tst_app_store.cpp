#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "core/app_store.h"
#include "core/mac_name.h"
#include "core/role_services.h"
#include "core/starter_decks.h"
#include "core/stored_document.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"
#include "support/test_registry.h"

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

const QString kKey = QString::fromLatin1(kStateKey);

// Role services that record what the store asks of them.
class RecordingServices : public RoleServices {
public:
    explicit RecordingServices(QStringList& log) : m_log(log) {}
    QCoro::Task<> start() override {
        m_log << u"start"_s;
        co_return;
    }
    void stateChanged() override { m_log << u"stateChanged"_s; }
    QCoro::Task<> goOffline() override {
        m_log << u"goOffline"_s;
        co_return;
    }
    void dispose() override { m_log << u"dispose"_s; }
    QCoro::Task<std::optional<QByteArray>> fetchAppIcon(const QString& appPath) override {
        m_log << u"icon "_s + appPath;
        co_return QByteArray("png");
    }

private:
    QStringList& m_log;
};

struct Fixture {
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    std::unique_ptr<AppStore> store;

    AppStore& start(bool isMac = true, AppStore::ServicesFactory services = {},
                    StarterSet starters = StarterSet::windows, const QString& hostName = {}) {
        store = std::make_unique<AppStore>(isMac, AppStore::Platform{prefs, secrets, starters, hostName},
                                           std::move(services));
        if (!QTest::qWaitFor([&] { return store->ready(); })) qFatal("store did not become ready");
        return *store;
    }
    QJsonObject storedDocument() const {
        return QJsonDocument::fromJson(prefs.readString(kKey).value_or(QString()).toUtf8()).object();
    }
    void storeDocument(const QByteArray& json) { prefs.values.insert(kKey, QString::fromUtf8(json)); }
};

QByteArray documentWith(const QByteArray& extra) {
    return R"({"decks":[{"id":"deck_a","name":"A","icon":"code","tiles":[)"
           R"({"id":"t1","label":"One","icon":"i","color":"c","actionType":"shell","position":0},)"
           R"({"id":"t2","label":"Two","icon":"i","color":"c","actionType":"shell","position":1},)"
           R"({"id":"t3","label":"Three","icon":"i","color":"c","actionType":"shell","position":2},)"
           R"({"id":"t4","label":"Four","icon":"i","color":"c","actionType":"shell","position":3}]},)"
           R"({"id":"deck_b","name":"B","icon":"code"},{"id":"deck_c","name":"C","icon":"code"}])" +
           extra + "}";
}

QStringList deckNamesOf(const QList<Deck>& decks) {
    QStringList names;
    for (const Deck& deck : decks) names << deck.name;
    return names;
}

QStringList deckNames(const AppStore& store) {
    QStringList names;
    for (const Deck& deck : store.decks()) names << deck.name;
    return names;
}

}  // namespace

class TestAppStore : public QObject {
    Q_OBJECT

private slots:
    void cleanMacName_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows name") << u"DESKTOP-AB12CD"_s << u"DESKTOP AB12CD"_s;
        QTest::newRow("mdns suffix") << u"my_pc.local"_s << u"My Pc"_s;
        QTest::newRow("localhost") << u"localhost"_s << u"Zarvo\u2019s PC"_s;
        QTest::newRow("LOCALHOST") << u"LOCALHOST"_s << u"Zarvo\u2019s PC"_s;
        QTest::newRow("only a suffix") << u".local"_s << u"Zarvo\u2019s PC"_s;
        QTest::newRow("double hyphen") << u"a--b"_s << u"A  B"_s;
        QTest::newRow("suffixes anywhere, case-sensitive") << u"box.home.lan.LAN"_s << u"Box.LAN"_s;
    }
    void cleanMacName() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(_cleanMacName(input), expected);
    }

    void firstStartCreatesStarterDecksAndSaves() {
        qputenv("COMPUTERNAME", "DESKTOP-AB12CD");
        Fixture f;
        AppStore& store = f.start(true);
        QCOMPARE(deckNames(store), (QStringList{u"Creator"_s, u"Developer"_s, u"Meetings"_s}));
        QCOMPARE(store.activeDeckId(), store.decks().first().id);
        QCOMPARE(store.decks().first().tiles.size(), 6);
        QCOMPARE(store.decks().first().tiles.at(3).label, u"Export"_s);
        QCOMPARE(store.decks().first().tiles.at(3).position, 3);
        QVERIFY(store.decks().first().tiles.at(3).requiresConfirmation);
        QCOMPARE(store.permissions(), Permissions::defaults());
        QCOMPARE(store.settings().macName, u"DESKTOP AB12CD"_s);
        QCOMPARE(store.macName(), u"PC/Mac"_s);
        QCOMPARE(f.prefs.writeCount, 1);
        const QJsonObject saved = f.storedDocument();
        QCOMPARE(saved.value("decks"_L1).toArray().size(), 3);
        QCOMPARE(saved.value("settings"_L1).toObject().value("macName"_L1).toString(), u"DESKTOP AB12CD"_s);
        qunsetenv("COMPUTERNAME");

        Fixture phone;
        QCOMPARE(phone.start(false).settings().macName, u"My Mac"_s);
    }

    // A Linux computer starts with decks for its own desktop and goes by its host name (unless
    // COMPUTERNAME names it); a Windows one keeps its decks and COMPUTERNAME. A name stored by an older start is corrected only where
    // it was the Windows default given to a computer that has a host name.
    void firstNameAndDecksFollowTheSystem_data() {
        QTest::addColumn<int>("starters");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QByteArray>("computerName");  // COMPUTERNAME, empty for unset
        QTest::addColumn<QString>("storedName");       // none stored: a first start
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("firstDeck");
        const int onLinux = int(StarterSet::linuxDesktop);
        const int onWindows = int(StarterSet::windows);
        QTest::newRow("Linux first start")
            << onLinux << u"build-box.lan"_s << QByteArray() << QString() << u"Build Box"_s << u"Desktop"_s;
        QTest::newRow("Linux named by COMPUTERNAME")
            << onLinux << u"studio"_s << QByteArray("DESK-1") << QString() << u"DESK 1"_s << u"Desktop"_s;
        QTest::newRow("Linux host name of blanks")
            << onLinux << u"  "_s << QByteArray() << QString() << u"Windows PC"_s << u"Desktop"_s;
        QTest::newRow("Linux corrects the old default")
            << onLinux << u"build-box"_s << QByteArray() << u"Windows PC"_s << u"Build Box"_s << u"A"_s;
        QTest::newRow("Linux keeps a chosen name")
            << onLinux << u"build-box"_s << QByteArray() << u"Office"_s << u"Office"_s << u"A"_s;
        QTest::newRow("Windows first start")
            << onWindows << QString() << QByteArray("DESK-1") << QString() << u"DESK 1"_s << u"Creator"_s;
        QTest::newRow("Windows without COMPUTERNAME")
            << onWindows << QString() << QByteArray() << QString() << u"Windows PC"_s << u"Creator"_s;
        QTest::newRow("Windows keeps its default")
            << onWindows << QString() << QByteArray("DESK-1") << u"Windows PC"_s << u"Windows PC"_s << u"A"_s;
    }
    void firstNameAndDecksFollowTheSystem() {
        QFETCH(int, starters);
        QFETCH(QString, hostName);
        QFETCH(QByteArray, computerName);
        QFETCH(QString, storedName);
        QFETCH(QString, name);
        QFETCH(QString, firstDeck);
        if (computerName.isEmpty()) {
            qunsetenv("COMPUTERNAME");
        } else {
            qputenv("COMPUTERNAME", computerName);
        }
        Fixture f;
        if (!storedName.isEmpty())
            f.storeDocument(documentWith(R"(,"settings":{"macName":")" + storedName.toUtf8() + R"("})"));
        AppStore& store = f.start(true, {}, StarterSet(starters), hostName);
        qunsetenv("COMPUTERNAME");
        QCOMPARE(store.settings().macName, name);
        QCOMPARE(f.storedDocument().value("settings"_L1).toObject().value("macName"_L1).toString(), name);
        QCOMPARE(store.decks().first().name, firstDeck);
        QCOMPARE(store.activeDeckId(), store.decks().first().id);
    }

    void linuxStarterDecksLeaveTheWindowsOnesAlone() {
        const QList<Deck> windows = buildStarterDecks();
        const QList<Deck> linuxDecks = buildStarterDecks(StarterSet::linuxDesktop);
        QCOMPARE(deckNamesOf(windows), (QStringList{u"Creator"_s, u"Developer"_s, u"Meetings"_s}));
        QCOMPARE(deckNamesOf(linuxDecks), (QStringList{u"Desktop"_s, u"Developer"_s, u"Meetings"_s}));
        QStringList windowsTiles;
        for (const Tile& tile : windows.first().tiles)
            windowsTiles << tile.label + u':' + actionTypeName(tile.actionType);
        QCOMPARE(windowsTiles,
                 (QStringList{u"Record:shortcut"_s, u"Camera:toggleCamera"_s, u"OBS Studio:openApp"_s,
                              u"Export:shortcut"_s, u"Final Cut:openApp"_s, u"Clip marker:shortcut"_s}));
        QStringList linuxTiles;
        for (const Tile& tile : linuxDecks.first().tiles) {
            linuxTiles << tile.label + u':' + actionTypeName(tile.actionType);
            QCOMPARE(tile.position, int(linuxTiles.size() - 1));
        }
        QCOMPARE(linuxTiles, (QStringList{u"Screenshot:screenshot"_s, u"Play:media"_s, u"Vol -:volumeDown"_s,
                                          u"Vol +:volumeUp"_s, u"Browser:openApp"_s, u"Terminal:openApp"_s}));
        // Fresh ids every time, as for any new deck.
        QVERIFY(buildStarterDecks(StarterSet::linuxDesktop).first().id != linuxDecks.first().id);
    }

    void theChosenDisplayOutlivesARestart() {
        Fixture f;
        AppStore& store = f.start(true);
        QCOMPARE(store.session().selectedDisplayId, std::nullopt);
        QVERIFY(!f.storedDocument().value("settings"_L1).toObject().contains("selectedDisplayId"_L1));
        store.rememberSelectedDisplay(2);
        QCOMPARE(store.session().selectedDisplayId, std::optional(2));
        store.flushPendingSave();
        QCOMPARE(f.storedDocument().value("settings"_L1).toObject().value("selectedDisplayId"_L1).toInt(), 2);

        f.store.reset();
        QCOMPARE(f.start(true).session().selectedDisplayId, std::optional(2));
        // The phone role never reads it as its own choice.
        Fixture phone;
        phone.storeDocument(documentWith(R"(,"settings":{"selectedDisplayId":1})"));
        QCOMPARE(phone.start(false).session().selectedDisplayId, std::nullopt);
    }

    void unreadableDocumentsAreKeptAndRepaired_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("not JSON") << QByteArray("{decks:");
        QTest::newRow("a list") << QByteArray("[]");
    }
    void unreadableDocumentsAreKeptAndRepaired() {
        QFETCH(QByteArray, document);
        Fixture f;
        f.storeDocument(document);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error loading prefs: "_s));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Kept the stored document as it was in /prefs/"_s));
        AppStore& store = f.start();
        QCOMPARE(deckNames(store), (QStringList{u"Creator"_s, u"Developer"_s, u"Meetings"_s}));
        QCOMPARE(store.activeDeckId(), store.decks().first().id);
        QCOMPARE(store.permissions(), Permissions::defaults());
        QCOMPARE(store.settings(), Settings());
        QCOMPARE(f.prefs.writeCount, 0);  // nothing is saved until the next change
        // The text is kept before anything can replace it.
        QCOMPARE(f.prefs.copies, QStringList{QString::fromUtf8(document)});

        store.renameDeck(store.decks().first().id, u"Mine"_s);
        store.flushPendingSave();
        QCOMPARE(
            f.storedDocument().value("decks"_L1).toArray().first().toObject().value("name"_L1).toString(),
            u"Mine"_s);
    }

    // One broken record costs that record only: everything that reads is kept, and the document as it
    // was is kept beside the preferences before the first save replaces it.
    void readablePartsOfADamagedDocumentSurvive_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("decks");
        QTest::addColumn<int>("devices");
        QTest::addColumn<int>("activity");
        QTest::addColumn<QString>("skipped");
        const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
        const QStringList starter{u"Creator"_s, u"Developer"_s, u"Meetings"_s};
        const QByteArray twoDevices = R"(,"devices":[{"id":"dev_1","name":"P"},{"name":"Q"}])";
        const QByteArray oneEntry = R"(,"activity":[{"id":"res_1","status":"success"},{"status":"x"}])";
        QTest::newRow("second device without id") << documentWith(twoDevices) << abc << 1 << 0 << u"device"_s;
        QTest::newRow("activity entry without id")
            << documentWith(oneEntry) << abc << 0 << 1 << u"activity entry"_s;
        QTest::newRow("deck without id")
            << QByteArray(R"({"decks":[{"name":"X","icon":"i"},{"id":"b","name":"B","icon":"i"}],)"
                          R"("devices":[{"id":"dev_1","name":"P"}]})")
            << QStringList{u"B"_s} << 1 << 0 << u"deck"_s;
        QTest::newRow("decks an object")
            << QByteArray(R"({"decks":{},"devices":[{"id":"dev_1","name":"P"}]})") << starter << 1 << 0
            << u"decks"_s;
        QTest::newRow("broken tile")
            << documentWith(R"(,"activeDeckId":"deck_a")").replace(R"("label":"Two",)", R"("label":2,)")
            << abc << 0 << 0 << u"tile"_s;
    }
    void readablePartsOfADamagedDocumentSurvive() {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, decks);
        QFETCH(int, devices);
        QFETCH(int, activity);
        QFETCH(QString, skipped);
        Fixture f;
        f.storeDocument(document);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Skipping corrupt "_s + skipped + u": "_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Kept the stored document as it was in "_s));
        AppStore& store = f.start();
        QCOMPARE(deckNames(store), decks);
        QCOMPARE(store.devices().size(), devices);
        QCOMPARE(store.activity().size(), activity);
        QCOMPARE(f.prefs.copies, QStringList{QString::fromUtf8(document)});

        store.renameDeck(store.decks().last().id, u"Renamed"_s);
        store.flushPendingSave();
        const QJsonObject saved = f.storedDocument();
        QCOMPARE(saved.value("decks"_L1).toArray().size(), decks.size());
        QCOMPARE(saved.value("devices"_L1).toArray().size(), devices);
    }

    void oneBadSettingCostsOnlyThatSetting() {
        Fixture f;
        const QByteArray settings =
            R"({"phoneName":"Desk phone","soundFeedback":"yes","hapticFeedback":false})";
        f.storeDocument(documentWith(R"(,"settings":)" + settings + R"(,"permissions":{"shell":"allowed"})"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Skipping corrupt setting: \"soundFeedback\""_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Kept the stored document"_s));
        AppStore& store = f.start();
        QCOMPARE(store.settings().phoneName, u"Desk phone"_s);
        QCOMPARE(store.settings().soundFeedback, Settings().soundFeedback);
        QCOMPARE(store.settings().hapticFeedback, false);
        QCOMPARE(store.permissions().status(u"shell"_s), PermStatus::allowed);
        QCOMPARE(deckNames(store), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    }

    void aCompleteDocumentIsNotCopied() {
        Fixture f;
        f.storeDocument(documentWith({}));
        f.start();
        QVERIFY(f.prefs.copies.isEmpty());
    }

    void emptyDeckListLoadsStarterDecks() {
        Fixture f;
        f.storeDocument(
            R"({"decks":[],"activeDeckId":"gone","permissions":{"shell":"allowed","custom":"denied"}})");
        AppStore& store = f.start();
        QCOMPARE(deckNames(store), (QStringList{u"Creator"_s, u"Developer"_s, u"Meetings"_s}));
        QCOMPARE(store.activeDeckId(), store.decks().first().id);
        QCOMPARE(store.permissions().status(u"shell"_s), PermStatus::allowed);
        QCOMPARE(store.permissions().status(u"custom"_s), PermStatus::denied);
        QCOMPARE(store.permissions().status(u"camera"_s), PermStatus::ask);
        QCOMPARE(store.permissions().status(u"unlisted"_s), PermStatus::allowed);  // no entry: never asked
    }

    void olderNamesAreMigratedAndSavedAtOnce() {
        qputenv("COMPUTERNAME", "STUDIO-PC");
        Fixture f;
        f.storeDocument(documentWith(R"(,"settings":{"phoneName":"My iPhone","macName":"Mac"},"devices":[)"
                                     R"({"id":"d1","name":"iPhone","platform":"iphone","model":"iPhone 12"},)"
                                     R"({"id":"d2","name":"Zarvos Phone","platform":"android"},)"
                                     R"({"id":"d3","name":"My iPhone","platform":"phone"},)"
                                     R"({"id":"d4","name":"Mac","platform":"mac","macAddress":"aa:bb"}])"));
        AppStore& store = f.start(true);
        qunsetenv("COMPUTERNAME");
        QCOMPARE(f.prefs.writeCount, 1);
        QCOMPARE(store.settings().phoneName, u"My Phone"_s);
        QCOMPARE(store.settings().macName, u"STUDIO PC"_s);
        QCOMPARE(store.macName(), u"STUDIO PC"_s);
        const QList<Device>& devices = store.devices();
        QCOMPARE(devices[0].name, u"My Phone"_s);
        QCOMPARE(devices[0].model, std::optional<QString>(u"iPhone 12"_s));
        QCOMPARE(devices[0].os, std::optional<QString>(u"OS"_s));
        QCOMPARE(devices[1].name, u"My Phone"_s);
        QCOMPARE(devices[1].model, std::optional<QString>(u"Phone"_s));
        QCOMPARE(devices[2].name, u"My iPhone"_s);  // a current phone record keeps its name
        QCOMPARE(devices[3].name, u"Zarvo\u2019s MacBook Pro"_s);
        QCOMPARE(devices[3].macAddress, std::optional<QString>(u"aa:bb"_s));
        QCOMPARE(devices[3].id, u"d4"_s);
    }

    void phoneTakesTheComputersNameFromItsDevice() {
        Fixture f;
        f.storeDocument(documentWith(
            R"(,"settings":{"macName":"Desk"},"devices":[{"id":"d1","name":"Office","platform":"mac","macAddress":"11:22"}])"));
        AppStore& store = f.start(false);
        QCOMPARE(f.prefs.writeCount, 0);
        QCOMPARE(store.macName(), u"Office"_s);
        QCOMPARE(store.session().macAddress, std::optional<QString>(u"11:22"_s));
    }

    void deckOperations() {
        Fixture f;
        f.storeDocument(documentWith(R"(,"activeDeckId":"deck_b")"));
        AppStore& store = f.start();
        const qint64 before = store.decks()[0].updatedAt;

        store.deleteTile(u"deck_a"_s, u"t2"_s);
        QCOMPARE(store.decks()[0].tiles.size(), 3);
        QCOMPARE(store.decks()[0].tiles[1].id, u"t3"_s);
        QCOMPARE(store.decks()[0].tiles[2].position, 2);
        QCOMPARE(store.decks()[0].updatedAt, before);

        Tile extra = store.decks()[0].tiles[0].copyWith({.position = 99});
        extra.id = u"t9"_s;
        store.addTile(u"deck_a"_s, extra);
        QCOMPARE(store.decks()[0].tiles.last().id, u"t9"_s);
        QCOMPARE(store.decks()[0].tiles.last().position, 3);
        QVERIFY(store.decks()[0].updatedAt >= before);

        store.updateTile(u"deck_a"_s, extra.copyWith({.label = u"Nine"_s}));
        QCOMPARE(store.decks()[0].tiles.last().label, u"Nine"_s);

        store.renameDeck(u"deck_a"_s, QString());
        QCOMPARE(store.decks()[0].name, u"Untitled"_s);
        store.renameDeck(u"deck_a"_s, u"   "_s);
        QCOMPARE(store.decks()[0].name, u"   "_s);

        store.updateDeckTargetApp(u"deck_a"_s, u"Code.exe"_s);
        store.updateDeckGridSize(u"deck_a"_s, 4);
        store.updateDeckTheme(u"deck_a"_s, u"neon"_s);
        QCOMPARE(store.decks()[0].targetApp, std::optional<QString>(u"Code.exe"_s));
        QCOMPARE(store.decks()[0].gridSize, 4);
        QCOMPARE(store.decks()[0].theme, u"neon"_s);

        store.deleteDeck(u"deck_b"_s);  // the active one: the first remaining becomes active
        QCOMPARE(deckNames(store), (QStringList{u"   "_s, u"C"_s}));
        QCOMPARE(store.activeDeckId(), u"deck_a"_s);

        store.setActiveDeck(u"nowhere"_s);  // not checked
        QCOMPARE(store.activeDeckId(), u"nowhere"_s);
        QCOMPARE(store.activeDeck()->id, u"deck_a"_s);

        const Deck added = store.addDeck(u"New"_s);
        QCOMPARE(added.icon, u"layers"_s);
        QCOMPARE(added.gridSize, 2);
        QCOMPARE(added.theme, u"default"_s);
        QCOMPARE(store.activeDeckId(), added.id);
    }

    void unknownDeckChangesNothing() {
        Fixture f;
        AppStore& store = f.start();
        const PersistedState before = store.persisted();
        QSignalSpy notified(&store, &AppStore::stateChanged);
        QVERIFY_THROWS_EXCEPTION(UnknownDeckError, store.renameDeck(u"deck_x"_s, u"X"_s));
        QVERIFY_THROWS_EXCEPTION(UnknownDeckError, store.addTile(u"deck_x"_s, Tile{}));
        QVERIFY_THROWS_EXCEPTION(UnknownDeckError, store.deleteTile(u"deck_x"_s, u"t"_s));
        QVERIFY_THROWS_EXCEPTION(UnknownDeckError, store.updateDeckTheme(u"deck_x"_s, u"neon"_s));
        QCOMPARE(store.persisted(), before);
        QCOMPARE(notified.count(), 0);
    }

    void deletingTheOnlyDeckDoesNothing() {
        Fixture f;
        f.storeDocument(R"({"decks":[{"id":"solo","name":"Solo","icon":"code"}]})");
        AppStore& store = f.start();
        const int writesAfterLoad = f.prefs.writeCount;
        QSignalSpy notified(&store, &AppStore::stateChanged);
        store.deleteDeck(u"solo"_s);
        QCoreApplication::processEvents();
        QCOMPARE(store.decks().size(), 1);
        QCOMPARE(notified.count(), 0);
        QCOMPARE(f.prefs.writeCount, writesAfterLoad);
    }

    void changesInOneTurnAreWrittenOnceWithTheNewestState() {
        Fixture f;
        AppStore& store = f.start();
        const int writesBefore = f.prefs.writeCount;
        const QString deckId = store.decks().first().id;
        for (int i = 0; i < 100; ++i) store.renameDeck(deckId, u"Name %1"_s.arg(i));
        QCOMPARE(f.prefs.writeCount, writesBefore);
        QTRY_COMPARE(f.prefs.writeCount, writesBefore + 1);
        QCOMPARE(
            f.storedDocument().value("decks"_L1).toArray().first().toObject().value("name"_L1).toString(),
            u"Name 99"_s);
    }

    void failedSaveKeepsMemoryAndOldDocument() {
        Fixture f;
        AppStore& store = f.start();
        const QString oldDocument = *f.prefs.readString(kKey);
        f.prefs.failWrites = true;
        store.renameDeck(store.decks().first().id, u"Renamed"_s);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving prefs: "_s));
        store.flushPendingSave();
        QCOMPARE(store.decks().first().name, u"Renamed"_s);
        QCOMPARE(*f.prefs.readString(kKey), oldDocument);
    }

    void activityKeepsTheNewestSixty() {
        Fixture f;
        AppStore& store = f.start();
        for (int i = 0; i < 61; ++i)
            store.prependActivity({.id = u"res_%1"_s.arg(i), .status = u"success"_s});
        QCOMPARE(store.activity().size(), 60);
        QCOMPARE(store.activity().first().id, u"res_60"_s);
        QCOMPARE(store.activity().last().id, u"res_1"_s);
        store.changed();
        store.flushPendingSave();
        QCOMPARE(f.storedDocument().value("activity"_L1).toArray().size(), 60);
    }

    void credentialsAreProtectedAtRestAndReadBack() {
        Fixture f;
        const QJsonObject webhookStep{
            {u"type"_s, u"webhook"_s},
            {u"config"_s, QJsonObject{{u"headers"_s, u"{'Authorization':'Bearer s3cret'}"_s}}}};
        f.storeDocument(R"({"decks":[{"id":"d","name":"D","icon":"home","tiles":[)"
                        R"({"id":"ha","label":"Lamp","icon":"home","color":"amber","actionType":"smartHome",)"
                        R"("actionConfig":{"smartHomeToken":"clear-token","smartHomeEntity":"light.desk"}},)"
                        R"({"id":"m","label":"Macro","icon":"layers","color":"violet","actionType":"macro",)"
                        R"("actionConfig":{"actions":[)" +
                        QJsonDocument(webhookStep).toJson(QJsonDocument::Compact) +
                        "]}}]}],"
                        R"("settings":{"giphyApiKey":"ClearGifKey0123456789abcdefABCDEF"}})");
        AppStore& store = f.start();
        QCOMPARE(store.settings().giphyApiKey, u"ClearGifKey0123456789abcdefABCDEF"_s);
        // Clear text from an older document reads as it is.
        QCOMPARE(store.decks()[0].tiles[0].actionConfig.value("smartHomeToken"_L1).toString(),
                 u"clear-token"_s);

        store.changed();
        store.flushPendingSave();
        const QString saved = *f.prefs.readString(kKey);
        QVERIFY(!saved.contains(u"clear-token"_s));
        QVERIFY(!saved.contains(u"s3cret"_s));
        QVERIFY(!saved.contains(u"ClearGifKey"_s));
        QVERIFY(saved.contains(u"light.desk"_s));

        Fixture reopened;
        reopened.storeDocument(saved.toUtf8());
        AppStore& again = reopened.start();
        QCOMPARE(again.decks(), store.decks());
        QCOMPARE(again.settings(), store.settings());

        // When protection is impossible the credential is left out, never written in the clear, and
        // everything else is still saved; the user hears of it once.
        f.secrets.failProtect = true;
        QSignalSpy notified(&store, &AppStore::stateChanged);
        store.renameDeck(store.decks().first().id, u"Edited"_s);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving prefs: could not protect"_s));
        store.flushPendingSave();
        const QString withoutCredentials = *f.prefs.readString(kKey);
        QVERIFY(withoutCredentials.contains(u"Edited"_s));
        QVERIFY(withoutCredentials.contains(u"light.desk"_s));
        QVERIFY(!withoutCredentials.contains(u"clear-token"_s));
        QVERIFY(!withoutCredentials.contains(u"smartHomeToken"_s));
        QVERIFY(!withoutCredentials.contains(u"s3cret"_s));
        QVERIFY(store.notice().contains(u"could not be stored safely"_s));
        QVERIFY(notified.count() >= 2);
        // The credential stays in memory for this session.
        QCOMPARE(store.decks()[0].tiles[0].actionConfig.value("smartHomeToken"_L1).toString(),
                 u"clear-token"_s);

        store.dismissNotice();
        QVERIFY(store.notice().isEmpty());
        store.renameDeck(store.decks().first().id, u"Again"_s);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error saving prefs: could not protect"_s));
        store.flushPendingSave();
        QVERIFY(store.notice().isEmpty());  // told once
        QVERIFY(f.prefs.readString(kKey)->contains(u"Again"_s));
    }

    void webhookHeadersKeptAsAnObjectAreProtected() {
        Fixture f;
        f.storeDocument(R"({"decks":[{"id":"d","name":"D","icon":"home","tiles":[)"
                        R"({"id":"w","label":"Hook","icon":"link","color":"teal","actionType":"webhook",)"
                        R"("actionConfig":{"url":"x","headers":{"Authorization":"Bearer s3cret"}}}]}]})");
        AppStore& store = f.start();
        store.changed();
        store.flushPendingSave();
        const QString saved = *f.prefs.readString(kKey);
        QVERIFY(!saved.contains(u"s3cret"_s));
        QVERIFY(!saved.contains(u"Authorization"_s));

        Fixture reopened;
        reopened.storeDocument(saved.toUtf8());
        const QJsonValue headers = reopened.start().decks()[0].tiles[0].actionConfig.value("headers"_L1);
        QCOMPARE(headers, QJsonValue(QJsonObject{{u"Authorization"_s, u"Bearer s3cret"_s}}));
    }

    void activityTextsAreCut() {
        Fixture f;
        AppStore& store = f.start();
        const QString huge(100000, u'x');
        QString withPair = QString(kActivityTextLimit - 2, u'y') + QChar(0xD83D) + QChar(0xDE00) + u"zzz"_s;
        store.logActivity({.id = u"res_1"_s, .tileLabel = huge, .status = u"failed"_s, .message = withPair});
        const ActionResult& stored = store.activity().first();
        QCOMPARE(stored.tileLabel.size(), kActivityTextLimit);
        QVERIFY(stored.tileLabel.endsWith(u'\u2026'));
        QVERIFY(stored.message.size() <= kActivityTextLimit);
        QVERIFY(!stored.message.at(stored.message.size() - 2).isHighSurrogate());  // no half character
        store.flushPendingSave();
        QVERIFY(f.prefs.readString(kKey)->size() < 20000);
        // Short texts stay as they are.
        store.logActivity(
            {.id = u"res_2"_s, .tileLabel = u"Lamp"_s, .status = u"success"_s, .message = u"On"_s});
        QCOMPARE(store.activity().first().tileLabel, u"Lamp"_s);
        QCOMPARE(store.activity().first().message, u"On"_s);
    }

    // The document is encoded and written beside the event loop, which only copies the state.
    void savesAreWrittenOffTheEventLoop() {
        Fixture f;
        AppStore& store = f.start();
        store.renameDeck(store.decks().first().id, u"Elsewhere"_s);
        store.flushPendingSave();
        QVERIFY(f.prefs.lastWriteThread != nullptr);
        QVERIFY(f.prefs.lastWriteThread != QThread::currentThread());
        QVERIFY(f.prefs.readString(kKey)->contains(u"Elsewhere"_s));
    }

    void documentKeysInOrder() {
        Fixture f;
        AppStore& store = f.start();
        const QByteArray text = f.prefs.readString(kKey)->toUtf8();
        qsizetype last = -1;
        for (const char* key : {"\"decks\":", "\"activeDeckId\":", "\"devices\":", "\"activity\":",
                                "\"permissions\":", "\"settings\":"}) {
            const qsizetype at = text.lastIndexOf(key);  // top-level keys follow every nested one
            QVERIFY2(at > last, key);
            last = at;
        }
        QVERIFY(text.contains(R"("permissions":{"openApp":"ask","openUrl":"ask","shortcut":"allowed",)"
                              R"("shell":"ask","snippet":"allowed","media":"allowed","microphone":"ask",)"
                              R"("camera":"ask","meeting":"ask","system":"ask","localService":"ask"})"));
        Q_UNUSED(store);
    }

    void servicesStartBeforeReadyAndHearEveryChange() {
        QStringList log;
        Fixture f;
        AppStore& store = f.start(true, [&](AppStore&) { return std::make_unique<RecordingServices>(log); });
        QCOMPARE(log, QStringList{u"start"_s});
        store.addDeck(u"X"_s);
        QCOMPARE(log.last(), u"stateChanged"_s);

        QSignalSpy notified(&store, &AppStore::stateChanged);
        store.setMacOffline();
        QTRY_COMPARE(store.connectionState(), u"offline"_s);
        QVERIFY(log.contains(u"goOffline"_s));
        QCOMPARE(notified.count(), 1);

        QCOMPARE(QCoro::waitFor(store.getAppIcon(u"C:/x.lnk"_s)), std::optional<QByteArray>("png"));
        QCOMPARE(log.last(), u"icon C:/x.lnk"_s);

        store.dispose();
        QCOMPARE(log.last(), u"dispose"_s);
        store.changed();  // listeners are released: no more notifications
        QCOMPARE(notified.count(), 1);
    }

    void notificationDuringAFrameWaitsForItsEnd() {
        Fixture f;
        AppStore& store = f.start();
        QSignalSpy notified(&store, &AppStore::stateChanged);
        store.beginFrameBuild();
        store.notifyListeners();
        store.notifyListeners();
        QCOMPARE(notified.count(), 0);
        store.endFrameBuild();
        QCOMPARE(notified.count(), 1);
        store.notifyListeners();
        QCOMPARE(notified.count(), 2);
    }
};

CORVANTA_TEST_GUILESS_MAIN(TestAppStore)
#include "tst_app_store.moc"
