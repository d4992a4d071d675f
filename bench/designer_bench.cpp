// The designer on a large state: 100 pages of 16 tiles against one page of 16 tiles.
//
// For a store change that touches one tile (a tile renamed on the page shown; a live-data tick for a
// toggle tile shown), the time from the change to the next frame and how many delegates (page
// entries of the sidebar, tiles of the mock-up) it destroyed, against the same change with one page;
// the bare limit is a frame asked for without any change. Then the resident memory with the designer
// open on the large state, against the same process with an empty window before the designer was
// built. Software renderer, offscreen. The store saves the whole document in the turn of a change;
// that save is timed on its own too, to tell the designer's share from the store's.
//
//   designer_bench [rounds]
#include <QtQml/qqmlextensionplugin.h>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <memory>

#include "bench_stats.h"
#include "core/app_store.h"
#include "core/credential_codec.h"
#include "core/permissions.h"
#include "core/stored_document.h"
#include "platform/fake/fake_prefs_store.h"
#include "platform/fake/fake_secret_protector.h"

Q_IMPORT_QML_PLUGIN(CorvantaPlugin)

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {

double residentMb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

void spin(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

PersistedState stateWith(int decks) {
    PersistedState state;
    for (int d = 0; d < decks; ++d) {
        Deck deck;
        deck.id = u"deck_"_s + QString::number(d);
        deck.name = u"Page "_s + QString::number(d + 1);
        deck.icon = u"layers"_s;
        for (int t = 0; t < 16; ++t) {
            Tile tile;
            tile.id = deck.id + u"_t"_s + QString::number(t);
            tile.label = u"Tile "_s + QString::number(t);
            tile.icon = t % 2 ? u"zap"_s : u"play"_s;
            tile.color = t % 3 ? u"blue"_s : u"coral"_s;
            tile.actionType = t == 1 ? ActionType::muteMic : ActionType::shell;
            tile.position = t;
            deck.tiles << tile;
        }
        state.decks << deck;
    }
    state.activeDeckId = state.decks.first().id;
    Device phone;
    phone.id = u"dev_1"_s;
    phone.name = u"Phone"_s;
    state.devices << phone;
    state.permissions = Permissions::defaults();
    state.settings.hasSeenOnboarding = true;
    return state;
}

// The designer's shell in a window of its own, on a store holding `decks` pages.
struct Designer {
    platform::FakePrefsStore prefs;
    platform::FakeSecretProtector secrets;
    std::unique_ptr<AppStore> store;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> shell;
    int frames = 0;

    Designer(QQmlEngine& engine, int decks) {
        CredentialCodec codec(secrets);
        prefs.writeString(QString::fromLatin1(kStateKey),
                          QString::fromUtf8(writeStoredDocument(stateWith(decks), codec)));
        prefs.writeBool(u"has_seen_mac_showcase"_s, true);
        store = std::make_unique<AppStore>(true, AppStore::Platform{prefs, secrets});
        while (!store->ready()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        store->session().connectionState = u"connected"_s;

        QQmlComponent component(&engine, QUrl(u"qrc:/Corvanta/MacShell.qml"_s));
        shell.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{u"store"_s, QVariant::fromValue(store.get())}})));
        if (!shell) qFatal("%s", qPrintable(component.errorString()));
        window.resize(1280, 800);
        shell->setParentItem(window.contentItem());
        shell->setSize(QSizeF(1280, 800));
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { ++frames; });
        window.show();
        spin(1500);  // icons, layout and the first frames settle
    }

    QList<QPointer<QQuickItem>> delegates() const {
        QList<QPointer<QQuickItem>> found;
        collect(window.contentItem(), found);
        return found;
    }
    static void collect(QQuickItem* item, QList<QPointer<QQuickItem>>& found) {
        const QString name = item->objectName();
        if (name.startsWith(u"page_"_s) || name.startsWith(u"mockupTile_"_s)) found << item;
        for (QQuickItem* child : item->childItems()) collect(child, found);
    }

    // Applies the change and waits for the frame that shows it; returns ms and counts destroyed delegates.
    template <typename Change>
    double measure(Change&& change, int& destroyed) {
        const auto before = delegates();
        const int framesBefore = frames;
        QElapsedTimer clock;
        clock.start();
        change();
        window.update();
        while (frames == framesBefore) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double ms = clock.nsecsElapsed() / 1e6;
        for (const auto& item : before) destroyed += item.isNull();
        return ms;
    }
};

