// What a tile run costs the computer as its stored document grows: the round trip of one run over
// loopback from the real PhoneClient through the real MacServer into a computer-role store on the
// real INI preferences and secret box, where the run leaves its activity entry (and so a save) as the
// run handler does. Measured side by side for an empty document and a 4 MB one; the goal is that the
// size does not show (ratio near 1).
//
//   run_document_size_bench [rounds] [runs per batch]      (defaults 15 and 100)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/app_store.h"
#include "core/credential_codec.h"
#include "core/ids.h"
#include "core/stored_document.h"
#include "large_state.h"
#include "net/mac_server.h"
#include "net/phone_client.h"
#include "platform/common/ini_prefs_store.h"
#include "platform/linux/sodium_secret_protector.h"

#include "bench_stats.h"
#include "tile_runs.h"

using namespace corvanta;
using namespace corvanta::net;
using namespace Qt::StringLiterals;

namespace {

using Samples = std::vector<qint64>;

// A computer with one store, its server and a paired phone client.
struct Computer {
    QTemporaryDir folder;
    platform::IniPrefsStore prefs{folder.filePath(u"prefs/corvanta.ini"_s)};
    platform::SodiumSecretProtector secrets{folder.filePath(u"keys/secret.key"_s)};
    std::unique_ptr<AppStore> store;
    std::unique_ptr<MacServer> server;
    std::unique_ptr<PhoneClient> client;
    qint64 documentBytes = 0;

    explicit Computer(const std::optional<PersistedState>& seed) {
        if (seed) {
            CredentialCodec codec(secrets);
            const QByteArray document = writeStoredDocument(*seed, codec);
            documentBytes = document.size();
            prefs.writeString(QString::fromLatin1(kStateKey), QString::fromUtf8(document));
        }
        store = std::make_unique<AppStore>(true, AppStore::Platform{prefs, secrets});
        while (!store->ready()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!seed) {
            store->flushPendingSave();
            documentBytes =
                prefs.readString(QString::fromLatin1(kStateKey)).value_or(QString()).toUtf8().size();
        }

        MacServer::Callbacks callbacks;
        callbacks.onPair = [](const QString&, const QJsonObject&, const QHostAddress&) {
            return MacServer::PairOutcome{true, std::nullopt};
        };
        callbacks.onRun = [this](const QJsonObject& tile, const MacServer::RunWaiting&) { return run(tile); };
        callbacks.plainAllowed = [] { return true; };
        server = std::make_unique<MacServer>(std::nullopt, u"Bench PC"_s, callbacks);
        const std::optional<quint16> port = server->start({0}, QHostAddress::LocalHost);
        if (!port) qFatal("server could not listen");
        client = std::make_unique<PhoneClient>(PhoneClient::Callbacks{});
        if (!QCoro::waitFor(client->connectAndPair(u"123456"_s, QCborMap(), u"127.0.0.1"_s, *port)).ok)
            qFatal("phone client could not pair");
    }

    // What the run handler leaves in the store for an action that starts no process.
    QCoro::Task<std::optional<MacServer::RunOutcome>> run(QJsonObject tile) {
        const qint64 now = _now();
        ActionResult entry;
        entry.id = uid(u"res"_s);
        entry.tileId = tile.value("id"_L1).toString();
        entry.tileLabel = tile.value("label"_L1).toString();
        entry.deviceName = u"Phone"_s;
        entry.actionType = tile.value("actionType"_L1).toString();
        entry.status = u"success"_s;
        entry.message = u"Done"_s;
        entry.startedAt = entry.completedAt = now;
        store->logActivity(entry);
        co_return MacServer::RunOutcome{u"Done"_s, u"success"_s, entry.tileId};
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const int batch = argc > 2 ? std::max(1, atoi(argv[2])) : 100;

    Computer empty(std::nullopt);
    Computer large(bench::largeState());
    const QCborMap tile = large.store->decks().first().tiles.at(1).toJson();

    std::vector<std::pair<Computer*, Samples>> rows = {{&empty, {}}, {&large, {}}};
    for (auto& [computer, samples] : rows)
        QCoro::waitFor(timedTileRuns(computer->client.get(), tile, batch));  // warm-up
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < rows.size(); ++i) {
            auto& [computer, samples] = rows[(i + size_t(round)) % rows.size()];
            const Samples batchSamples = QCoro::waitFor(timedTileRuns(computer->client.get(), tile, batch));
            samples.insert(samples.end(), batchSamples.begin(), batchSamples.end());
        }
    }
    empty.store->flushPendingSave();
    large.store->flushPendingSave();

    const double emptyP50 = double(percentile(rows[0].second, 0.5));
    const double emptyP99 = double(percentile(rows[0].second, 0.99));
    std::printf("tile-run round trip into a store, by document size: %d rounds x %d runs\n\n", rounds, batch);
    std::printf("%-28s %12s %10s %10s %10s %10s\n", "", "document", "p50 us", "p99 us", "p50 ratio",
                "p99 ratio");
    const char* names[] = {"empty document (limit)", "large document"};
    for (size_t i = 0; i < rows.size(); ++i) {
        const double p50 = double(percentile(rows[i].second, 0.5));
        const double p99 = double(percentile(rows[i].second, 0.99));
        std::printf("%-28s %10lld B %10.1f %10.1f %9.2fx %9.2fx\n", names[i],
                    static_cast<long long>(rows[i].first->documentBytes), p50 / 1000.0, p99 / 1000.0,
                    p50 / emptyP50, p99 / emptyP99);
    }
    return 0;
}
