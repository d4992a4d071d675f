// What one save of a large state costs through the real path (AppStore on the INI preferences with
// the secret box), measured side by side with the bare limit of writing the same document: Qt's
// compact JSON of it plus one file write in the same folder. Also counts how many writes reach the
// disk when many changes happen in one event-loop turn.
//
//   store_save_bench [rounds]      (default 25)
//
// Every figure is a median over interleaved rounds, so drift of a shared machine hits all rows alike.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_stats.h"
#include "core/app_store.h"
#include "core/credential_codec.h"
#include "core/persisted_state.h"
#include "core/stored_document.h"
#include "large_state.h"
#include "platform/common/ini_prefs_store.h"
#include "platform/linux/sodium_secret_protector.h"

using namespace corvanta;
using namespace Qt::StringLiterals;
using namespace corvanta::bench;

namespace {

// Forwards to the real preferences and counts the writes that reach them.
class CountingPrefsStore : public platform::PrefsStore {
public:
    explicit CountingPrefsStore(platform::PrefsStore& inner) : m_inner(inner) {}

    std::optional<QString> readString(const QString& key) const override { return m_inner.readString(key); }
    std::optional<bool> readBool(const QString& key) const override { return m_inner.readBool(key); }
    std::optional<qint64> readInt(const QString& key) const override { return m_inner.readInt(key); }
    bool writeString(const QString& key, const QString& value) override {
        ++writes;
        return m_inner.writeString(key, value);
    }
    bool writeBool(const QString& key, bool value) override {
        ++writes;
        return m_inner.writeBool(key, value);
    }
    std::optional<QString> keepCopy(const QString& text) override { return m_inner.keepCopy(text); }
    bool writeInt(const QString& key, qint64 value) override {
        ++writes;
        return m_inner.writeInt(key, value);
    }