struct Figures {
    std::vector<double> bare, rename, tick, save;
    int renameDestroyed = 0, tickDestroyed = 0, bareDestroyed = 0;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);

    // The baseline: the same process with one empty window shown.
    double baselineMb = 0;
    {
        QQuickWindow empty;
        empty.resize(1280, 800);
        empty.show();
        spin(500);
        baselineMb = residentMb();
    }

    Designer large(engine, 100);
    const double designerMb = residentMb();
    Designer small(engine, 1);

    Figures figures[2];
    Designer* designers[2] = {&small, &large};
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            Designer& d = *designers[i];
            Figures& f = figures[i];
            AppStore& store = *d.store;
            const QString deckId = store.activeDeck()->id;
            f.bare.push_back(d.measure([] {}, f.bareDestroyed));
            f.rename.push_back(d.measure(
                [&] {
                    Tile tile = AppStore::sortedTiles(*store.activeDeck()).first();
                    tile.label = u"Renamed "_s + QString::number(round);
                    store.updateTile(deckId, tile);
                },
                f.renameDestroyed));
            // The store writes the whole document in the same turn; its share of the rename.
            {
                CredentialCodec codec(d.secrets);
                QElapsedTimer clock;
                clock.start();
                const QByteArray document = writeStoredDocument(store.persisted(), codec);
                d.prefs.writeString(QString::fromLatin1(kStateKey), QString::fromUtf8(document));
                f.save.push_back(clock.nsecsElapsed() / 1e6);
            }
            f.tick.push_back(d.measure(
                [&] {
                    store.session().liveData.insert(u"muteMic"_s, round % 2 ? u"true"_s : u"false"_s);
                    store.notifyListeners();
                },
                f.tickDestroyed));
        }
    }

    std::printf("designer_bench: %d rounds, software renderer, 1280 x 800\n", rounds);
    std::printf("%-28s %12s %12s %10s %16s\n", "median ms to next frame", "1 page", "100 pages", "100 / 1",
                "100 / bare frame");
    auto row = [&](const char* name, std::vector<double> Figures::*field) {
        const double a = median(figures[0].*field), b = median(figures[1].*field),
                     bare = median(figures[1].bare);
        std::printf("%-28s %12.3f %12.3f %9.2fx %15.2fx\n", name, a, b, b / a, b / bare);
    };
    row("bare frame (no change)", &Figures::bare);
    row("tile renamed", &Figures::rename);
    row("live-data tick", &Figures::tick);
    row("  (save of the document)", &Figures::save);
    {
        const double a = median(figures[0].rename) - median(figures[0].save);
        const double b = median(figures[1].rename) - median(figures[1].save);
        std::printf("%-28s %12.3f %12.3f %9.2fx\n", "tile renamed, less the save", a, b, b / a);
    }
    std::printf(
        "delegates destroyed over all rounds (1 page / 100 pages): rename %d / %d, live tick %d / %d\n",
        figures[0].renameDestroyed, figures[1].renameDestroyed, figures[0].tickDestroyed,
        figures[1].tickDestroyed);
    std::printf(
        "resident memory: %.1f MB with the designer open on 100 pages x 16 tiles; %.1f MB with an "
        "empty window before it (designer's share %.1f MB)\n",
        designerMb, baselineMb, designerMb - baselineMb);
    return 0;
}