    std::atomic<int> writes = 0;  // counted on the writing thread

private:
    platform::PrefsStore& m_inner;
};

double millisecondsOf(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

[[noreturn]] void giveUp(const char* why) {
    std::fprintf(stderr, "store_save_bench: %s\n", why);
    std::exit(1);
}

void waitUntilReady(const AppStore& store) {
    while (!store.ready())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

struct Row {
    const char* what;
    std::vector<double> ms;
};

double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

void printHeader() {
    std::printf("  %-52s %12s %12s %9s %9s\n", "", "median", "min", "ratio", "min ratio");
}

// Ratios of the medians, and of the minimums (the least disturbed runs), against the limit row.
void printRows(const std::vector<Row>& rows, const Row& limit, const char* limitName) {
    for (const Row& row : rows) {
        std::printf("  %-52s %9.2f ms %9.2f ms %8.2fx %8.2fx\n", row.what, median(row.ms), minimum(row.ms),
                    median(row.ms) / median(limit.ms), minimum(row.ms) / minimum(limit.ms));
    }
    std::printf("  (ratios against: %s)\n", limitName);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(3, QByteArray(argv[1]).toInt()) : 25;

    QTemporaryDir folder;
    if (!folder.isValid()) giveUp("cannot create a temporary folder");
    platform::IniPrefsStore ini(folder.filePath(u"prefs/corvanta.ini"_s));
    platform::SodiumSecretProtector secrets(folder.filePath(u"keys/secret.key"_s));
    CountingPrefsStore prefs(ini);

    // The store loads the large document the way it would at start-up.
    const PersistedState state = largeState();
    QByteArray document;
    {
        CredentialCodec codec(secrets);
        document = writeStoredDocument(state, codec);
    }
    if (!ini.writeString(QString::fromLatin1(kStateKey), QString::fromUtf8(document)))
        giveUp("cannot seed the store");
    AppStore store(true, AppStore::Platform{prefs, secrets});
    waitUntilReady(store);
    if (store.decks().size() != kDecks) giveUp("the store did not load the large document");

    // The same document as Qt's own JSON tree, for the bare limit.
    const QJsonDocument qtDocument = QJsonDocument::fromJson(document);
    const QString limitPath = folder.filePath(u"prefs/limit.json"_s);
    const QString saveFilePath = folder.filePath(u"prefs/limit-savefile.json"_s);
    const QString deckId = store.decks().at(kDecks / 2).id;
    CredentialCodec codec(secrets);

    // The INI write alone goes to a file of its own, so the store's file only ever holds its own saves.
    platform::IniPrefsStore otherIni(folder.filePath(u"prefs/other.ini"_s));
    const QString documentText = QString::fromUtf8(document);
    qint64 limitBytes = 0;
    int renames = 0;
    struct Case {
        Row row;
        std::function<void()> run;
    };
    std::vector<Case> cases;
    cases.push_back({{"store: renameDeck + flushPendingSave", {}}, [&] {
                         store.renameDeck(deckId, ++renames % 2 ? u"Renamed"_s : u"Deck"_s);
                         store.flushPendingSave();
                     }});
    cases.push_back({{"  of which writeStoredDocument (no I/O)", {}},
                     [&] { (void)writeStoredDocument(store.persisted(), codec); }});
    cases.push_back({{"  of which IniPrefsStore::writeString", {}}, [&] {
                         if (!otherIni.writeString(QString::fromLatin1(kStateKey), documentText))
                             giveUp("INI write failed");
                     }});
    cases.push_back({{"limit: toJson(Compact) + QFile write", {}}, [&] {
                         const QByteArray bytes = qtDocument.toJson(QJsonDocument::Compact);
                         QFile file(limitPath);
                         if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                             file.write(bytes) != bytes.size()) {
                             giveUp("cannot write the reference file");
                         }
                         file.close();
                         limitBytes = bytes.size();
                     }});
    cases.push_back(
        {{"  of which toJson(Compact)", {}}, [&] { (void)qtDocument.toJson(QJsonDocument::Compact); }});
    cases.push_back({{"limit: toJson(Compact) + QSaveFile write+commit", {}}, [&] {
                         const QByteArray bytes = qtDocument.toJson(QJsonDocument::Compact);
                         QSaveFile file(saveFilePath);
                         if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
                             !file.commit()) {
                             giveUp("cannot write the reference save-file");
                         }
                     }});

    // Round 0 warms up. Each round starts at another case, so that every case runs as often right
    // after each other one: a write just after another synced write waits longer at the disk.
    for (int round = 0; round <= rounds; ++round) {
        for (size_t k = 0; k < cases.size(); ++k) {
            Case& c = cases[(k + static_cast<size_t>(round)) % cases.size()];
            const double ms = millisecondsOf(c.run);
            if (round > 0) c.row.ms.push_back(ms);
        }
    }
    const Row& storeSave = cases[0].row;
    const Row& limitFile = cases[3].row;
    const Row& limitSaveFile = cases[5].row;

    // The last save must hold the last rename, or the figures measured something else.
    const auto stored = ini.readString(QString::fromLatin1(kStateKey));
    if (!stored || !stored->contains(renames % 2 ? u"\"Renamed\""_s : u"\"name\":\"Deck\""_s)) {
        giveUp("the stored document does not hold the last change");
    }

    std::printf("Save of a large state: %d decks x %d tiles, every 5th tile with a %d KiB image (Base64)\n",
                kDecks, kTilesPerDeck, kImageBytes / 1024);
    std::printf("  stored document %lld bytes, INI file %lld bytes, Qt compact JSON %lld bytes; %d rounds\n",
                static_cast<long long>(document.size()), static_cast<long long>(QFile(ini.filePath()).size()),
                static_cast<long long>(limitBytes), rounds);
    printHeader();
    printRows({storeSave, cases[1].row, cases[2].row, limitFile, cases[4].row}, limitFile,
              "toJson + QFile write");
    printRows({storeSave, limitSaveFile}, limitSaveFile, "toJson + QSaveFile write+commit");

    // Many changes in one turn of the event loop: the saves coalesce into one write at its end.
    constexpr int kChanges = 100;
    Row burst{"100 renameDeck in one turn, then the turn ends", {}};
    Row single{"1 renameDeck in one turn, then the turn ends", {}};
    std::vector<int> burstWrites;
    for (int round = 0; round < rounds + 1; ++round) {
        int written = 0;
        const auto runBurst = [&] {
            const int before = prefs.writes;
            const double ms = millisecondsOf([&] {
                for (int i = 0; i < kChanges; ++i)
                    store.renameDeck(store.decks().at(i).id, u"Burst %1"_s.arg(round));
                QCoreApplication::processEvents();
            });
            store.flushPendingSave();  // the write happens beside the event loop; count it once done
            written = prefs.writes - before;
            return ms;
        };
        const auto runSingle = [&] {
            const double ms = millisecondsOf([&] {
                store.renameDeck(deckId, u"Single %1"_s.arg(round));
                QCoreApplication::processEvents();
            });
            store.flushPendingSave();
            return ms;
        };
        // Alternate which goes first: a write right after another one can be slower at the disk.
        double b = 0;
        double one = 0;
        if (round % 2) {
            b = runBurst();
            one = runSingle();
        } else {
            one = runSingle();
            b = runBurst();
        }
        if (round == 0) continue;
        burstWrites.push_back(written);
        burst.ms.push_back(b);
        single.ms.push_back(one);
    }
    std::printf("\nChanges in one event-loop turn (%d rounds)\n", rounds);
    std::printf("  writes reaching the preferences per turn of %d changes: min %d, max %d\n", kChanges,
                *std::min_element(burstWrites.begin(), burstWrites.end()),
                *std::max_element(burstWrites.begin(), burstWrites.end()));
    printHeader();
    printRows({burst, single}, single, "one change in one turn");

    // How long the event loop stops while a change of the large document is saved: the longest gap
    // between two turns of a loop that does nothing else, from the change until the write has
    // landed; against the same loop over the same time without a change (the bare limit).
    Row stall{"longest event-loop stall, change + save", {}};
    Row idle{"longest event-loop stall, no change (limit)", {}};
    const auto longestGap = [&](bool change, qint64 forNs) {
        QElapsedTimer clock;
        const int before = prefs.writes;
        clock.start();
        qint64 last = 0;
        qint64 worst = 0;
        if (change) store.renameDeck(deckId, u"Stall %1"_s.arg(clock.nsecsElapsed()));
        while (change ? prefs.writes == before : clock.nsecsElapsed() < forNs) {
            QCoreApplication::processEvents();
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        }
        return std::pair{double(worst) / 1e6, clock.nsecsElapsed()};
    };
    std::vector<double> saveMs;
    for (int round = 0; round <= rounds; ++round) {
        const auto [gap, took] = longestGap(true, 0);
        const auto [bare, unused] = longestGap(false, took);
        (void)unused;
        if (round == 0) continue;
        stall.ms.push_back(gap);
        idle.ms.push_back(bare);
        saveMs.push_back(double(took) / 1e6);
    }
    std::printf(
        "\nThe event loop during a save of the %lld-byte document (%d rounds; the save took %.1f ms median\n"
        "  beside the loop; worst stall over all rounds %.2f ms)\n",
        static_cast<long long>(document.size()), rounds, median(saveMs),
        *std::max_element(stall.ms.begin(), stall.ms.end()));
    printHeader();
    printRows({stall, idle}, idle, "the same loop without a change");
    return 0;
}
